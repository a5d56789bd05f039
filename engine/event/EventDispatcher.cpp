#include "engine/event/EventDispatcher.h"

#include <algorithm>
#include <cstdio>

#include "engine/event/EventCustom.h"

namespace engine {

namespace {

void releaseAll(std::vector<EventListener*>& listeners) {
    for (EventListener* listener : listeners) {
        listener->release();
    }
    listeners.clear();
}

}  // namespace

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener,
                                                        int fixedPriority) {
    if (listener == nullptr || listener->isRegistered() || fixedPriority == 0) {
        std::fprintf(stderr,
                     "EventDispatcher: listener refused (null, registered or priority 0)\n");
        return;
    }
    listener->retain();
    listener->dispatcher_ = this;
    listener->fixedPriority_ = fixedPriority;
    listener->order_ = nextOrder_++;
    ListenerList& list = listeners_[listener->getListenerID()];
    list.fixed.push_back(listener);
    list.fixedSorted = false;
}

EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& eventName, EventListenerCustom::Callback callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener == nullptr || listener->dispatcher_ != this) {
        return;
    }
    auto it = listeners_.find(listener->getListenerID());
    if (it != listeners_.end()) {
        auto& fixed = it->second.fixed;
        fixed.erase(std::remove(fixed.begin(), fixed.end(), listener), fixed.end());
    }
    unregister(listener);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    auto it = listeners_.find(eventName);
    if (it == listeners_.end()) {
        return;
    }
    std::vector<EventListener*> removed;
    removed.swap(it->second.fixed);
    for (EventListener* listener : removed) {
        unregister(listener);
    }
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> removed;
    for (auto& entry : listeners_) {
        removed.insert(removed.end(), entry.second.fixed.begin(), entry.second.fixed.end());
        entry.second.fixed.clear();
    }
    for (EventListener* listener : removed) {
        unregister(listener);
    }
}

bool EventDispatcher::hasEventListener(const std::string& listenerID) const {
    auto it = listeners_.find(listenerID);
    return it != listeners_.end() && !it->second.fixed.empty();
}

void EventDispatcher::unregister(EventListener* listener) {
    listener->dispatcher_ = nullptr;
    listener->release();
}

std::vector<EventListener*> EventDispatcher::snapshot(const std::string& listenerID) {
    std::vector<EventListener*> result;
    auto it = listeners_.find(listenerID);
    if (it == listeners_.end()) {
        return result;
    }
    ListenerList& list = it->second;
    if (!list.fixedSorted) {
        std::sort(list.fixed.begin(), list.fixed.end(),
                  [](const EventListener* a, const EventListener* b) {
                      if (a->fixedPriority_ != b->fixedPriority_) {
                          return a->fixedPriority_ < b->fixedPriority_;
                      }
                      return a->order_ < b->order_;
                  });
        list.fixedSorted = true;
    }
    result = list.fixed;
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
    if (event->getType() == Event::Type::CUSTOM) {
        auto* custom = static_cast<EventCustom*>(event);
        std::vector<EventListener*> listeners = snapshot(custom->getEventName());
        for (EventListener* listener : listeners) {
            if (listener->isCallable()) {
                auto* customListener = static_cast<EventListenerCustom*>(listener);
                if (customListener->callback_) {
                    customListener->callback_(custom);
                }
            }
        }
        releaseAll(listeners);
    }
    release();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom event(eventName, userData);
    dispatchEvent(&event);
}

}  // namespace engine
