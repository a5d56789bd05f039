#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Runs an action with its progress reshaped by an easing curve.
class ActionEase : public ActionInterval {
  public:
    ~ActionEase() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  protected:
    explicit ActionEase(ActionInterval* action);
    virtual float ease(float t) const = 0;

    ActionInterval* inner_;
};

}  // namespace engine
