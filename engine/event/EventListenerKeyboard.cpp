#include "engine/event/EventListenerKeyboard.h"

namespace engine {

const char* const EventListenerKeyboard::LISTENER_ID = "__keyboard";

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

}  // namespace engine
