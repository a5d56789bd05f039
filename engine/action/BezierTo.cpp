/*
 * Turns a curve given in absolute points into the offsets its base class plays.
 */
#include "engine/action/BezierTo.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return autoreleased(new BezierTo(duration, config));
}

BezierTo::BezierTo(float duration, const BezierConfig& config)
    : BezierBy(duration, config), absolute_(config) {}

// Copies the absolute points, since config_ holds offsets once the action has started.
BezierTo* BezierTo::clone() const {
    return create(duration_, absolute_);
}

void BezierTo::startWithTarget(Node* target) {
    const Vec2 from = target->getPosition();
    // Worked out at each start, before the base class runs: from x = 30 to an end at 100, the
    // offset is 70.
    config_ = {absolute_.endPosition - from, absolute_.controlPoint_1 - from,
               absolute_.controlPoint_2 - from};
    BezierBy::startWithTarget(target);
}

}  // namespace engine
