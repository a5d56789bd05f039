#pragma once

#include <utility>

namespace engine {

// The create() idiom: allocate, init(args...), hand to the autorelease pool on success;
// delete and return null when init fails.
template <class T, class... Args>
T* createWithInit(Args&&... args) {
    T* object = new T();
    if (object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// The create() of a type that stores its arguments on the new object before the plain init():
// init, then hand to the autorelease pool; delete and return null when init fails.
template <class T>
T* initOrDelete(T* object) {
    if (object->init()) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// Hands an object made with `new` to the autorelease pool (the create() of action types).
template <class T>
T* autoreleased(T* object) {
    object->autorelease();
    return object;
}

}  // namespace engine
