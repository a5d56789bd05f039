#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/event/EventListener.h"

namespace engine {

class Event;
class Touch;

// Touches one at a time. A listener gets moved, ended and cancelled only for the touches its
// onTouchBegan claimed (returned true for). A claiming listener that swallows keeps the touch
// from the listeners after it; the swallow setting read right after onTouchBegan returns holds
// for the rest of that touch, so onTouchBegan may switch it.
class EventListenerTouchOneByOne : public EventListener {
  public:
    static const char* const LISTENER_ID;

    // Autoreleased; register it on a dispatcher to keep it.
    static EventListenerTouchOneByOne* create();

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

  private:
    friend class EventDispatcher;

    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE, LISTENER_ID) {}

    // The claimed touches, each with the swallow setting it began with.
    std::vector<std::pair<const Touch*, bool>> claimed_;
    bool swallow_ = false;
};

}  // namespace engine
