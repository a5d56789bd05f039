/*
 * Holds one reference on each kept listener, so the pointers in the list stay valid until the
 * destructor has unregistered and then released them.
 */
#include "core/Event.h"

#include "engine/platform/Director.h"

namespace custom {

engine::EventDispatcher* centralDispatcher() {
    return engine::Director::getInstance()->getEventDispatcher();
}

Event::~Event() {
    // Must come before the releases, since it hands the same pointers to the dispatcher.
    removeAllListeners();
    for (engine::EventListenerCustom* listener : listeners_) {
        listener->release();
    }
}

void Event::keep(engine::EventListenerCustom* listener) {
    listener->retain();
    listeners_.push_back(listener);
}

void Event::removeAllListeners() {
    engine::EventDispatcher* dispatcher = centralDispatcher();
    for (engine::EventListenerCustom* listener : listeners_) {
        dispatcher->removeEventListener(listener);
    }
}

}  // namespace custom
