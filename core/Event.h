#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class EventCustom;
class EventListenerCustom;
}  // namespace engine

namespace custom {

// The custom-event listeners an object owns on the central dispatcher. Added as a further base
// class; the listeners end with their owner, so a callback may safely use the owner.
class Event {
  public:
    using Callback = std::function<void(engine::EventCustom*)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    virtual ~Event();

    // Registers at fixed priority 1: listeners of one name run in registration order.
    void addListener(const std::string& name, Callback callback);
    // Takes every listener off the dispatcher; the owner keeps its list.
    void removeAllListeners();

  private:
    std::vector<engine::EventListenerCustom*> listeners_;
};

}  // namespace custom
