#pragma once

#include <string>

#include "engine/event/Event.h"

namespace engine {

// A named event with an untyped payload owned by the sender; valid only while it is dispatched.
class EventCustom : public Event {
  public:
    explicit EventCustom(std::string name, void* userData = nullptr)
        : Event(Type::CUSTOM), name_(std::move(name)), userData_(userData) {}

    const std::string& getEventName() const { return name_; }
    void* getUserData() const { return userData_; }
    void setUserData(void* userData) { userData_ = userData; }

  private:
    std::string name_;
    void* userData_;
};

}  // namespace engine
