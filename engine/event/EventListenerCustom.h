/*
 * Ties a custom event name to the function called for it; the name doubles as the listener ID, so
 * a dispatcher files all listeners of one event together.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/event/EventCustom.h"
#include "engine/event/EventListener.h"

namespace engine {

class EventListenerCustom : public EventListener {
  public:
    using Callback = std::function<void(EventCustom*)>;

    // Autoreleased; register it on a dispatcher to keep it.
    static EventListenerCustom* create(const std::string& eventName, Callback callback);

    const std::string& getEventName() const { return getListenerID(); }

  private:
    // Lets the dispatcher reach callback_, which has no accessor.
    friend class EventDispatcher;

    EventListenerCustom(const std::string& eventName, Callback callback)
        : EventListener(Type::CUSTOM, eventName), callback_(std::move(callback)) {}

    Callback callback_;
};

}  // namespace engine
