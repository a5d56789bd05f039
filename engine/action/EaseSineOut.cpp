/*
 * Bends the time of an inner interval action along a sine.
 */
#include "engine/action/EaseSineOut.h"

#include <cmath>

#include "engine/base/Create.h"

namespace engine {

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    return autoreleased(new EaseSineOut(action));
}

EaseSineOut::EaseSineOut(ActionInterval* action) : ActionEase(action) {}

EaseSineOut* EaseSineOut::clone() const {
    return create(inner_->clone());
}

float EaseSineOut::ease(float t) const {
    // The factor is pi / 2, so t = 1 gives 1 and t = 0.5 gives about 0.71.
    return std::sin(t * 1.57079632679489661923f);
}

}  // namespace engine
