/*
 * Runs a stored std::function from update; clone and reverse hand the same callable to a new
 * action.
 */
#include "engine/action/CallFunc.h"

#include "engine/base/Create.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    return autoreleased(new CallFunc(std::move(function)));
}

CallFunc::CallFunc(std::function<void()> function) : function_(std::move(function)) {}

CallFunc* CallFunc::clone() const {
    return create(function_);
}

void CallFunc::update(float) {
    // Invoking an empty std::function would throw std::bad_function_call.
    if (function_) {
        function_();
    }
}

}  // namespace engine
