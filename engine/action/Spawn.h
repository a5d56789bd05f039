#pragma once

#include <vector>

#include "engine/action/ActionGroup.h"

namespace engine {

// Runs actions together; it lasts as long as the longest. Null entries are skipped.
class Spawn : public ActionGroup {
  public:
    template <class... Actions>
    static Spawn* create(Actions... actions) {
        return createWithVector({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Spawn* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    explicit Spawn(const std::vector<FiniteTimeAction*>& actions);

    Spawn* clone() const override;
    // Null when one of the actions has no reverse.
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  private:
    static float longestDuration(const std::vector<FiniteTimeAction*>& actions);

    std::vector<bool> finished_;
};

}  // namespace engine
