/*
 * Carries one phase of a touch, together with the touches it concerns, to the listeners.
 */
#pragma once

#include <vector>

#include "engine/event/Event.h"
#include "engine/event/Touch.h"

namespace engine {

class EventTouch : public Event {
  public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch(EventCode code, std::vector<Touch*> touches)
        : Event(Type::TOUCH), code_(code), touches_(std::move(touches)) {}

    EventCode getEventCode() const { return code_; }
    const std::vector<Touch*>& getTouches() const { return touches_; }

  private:
    EventCode code_;
    // Not owned: the sender must keep the touches alive until the dispatch returns.
    std::vector<Touch*> touches_;
};

}  // namespace engine
