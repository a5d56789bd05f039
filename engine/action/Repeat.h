#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Runs an action `times` times in all, restarting it each time.
class Repeat : public ActionInterval {
  public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  private:
    void finishRound();

    FiniteTimeAction* inner_;
    unsigned times_;
    unsigned done_ = 0;
};

}  // namespace engine
