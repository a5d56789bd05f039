/*
 * Keeps one Touch per id from press to release and dispatches an event synchronously at each step.
 * A press creates the entry, a move updates it, and both ways of finishing go through finish,
 * which removes it.
 */
#include "engine/event/TouchInput.h"

#include "engine/event/EventDispatcher.h"

namespace engine {

void TouchInput::began(int id, const Vec2& location) {
    // A press the window never saw released ends before the new one begins.
    cancelled(id, location);
    Touch* touch = new Touch(id, location);
    touches_[id].reset(touch);
    EventTouch event(EventTouch::EventCode::BEGAN, {touch});
    dispatcher_->dispatchEvent(&event);
}

void TouchInput::moved(int id, const Vec2& location) {
    auto it = touches_.find(id);
    if (it == touches_.end()) {
        return;
    }
    it->second->moveTo(location);
    EventTouch event(EventTouch::EventCode::MOVED, {it->second.get()});
    dispatcher_->dispatchEvent(&event);
}

void TouchInput::ended(int id, const Vec2& location) {
    finish(id, location, EventTouch::EventCode::ENDED);
}

void TouchInput::cancelled(int id, const Vec2& location) {
    finish(id, location, EventTouch::EventCode::CANCELLED);
}

void TouchInput::finish(int id, const Vec2& location, EventTouch::EventCode code) {
    auto it = touches_.find(id);
    if (it == touches_.end()) {
        return;
    }
    // The entry leaves the map before the dispatch, so a listener may begin a new touch with the
    // same id; the local pointer keeps this one alive until the listeners have run.
    std::unique_ptr<Touch> touch = std::move(it->second);
    touches_.erase(it);
    touch->moveTo(location);
    EventTouch event(code, {touch.get()});
    dispatcher_->dispatchEvent(&event);
}

}  // namespace engine
