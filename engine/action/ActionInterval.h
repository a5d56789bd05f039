#pragma once

#include "engine/action/FiniteTimeAction.h"

namespace engine {

// An action spread over its duration: each step maps the elapsed time to a progress in [0, 1].
class ActionInterval : public FiniteTimeAction {
  public:
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed_; }

  protected:
    explicit ActionInterval(float duration);

  private:
    double elapsed_ = 0.0;
};

}  // namespace engine
