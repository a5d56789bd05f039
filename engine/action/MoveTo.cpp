/*
 * Turns an absolute end position into a displacement at start, then lets MoveBy do the moving.
 */
#include "engine/action/MoveTo.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return autoreleased(new MoveTo(duration, position));
}

// The zero displacement only holds the place until startWithTarget computes the real one.
MoveTo::MoveTo(float duration, const Vec2& position) : MoveBy(duration, Vec2()), end_(position) {}

MoveTo* MoveTo::clone() const {
    return create(duration_, end_);
}

void MoveTo::startWithTarget(Node* target) {
    // Worked out on each start, so a restart from another place still heads for end_.
    delta_ = end_ - target->getPosition();
    MoveBy::startWithTarget(target);
}

}  // namespace engine
