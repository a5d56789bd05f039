#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Turns to an angle (degrees, clockwise) the short way round.
class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float duration, float degrees);
    RotateTo(float duration, float degrees);

    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    float end_;
    float start_ = 0.0f;
    float diff_ = 0.0f;
};

}  // namespace engine
