#include "core/Event.h"

#include "engine/event/EventDispatcher.h"
#include "engine/platform/Director.h"

namespace custom {

namespace {

engine::EventDispatcher* centralDispatcher() {
    return engine::Director::getInstance()->getEventDispatcher();
}

}  // namespace

Event::~Event() {
    removeAllListeners();
    for (engine::EventListenerCustom* listener : listeners_) {
        listener->release();
    }
}

void Event::addListener(const std::string& name, Callback callback) {
    engine::EventListenerCustom* listener =
        centralDispatcher()->addCustomEventListener(name, std::move(callback));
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
