/*
 * Bends the time of an inner interval action with a cubic that leaves the 0 to 1 range near both
 * ends.
 */
#include "engine/action/EaseBackInOut.h"

#include <cmath>

#include "engine/base/Create.h"

namespace engine {

EaseBackInOut* EaseBackInOut::create(ActionInterval* action) {
    return autoreleased(new EaseBackInOut(action));
}

EaseBackInOut::EaseBackInOut(ActionInterval* action) : ActionEase(action) {}

EaseBackInOut* EaseBackInOut::clone() const {
    return create(inner_->clone());
}

EaseBackInOut* EaseBackInOut::reverse() const {
    ActionInterval* back = inner_->reverse();
    // An inner action without a reverse leaves the wrapper without one too.
    return back ? create(back) : nullptr;
}

float EaseBackInOut::ease(float t) const {
    // Backs off a little at the start and overshoots a little at the end.
    constexpr float overshoot = 1.70158f * 1.525f;
    t *= 2.0f;
    if (t < 1.0f) {
        return t * t * ((overshoot + 1.0f) * t - overshoot) / 2.0f;
    }
    // Maps the second half to -1..0: t = 0.75 was doubled to 1.5, becomes -0.5 here and gives
    // about 1.1.
    t -= 2.0f;
    return t * t * ((overshoot + 1.0f) * t + overshoot) / 2.0f + 1.0f;
}

}  // namespace engine
