/*
 * Turns a node to a given angle: startWithTarget works out a signed difference of at most 180
 * degrees, and update applies a share of it.
 */
#include "engine/action/RotateTo.h"

#include <cmath>

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
    return autoreleased(new RotateTo(duration, degrees));
}

RotateTo::RotateTo(float duration, float degrees) : ActionInterval(duration), end_(degrees) {}

RotateTo* RotateTo::clone() const {
    return create(duration_, end_);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // fmod keeps the sign of its first argument and stays within 360 either way, so one correction
    // is enough: from 350 to 10, -340 becomes 20.
    diff_ = std::fmod(end_ - start_, 360.0f);
    if (diff_ > 180.0f) {
        diff_ -= 360.0f;
    } else if (diff_ < -180.0f) {
        diff_ += 360.0f;
    }
}

void RotateTo::update(float t) {
    target_->setRotation(start_ + diff_ * t);
}

}  // namespace engine
