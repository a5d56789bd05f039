/*
 * Turns a node by an angle added to the rotation it has at start.
 */
#include "engine/action/RotateBy.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees) {
    return autoreleased(new RotateBy(duration, degrees));
}

RotateBy::RotateBy(float duration, float degrees) : ActionInterval(duration), angle_(degrees) {}

RotateBy* RotateBy::clone() const {
    return create(duration_, angle_);
}

RotateBy* RotateBy::reverse() const {
    // The opposite angle turns back by the same amount, from wherever the node is when the reverse
    // starts.
    return create(duration_, -angle_);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    // Written from start_ alone, unlike MoveBy, so other changes to the rotation during the action
    // are overwritten.
    target_->setRotation(start_ + angle_ * t);
}

}  // namespace engine
