#pragma once

#include <cstddef>
#include <vector>

#include "engine/action/ActionGroup.h"

namespace engine {

// Runs actions one after the other; an action's leftover time goes to the next in the same
// frame. Null entries are skipped, so a trailing nullptr is harmless.
class Sequence : public ActionGroup {
  public:
    template <class... Actions>
    static Sequence* create(Actions... actions) {
        return createWithVector({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    explicit Sequence(const std::vector<FiniteTimeAction*>& actions);

    Sequence* clone() const override;
    // Null when one of the actions has no reverse.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  private:
    static float totalDuration(const std::vector<FiniteTimeAction*>& actions);

    std::vector<double> starts_;
    size_t current_ = 0;
    bool currentStarted_ = false;
};

}  // namespace engine
