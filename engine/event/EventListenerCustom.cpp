/*
 * Builds custom listeners on the heap and hands them out autoreleased, with the callback moved in.
 */
#include "engine/event/EventListenerCustom.h"

#include "engine/base/Create.h"

namespace engine {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, Callback callback) {
    return autoreleased(new EventListenerCustom(eventName, std::move(callback)));
}

}  // namespace engine
