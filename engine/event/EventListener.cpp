#include "engine/event/EventListener.h"

namespace engine {

bool EventListener::isCallable() const {
    return dispatcher_ != nullptr && enabled_ && !paused_;
}

}  // namespace engine
