#pragma once

#include <utility>
#include <vector>

#include "core/EventName.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"

namespace custom {

// The director's dispatcher, which every game event goes through.
engine::EventDispatcher* centralDispatcher();

// The engine callback that unpacks the payload as the name declares it and calls `listener`
// with it. A listener whose parameter is not the declared payload type does not compile.
template <class P, class F>
engine::EventListenerCustom::Callback typedCallback(const EventName<P>&, F listener) {
    static_assert(isListenerOf<P, F>,
                  "the listener's parameter is not the payload type its event name declares");
    return [listener = std::move(listener)](engine::EventCustom* event) mutable {
        if constexpr (std::is_void_v<P>) {
            listener();
        } else {
            using Wire = event_detail::Wire<P>;
            if (Wire::present(event->getUserData())) {
                listener(Wire::unpack(event->getUserData()));
            }
        }
    };
}

// Sends an event that carries nothing; returns when every listener has run.
inline void send(engine::EventDispatcher* dispatcher, const EventName<>& name) {
    dispatcher->dispatchCustomEvent(name.text());
}
// Sends an event with its payload, valid during the dispatch only.
template <class P>
void send(engine::EventDispatcher* dispatcher, const EventName<P>& name,
          typename event_detail::Wire<P>::Arg payload) {
    dispatcher->dispatchCustomEvent(name.text(), event_detail::Wire<P>::pack(payload));
}
inline void send(const EventName<>& name) {
    send(centralDispatcher(), name);
}
template <class P>
void send(const EventName<P>& name, typename event_detail::Wire<P>::Arg payload) {
    send(centralDispatcher(), name, payload);
}

// Registers a typed listener at fixed priority 1 and returns it, for the classes that keep
// their listeners themselves (they remove it from the dispatcher when done).
template <class P, class F>
engine::EventListenerCustom* listen(engine::EventDispatcher* dispatcher, const EventName<P>& name,
                                    F listener) {
    return dispatcher->addCustomEventListener(name.text(),
                                              typedCallback(name, std::move(listener)));
}
template <class P, class F>
engine::EventListenerCustom* listen(const EventName<P>& name, F listener) {
    return listen(centralDispatcher(), name, std::move(listener));
}

// The custom-event listeners an object owns on the central dispatcher. Added as a further base
// class; the listeners end with their owner, so a callback may safely use the owner.
class Event {
  public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    virtual ~Event();

    // Registers at fixed priority 1: listeners of one name run in registration order. The
    // listener takes the payload its name declares (nothing for EventName<>).
    template <class P, class F>
    void addListener(const EventName<P>& name, F listener) {
        keep(listen(name, std::move(listener)));
    }
    // Takes every listener off the dispatcher; the owner keeps its list.
    void removeAllListeners();

  private:
    void keep(engine::EventListenerCustom* listener);

    std::vector<engine::EventListenerCustom*> listeners_;
};

}  // namespace custom
