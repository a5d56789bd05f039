/*
 * Keeps registered listeners and delivers events to them in a fixed order. listeners_ groups them
 * by listener ID into fixed-priority and node-bound lists, while nodeListeners_ indexes the
 * node-bound ones by node, so the two maps must change together. Registering takes one reference
 * and unregister gives it back. Each dispatch walks a retained snapshot, which lets callbacks add
 * and remove listeners meanwhile. Negative priorities come first, then node-bound listeners from
 * the topmost node down, then positive priorities.
 */
#include "engine/event/EventDispatcher.h"

#include <algorithm>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/EventTouch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// Every live dispatcher, so a node going away can drop its listeners wherever they are.
std::unordered_set<EventDispatcher*>& liveDispatchers() {
    // Built on first use, so a dispatcher created during static initialisation finds it ready, and
    // it is destroyed after any static dispatcher that registered in it.
    static std::unordered_set<EventDispatcher*> dispatchers;
    return dispatchers;
}

void releaseAll(std::vector<EventListener*>& listeners) {
    for (EventListener* listener : listeners) {
        listener->release();
    }
    listeners.clear();
}

void erase(std::vector<EventListener*>& listeners, EventListener* listener) {
    // Does nothing when the listener is absent, which lets removeEventListener try both lists
    // without asking which one holds it.
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

// Visits the tree in drawing order and numbers the nodes that have listeners.
template <typename Map>
void rankInDrawingOrder(Node* node, const Map& wanted, std::unordered_map<const Node*, int>& rank,
                        int& next) {
    // Children with a negative z order come before their node and the others after it. The split
    // relies on the children being sorted by z: a node with children at -1 and 2 is numbered
    // second of the three.
    const std::vector<Node*>& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        rankInDrawingOrder(children[i], wanted, rank, next);
    }
    // Nodes without listeners take no number, but their children are still visited.
    if (wanted.count(node) != 0) {
        rank[node] = next++;
    }
    for (; i < children.size(); ++i) {
        rankInDrawingOrder(children[i], wanted, rank, next);
    }
}

}  // namespace

EventDispatcher::EventDispatcher() {
    liveDispatchers().insert(this);
}

EventDispatcher::~EventDispatcher() {
    // Leaves the set first, so a removeListenersOfNode call made while the listeners are being
    // released no longer reaches this dispatcher.
    liveDispatchers().erase(this);
    removeAllEventListeners();
}

