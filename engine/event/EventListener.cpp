/*
 * Tells whether a listener may be called right now, from its registration, its switch and its
 * node.
 */
#include "engine/event/EventListener.h"

#include "engine/scene/Node.h"

namespace engine {

bool EventListener::isCallable() const {
    return dispatcher_ != nullptr && enabled_ &&
           (node_ == nullptr || (node_->isRunning() && !node_->isPaused()));
}

}  // namespace engine
