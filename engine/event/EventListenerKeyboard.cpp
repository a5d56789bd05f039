/*
 * Creates autoreleased keyboard listeners, which all share one listener ID and so one list per
 * dispatcher.
 */
#include "engine/event/EventListenerKeyboard.h"

#include "engine/base/Create.h"

namespace engine {

const char* const EventListenerKeyboard::LISTENER_ID = "__keyboard";

EventListenerKeyboard* EventListenerKeyboard::create() {
    return autoreleased(new EventListenerKeyboard());
}

}  // namespace engine
