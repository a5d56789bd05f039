/*
 * Changes both scale axes linearly: startWithTarget records the node's scale and its difference
 * from the end values, and update adds a share of that difference.
 */
#include "engine/action/ScaleTo.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}

ScaleTo::ScaleTo(float duration, float scaleX, float scaleY)
    : ActionInterval(duration), endX_(scaleX), endY_(scaleY) {}

ScaleTo* ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // Kept in a field, which lets ScaleBy put in its own difference and reuse update. From 1 to 3
    // the delta is 2, so t = 0.5 gives a scale of 2.
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}

void ScaleTo::update(float t) {
    target_->setScale(startX_ + deltaX_ * t, startY_ + deltaY_ * t);
}

}  // namespace engine
