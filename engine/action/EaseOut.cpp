/*
 * Eases an inner interval action by taking a root of its time, so that rates above 1 start fast
 * and slow down.
 */
#include "engine/action/EaseOut.h"

#include <cmath>

#include "engine/base/Create.h"

namespace engine {

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return autoreleased(new EaseOut(action, rate));
}

EaseOut::EaseOut(ActionInterval* action, float rate) : ActionEase(action), rate_(rate) {}

EaseOut* EaseOut::clone() const {
    return create(inner_->clone(), rate_);
}

EaseOut* EaseOut::reverse() const {
    ActionInterval* back = inner_->reverse();
    return back ? create(back, 1.0f / rate_) : nullptr;
}

float EaseOut::ease(float t) const {
    // With rate 2, t = 0.25 gives 0.5. The rate must be non-zero, as it is a divisor here and in
    // reverse.
    return std::pow(t, 1.0f / rate_);
}

}  // namespace engine
