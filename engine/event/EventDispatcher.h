#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/event/EventListenerCustom.h"

namespace engine {

class Event;

// Delivers events to listeners, synchronously. The director owns the central one; a class may
// make a private one with `new EventDispatcher` (and `release()` it when done).
//
// Dispatch works on a snapshot taken when it starts, so listeners may add, remove or destroy
// listeners (and their owners) from inside a callback: a removed listener is not called again
// in that dispatch, an added one only from the next dispatch on. A nested dispatch runs to
// completion before the outer one continues.
class EventDispatcher : public Ref {
  public:
    EventDispatcher() = default;
    ~EventDispatcher() override;

    // Priority 0 is reserved for node-bound listeners and refused. The dispatcher keeps a
    // reference on every registered listener until it is removed.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // Registers at fixed priority 1, the priority every custom listener of the game uses.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                EventListenerCustom::Callback callback);

    void removeEventListener(EventListener* listener);
    // Every listener of this custom event name, whoever registered it.
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    bool hasEventListener(const std::string& listenerID) const;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

  private:
    struct ListenerList {
        std::vector<EventListener*> fixed;
        bool fixedSorted = true;
    };

    // Listeners of one id in calling order, each retained; the caller releases them.
    std::vector<EventListener*> snapshot(const std::string& listenerID);
    void unregister(EventListener* listener);

    std::unordered_map<std::string, ListenerList> listeners_;
    uint64_t nextOrder_ = 0;
    bool enabled_ = true;
};

}  // namespace engine
