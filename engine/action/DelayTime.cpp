/*
 * Takes up time without touching the node; the duration is all that clone has to copy.
 */
#include "engine/action/DelayTime.h"

#include "engine/base/Create.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    return autoreleased(new DelayTime(duration));
}

DelayTime::DelayTime(float duration) : ActionInterval(duration) {}

DelayTime* DelayTime::clone() const {
    return create(duration_);
}

}  // namespace engine
