/*
 * An interval that takes a node's scale from its value at start to given end values, separately
 * for each axis.
 */
#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo(float duration, float scaleX, float scaleY);

    ScaleTo* clone() const override;
    // The starting scale isn't known until the action runs, so there is nothing to reverse to.
    ScaleTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    // The final scale here, but a factor in ScaleBy.
    float endX_;
    float endY_;
    float startX_ = 1.0f;
    float startY_ = 1.0f;
    float deltaX_ = 0.0f;
    float deltaY_ = 0.0f;
};

}  // namespace engine
