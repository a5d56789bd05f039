/*
 * Interpolates a node's opacity linearly: startWithTarget records the current value, and update
 * blends from it to the end value.
 */
#include "engine/action/FadeTo.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}

FadeTo::FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), to_(opacity) {}

FadeTo* FadeTo::clone() const {
    return create(duration_, to_);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    const float value = std::round(from_ + (to_ - from_) * t);
    // An overshooting ease can pass t above 1, and converting an out-of-range float to uint8_t is
    // undefined behaviour, hence the clamp first.
    target_->setOpacity(static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f)));
}

}  // namespace engine
