#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Turns by an angle (degrees, clockwise); 360 is a full turn.
class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(float duration, float degrees);
    RotateBy(float duration, float degrees);

    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    float angle_;
    float start_ = 0.0f;
};

}  // namespace engine
