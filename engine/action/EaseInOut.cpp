/*
 * Eases an inner interval action with two mirrored power curves that meet at 0.5.
 */
#include "engine/action/EaseInOut.h"

#include <cmath>

#include "engine/base/Create.h"

namespace engine {

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return autoreleased(new EaseInOut(action, rate));
}

EaseInOut::EaseInOut(ActionInterval* action, float rate) : ActionEase(action), rate_(rate) {}

EaseInOut* EaseInOut::clone() const {
    return create(inner_->clone(), rate_);
}

EaseInOut* EaseInOut::reverse() const {
    ActionInterval* back = inner_->reverse();
    // The rate stays as it is because the curve is its own mirror: ease(1 - t) equals 1 - ease(t).
    return back ? create(back, rate_) : nullptr;
}

float EaseInOut::ease(float t) const {
    t *= 2.0f;
    if (t < 1.0f) {
        return 0.5f * std::pow(t, rate_);
    }
    // At rate 2, t = 0.75 doubles to 1.5 and gives 1 - 0.5 * 0.25 = 0.875.
    return 1.0f - 0.5f * std::pow(2.0f - t, rate_);
}

}  // namespace engine
