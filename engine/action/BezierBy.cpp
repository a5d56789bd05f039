/*
 * Moves a node along a cubic curve by adding the curve's offset at each progress to a start
 * position, which shifts along with any outside movement.
 */
#include "engine/action/BezierBy.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

float bezierAt(float p1, float p2, float p3, float t) {
    // The first point is the origin.
    const float u = 1.0f - t;
    // With points 0, 10 and 10 at t = 0.5 this gives 0 + 3.75 + 1.25 = 5.
    return 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

}  // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return autoreleased(new BezierBy(duration, config));
}

BezierBy::BezierBy(float duration, const BezierConfig& config)
    : ActionInterval(duration), config_(config) {}

BezierBy* BezierBy::clone() const {
    return create(duration_, config_);
}

BezierBy* BezierBy::reverse() const {
    const Vec2& end = config_.endPosition;
    // The points are measured from the old end and the control points swap. On one axis, an end of
    // 10 with controls 2 and 6 becomes an end of -10 with controls -4 and -8.
    return create(duration_, {-end, config_.controlPoint_2 - end, config_.controlPoint_1 - end});
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void BezierBy::update(float t) {
    const Vec2 offset(
        bezierAt(config_.controlPoint_1.x, config_.controlPoint_2.x, config_.endPosition.x, t),
        bezierAt(config_.controlPoint_1.y, config_.controlPoint_2.y, config_.endPosition.y, t));
    // As with moves, other movement of the node since the last update is kept.
    start_ += target_->getPosition() - previous_;
    previous_ = start_ + offset;
    target_->setPosition(previous_);
}

}  // namespace engine
