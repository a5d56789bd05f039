/*
 * Moves a node by a displacement spread over the duration; each update writes a base point plus a
 * share of the displacement.
 */
#include "engine/action/MoveBy.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return autoreleased(new MoveBy(duration, delta));
}

MoveBy::MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), delta_(delta) {}

MoveBy* MoveBy::clone() const {
    return create(duration_, delta_);
}

MoveBy* MoveBy::reverse() const {
    return create(duration_, -delta_);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Equal at first, so the first update sees no outside movement unless something else has moved
    // the node.
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    // Whatever else moved the node since the last update is kept.
    start_ += target_->getPosition() - previous_;
    // Remembers what this action itself wrote: if that was x = 10 and the node is later at 13,
    // start_ grows by 3.
    previous_ = start_ + delta_ * t;
    target_->setPosition(previous_);
}

}  // namespace engine
