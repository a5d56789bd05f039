#pragma once

#include "engine/action/FiniteTimeAction.h"

namespace engine {

// An action done in one step (duration 0).
class ActionInstant : public FiniteTimeAction {
  public:
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override { return nullptr; }

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

  private:
    bool done_ = false;
};

}  // namespace engine