// Expects a listener that is not registered yet. The growing order_ settles ties between
// node-bound listeners of equal rank.
void EventDispatcher::registerListener(EventListener* listener) {
    listener->retain();
    listener->dispatcher_ = this;
    listener->order_ = nextOrder_++;
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener,
                                                        int fixedPriority) {
    // Priority 0 is the mark of node-bound listeners, so a fixed one may not use it.
    if (listener == nullptr || listener->isRegistered() || fixedPriority == 0) {
        log("EventDispatcher: listener refused (null, already registered or priority 0)");
        return;
    }
    registerListener(listener);
    listener->fixedPriority_ = fixedPriority;
    ListenerList& list = listeners_[listener->getListenerID()];
    list.fixed.push_back(listener);
    // Sorting waits for the next snapshot, so adding many listeners in a row costs a single sort.
    list.fixedSorted = false;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (listener == nullptr || listener->isRegistered() || node == nullptr) {
        log("EventDispatcher: listener refused (null, already registered or no node)");
        return;
    }
    registerListener(listener);
    listener->fixedPriority_ = 0;
    // The node is not retained here; its listeners have to be dropped through
    // removeListenersOfNode before it goes away.
    listener->node_ = node;
    listeners_[listener->getListenerID()].nodeBound.push_back(listener);
    nodeListeners_[node].push_back(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& eventName, EventListenerCustom::Callback callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    // Priority 1 places it after the negative and the node-bound listeners. The dispatcher holds
    // its own reference, so a caller that uses the pointer after removal must retain it.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    // Also covers a listener already removed, whose dispatcher_ is null, so removing twice does no
    // harm.
    if (listener == nullptr || listener->dispatcher_ != this) {
        return;
    }
    auto it = listeners_.find(listener->getListenerID());
    if (it != listeners_.end()) {
        erase(it->second.fixed, listener);
        erase(it->second.nodeBound, listener);
    }
    if (listener->node_ != nullptr) {
        auto owned = nodeListeners_.find(listener->node_);
        if (owned != nodeListeners_.end()) {
            erase(owned->second, listener);
            if (owned->second.empty()) {
                // An entry left empty would keep the address of a node that may be gone, and
                // ranking would go on numbering it.
                nodeListeners_.erase(owned);
            }
        }
    }
    // Comes last because it may drop the final reference, and the steps above still read the
    // listener's ID and node.
    unregister(listener);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    auto it = listeners_.find(eventName);
    if (it == listeners_.end()) {
        return;
    }
    // A copy, because removeEventListener edits the very lists that would be walked.
    std::vector<EventListener*> removed = it->second.fixed;
    removed.insert(removed.end(), it->second.nodeBound.begin(), it->second.nodeBound.end());
    for (EventListener* listener : removed) {
        removeEventListener(listener);
    }
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> removed;
    for (auto& entry : listeners_) {
        removed.insert(removed.end(), entry.second.fixed.begin(), entry.second.fixed.end());
        removed.insert(removed.end(), entry.second.nodeBound.begin(), entry.second.nodeBound.end());
    }
    // Both maps are emptied before the first release, so code that runs when a listener is
    // destroyed finds no half-removed entries here.
    listeners_.clear();
    nodeListeners_.clear();
    for (EventListener* listener : removed) {
        unregister(listener);
    }
}

void EventDispatcher::removeListenersOfNode(const Node* node) {
    for (EventDispatcher* dispatcher : liveDispatchers()) {
        dispatcher->removeNodeListeners(node);
    }
}

void EventDispatcher::removeNodeListeners(const Node* node) {
    auto owned = nodeListeners_.find(node);
    if (owned == nodeListeners_.end()) {
        return;
    }
    // Copied, since each removal shrinks this list and the last one erases the map entry itself.
    std::vector<EventListener*> removed = owned->second;
    for (EventListener* listener : removed) {
        removeEventListener(listener);
    }
}

bool EventDispatcher::hasEventListener(const std::string& listenerID) const {
    auto it = listeners_.find(listenerID);
    // Removing listeners one by one leaves their entry in listeners_ with empty lists, so finding
    // the ID is not enough.
    return it != listeners_.end() && !(it->second.fixed.empty() && it->second.nodeBound.empty());
}

void EventDispatcher::unregister(EventListener* listener) {
    listener->dispatcher_ = nullptr;
    listener->node_ = nullptr;
    if (listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE) {
        // Forgets touches in progress; otherwise a listener registered again could receive the end
        // of a touch claimed in its earlier registration.
        static_cast<EventListenerTouchOneByOne*>(listener)->claimed_.clear();
    }
    listener->release();
}

// Ranks the nodes of one scene, taken from the first listener whose node is running. Listeners on
// nodes outside that tree get -1 and go last.
void EventDispatcher::sortNodeBound(std::vector<EventListener*>& listeners) const {
    Node* root = nullptr;
    for (EventListener* listener : listeners) {
        if (listener->node_->isRunning()) {
            root = listener->node_->getScene();
            break;
        }
    }
    std::unordered_map<const Node*, int> rank;
    int next = 0;
    if (root != nullptr) {
        rankInDrawingOrder(root, nodeListeners_, rank, next);
    }
    auto rankOf = [&rank](const EventListener* listener) {
        auto it = rank.find(listener->node_);
        return it != rank.end() ? it->second : -1;
    };
    std::sort(listeners.begin(), listeners.end(),
              [&rankOf](const EventListener* a, const EventListener* b) {
                  int ra = rankOf(a);
                  int rb = rankOf(b);
                  // A higher rank means drawn later, hence on top, so it goes first: ranks 0, 1, 2
                  // are served as 2, 1, 0. Equal ranks keep registration order.
                  return ra != rb ? ra > rb : a->order_ < b->order_;
              });
}

// Builds the delivery order for one listener ID and retains each entry, so callers must hand the
// result to releaseAll. Fixed priorities 3, -2 and -1 with some node-bound listeners give -2, -1,
// the node-bound ones, then 3.
std::vector<EventListener*> EventDispatcher::snapshot(const std::string& listenerID) {
    std::vector<EventListener*> result;
    auto it = listeners_.find(listenerID);
    if (it == listeners_.end()) {
        return result;
    }
    ListenerList& list = it->second;
    if (!list.fixedSorted) {
        // Has to be stable: listeners of equal priority keep the order in which they were added.
        std::stable_sort(list.fixed.begin(), list.fixed.end(),
                         [](const EventListener* a, const EventListener* b) {
                             return a->fixedPriority_ < b->fixedPriority_;
                         });
        list.fixedSorted = true;
    }
    auto firstPositive =
        std::find_if(list.fixed.begin(), list.fixed.end(),
                     [](const EventListener* listener) { return listener->fixedPriority_ > 0; });
    result.reserve(list.fixed.size() + list.nodeBound.size());
    result.insert(result.end(), list.fixed.begin(), firstPositive);
    if (!list.nodeBound.empty()) {
        // Sorted afresh in a copy for each snapshot, because the order depends on what the scene
        // tree looks like at that moment.
        std::vector<EventListener*> nodeBound = list.nodeBound;
        sortNodeBound(nodeBound);
        result.insert(result.end(), nodeBound.begin(), nodeBound.end());
    }
    result.insert(result.end(), firstPositive, list.fixed.end());
    for (EventListener* listener : result) {
        listener->retain();
    }
    return result;
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!enabled_ || event == nullptr) {
        return;
    }
    // Keeps a private dispatcher alive when a callback drops its owner's last reference.
    retain();
    switch (event->getType()) {
        case Event::Type::CUSTOM:
            dispatchCustom(static_cast<EventCustom*>(event));
            break;
        case Event::Type::TOUCH:
            dispatchTouch(static_cast<EventTouch*>(event));
            break;
        case Event::Type::KEYBOARD:
            dispatchKeyboard(static_cast<EventKeyboard*>(event));
            break;
    }
    // May destroy this dispatcher, so no member can be touched after it.
    release();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // The event lives on the stack, so a callback must not keep its pointer beyond the call.
    EventCustom event(eventName, userData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchCustom(EventCustom* event) {
    // The event name doubles as the listener ID, and the cast below relies on custom listeners
    // alone being filed under it.
    std::vector<EventListener*> listeners = snapshot(event->getEventName());
    for (EventListener* listener : listeners) {
        auto* custom = static_cast<EventListenerCustom*>(listener);
        // Tested right before the call, since an earlier callback may have changed this listener
        // after the snapshot was taken.
        if (custom->isCallable() && custom->callback_) {
            custom->callback_(event);
        }
    }
    releaseAll(listeners);
}

// Presses and releases share one listener ID, and no listener can hold a key event back from those
// after it.
void EventDispatcher::dispatchKeyboard(EventKeyboard* event) {
    std::vector<EventListener*> listeners = snapshot(EventListenerKeyboard::LISTENER_ID);
    for (EventListener* listener : listeners) {
        auto* keyboard = static_cast<EventListenerKeyboard*>(listener);
        auto& callback = event->isPressed() ? keyboard->onKeyPressed : keyboard->onKeyReleased;
        if (keyboard->isCallable() && callback) {
            callback(event->getKeyCode(), event);
        }
    }
    releaseAll(listeners);
}

void EventDispatcher::dispatchTouch(EventTouch* event) {
    for (Touch* touch : event->getTouches()) {
        // A new snapshot for each touch, so listeners added or removed while handling one touch
        // count for the next.
        std::vector<EventListener*> listeners = snapshot(EventListenerTouchOneByOne::LISTENER_ID);
        dispatchTouch(event, touch, listeners);
        releaseAll(listeners);
    }
}

void EventDispatcher::dispatchTouch(EventTouch* event, Touch* touch,
                                    std::vector<EventListener*>& listeners) {
    // A listener that returns true for BEGAN claims the touch, and later phases go to claimants
    // alone. A swallowing claimant ends the walk: if A swallows the touch before B is asked, B
    // gets no claim and so sees none of its moves or its end.
    const EventTouch::EventCode code = event->getEventCode();
    for (EventListener* listener : listeners) {
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener);
        if (code == EventTouch::EventCode::BEGAN) {
            if (!touchListener->isCallable() || !touchListener->onTouchBegan) {
                continue;
            }
            const bool claimed = touchListener->onTouchBegan(touch, event);
            if (!claimed) {
                continue;
            }
            const bool swallow = touchListener->isSwallowTouches();
            // The callback may have removed its own listener. A claim stored now would survive the
            // clearing done in unregister.
            if (touchListener->isRegistered()) {
                // The swallow setting is kept with the claim, so changing it mid-touch does not
                // affect this touch.
                touchListener->claimed_.emplace_back(touch, swallow);
            }
            if (swallow) {
                return;
            }
            continue;
        }
        auto& claimed = touchListener->claimed_;
        auto claim = std::find_if(claimed.begin(), claimed.end(),
                                  [touch](const auto& entry) { return entry.first == touch; });
        if (claim == claimed.end()) {
            continue;
        }
        const bool swallow = claim->second;
        std::function<void(Touch*, Event*)>* callback = &touchListener->onTouchMoved;
        if (code != EventTouch::EventCode::MOVED) {
            // Ended and cancelled touches give up the claim before the callback runs, since the
            // callback may itself change claimed_. That is why swallow was copied out above.
            claimed.erase(claim);
            callback = code == EventTouch::EventCode::ENDED ? &touchListener->onTouchEnded
                                                            : &touchListener->onTouchCancelled;
        }
        // A listener that is not callable misses the call, yet its claim has already gone for an
        // ended touch and it still swallows.
        if (touchListener->isCallable() && *callback) {
            (*callback)(touch, event);
        }
        if (swallow) {
            return;
        }
    }
}

}  // namespace engine
