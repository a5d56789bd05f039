/*
 * Treats the end values of ScaleTo as factors and replaces only the differences that the inherited
 * update applies.
 */
#include "engine/action/ScaleBy.h"

#include "engine/base/Create.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleBy(duration, scaleX, scaleY));
}

ScaleBy::ScaleBy(float duration, float scaleX, float scaleY) : ScaleTo(duration, scaleX, scaleY) {}

ScaleBy* ScaleBy::clone() const {
    return create(duration_, endX_, endY_);
}

ScaleBy* ScaleBy::reverse() const {
    // Inverse factors undo the scaling, 2 becoming 0.5, so both factors must be non-zero.
    return create(duration_, 1.0f / endX_, 1.0f / endY_);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Has to follow the base call, which reads startX_ and sets its own deltas: start 3 and factor
    // 2 give 3, ending at 6.
    deltaX_ = startX_ * endX_ - startX_;
    deltaY_ = startY_ * endY_ - startY_;
}

}  // namespace engine
