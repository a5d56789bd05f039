/*
 * Passes the action's current target to a stored callback on update; a clone receives only the
 * callback.
 */
#include "engine/action/CallFuncN.h"

#include "engine/base/Create.h"

namespace engine {

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    return autoreleased(new CallFuncN(std::move(function)));
}

CallFuncN::CallFuncN(std::function<void(Node*)> function) : function_(std::move(function)) {}

CallFuncN* CallFuncN::clone() const {
    return create(function_);
}

void CallFuncN::update(float) {
    // Calling an empty std::function would throw, so without a callback the action does nothing.
    if (function_) {
        function_(target_);
    }
}

}  // namespace engine
