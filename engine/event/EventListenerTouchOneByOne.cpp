/*
 * Creates autoreleased touch listeners, which all share one listener ID and so one list per
 * dispatcher.
 */
#include "engine/event/EventListenerTouchOneByOne.h"

#include "engine/base/Create.h"

namespace engine {

const char* const EventListenerTouchOneByOne::LISTENER_ID = "__touch_one_by_one";

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return autoreleased(new EventListenerTouchOneByOne());
}

}  // namespace engine
