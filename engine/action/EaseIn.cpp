/*
 * Bends the time of an inner interval action by a power; with rate 2, half the time gives 0.25 of
 * the progress.
 */
#include "engine/action/EaseIn.h"

#include <cmath>

#include "engine/base/Create.h"

namespace engine {

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return autoreleased(new EaseIn(action, rate));
}

EaseIn::EaseIn(ActionInterval* action, float rate) : ActionEase(action), rate_(rate) {}

EaseIn* EaseIn::clone() const {
    return create(inner_->clone(), rate_);
}

EaseIn* EaseIn::reverse() const {
    ActionInterval* back = inner_->reverse();
    // 1 / rate_ undoes the power: rate 2 becomes 0.5, which maps 0.25 back to 0.5.
    return back ? create(back, 1.0f / rate_) : nullptr;
}

float EaseIn::ease(float t) const {
    return std::pow(t, rate_);
}

}  // namespace engine
