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
class EventKeyboard;
class EventTouch;
class Node;
class Touch;

// Delivers events to listeners, synchronously. The director owns the central one; a class may
// make a private one with `new EventDispatcher` (and `release()` it when done).
//
// Order: fixed priorities below 0, then node-bound listeners by drawing order (top-most
// first), then fixed priorities above 0; equal priorities in registration order. A node-bound
// listener is called only while its node runs and is not paused, and goes with the node's
// cleanup or destruction.
//
// Dispatch works on a snapshot taken when it starts, so listeners may add, remove or destroy
// listeners (and their owners) from inside a callback: a removed listener is not called again
// in that dispatch, an added one only from the next dispatch on. A nested dispatch runs to
// completion before the outer one continues.
class EventDispatcher : public Ref {
  public:
    EventDispatcher();
    ~EventDispatcher() override;

    // Priority 0 is reserved for node-bound listeners and refused. The dispatcher keeps a
    // reference on every registered listener until it is removed.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Registers at fixed priority 1, the priority every custom listener of the game uses.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                EventListenerCustom::Callback callback);

    void removeEventListener(EventListener* listener);
    // Every listener of this custom event name, whoever registered it.
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    // The node-bound listeners of this node, on every dispatcher (the node's clean-up).
    static void removeListenersOfNode(const Node* node);

    bool hasEventListener(const std::string& listenerID) const;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

  private:
    struct ListenerList {
        std::vector<EventListener*> fixed;
        std::vector<EventListener*> nodeBound;
        bool fixedSorted = true;
    };

    // Listeners of one id in calling order, each retained; the caller releases them.
    std::vector<EventListener*> snapshot(const std::string& listenerID);
    void sortNodeBound(std::vector<EventListener*>& listeners) const;
    void registerListener(EventListener* listener);
    void unregister(EventListener* listener);
    void removeNodeListeners(const Node* node);

    void dispatchCustom(EventCustom* event);
    void dispatchTouch(EventTouch* event);
    void dispatchTouch(EventTouch* event, Touch* touch, std::vector<EventListener*>& listeners);
    void dispatchKeyboard(EventKeyboard* event);

    std::unordered_map<std::string, ListenerList> listeners_;
    std::unordered_map<const Node*, std::vector<EventListener*>> nodeListeners_;
    uint64_t nextOrder_ = 0;
    bool enabled_ = true;
};

}  // namespace engine
