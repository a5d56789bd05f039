#pragma once

#include <map>
#include <memory>

#include "engine/base/Vec2.h"
#include "engine/event/EventTouch.h"

namespace engine {

class EventDispatcher;

// Turns presses, drags and releases (window input, or a test's taps) into one-by-one touch
// events on a dispatcher, keeping each touch's start and previous locations. Locations are in
// design units. A move or release of a touch that never began is ignored.
class TouchInput {
  public:
    explicit TouchInput(EventDispatcher* dispatcher) : dispatcher_(dispatcher) {}

    void began(int id, const Vec2& location);
    void moved(int id, const Vec2& location);
    void ended(int id, const Vec2& location);
    void cancelled(int id, const Vec2& location);

  private:
    void finish(int id, const Vec2& location, EventTouch::EventCode code);

    EventDispatcher* dispatcher_;
    std::map<int, std::unique_ptr<Touch>> touches_;
};

}  // namespace engine
