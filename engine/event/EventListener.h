#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"

namespace engine {

class EventDispatcher;
class Node;

// A registration on a dispatcher, at a fixed priority or bound to a node (see EventDispatcher).
class EventListener : public Ref {
  public:
    enum class Type { CUSTOM, TOUCH_ONE_BY_ONE, KEYBOARD };

    Type getType() const { return type_; }
    // The custom event name, or a fixed key for touch and keyboard listeners.
    const std::string& getListenerID() const { return listenerID_; }

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    bool isRegistered() const { return dispatcher_ != nullptr; }
    // The node a scene-graph listener is bound to; null for fixed priorities.
    Node* getAssociatedNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }

  protected:
    EventListener(Type type, std::string listenerID)
        : type_(type), listenerID_(std::move(listenerID)) {}

  private:
    friend class EventDispatcher;

    // Registered, enabled and, when node-bound, its node running and not paused.
    bool isCallable() const;

    Type type_;
    std::string listenerID_;
    bool enabled_ = true;
    int fixedPriority_ = 0;
    Node* node_ = nullptr;
    EventDispatcher* dispatcher_ = nullptr;
    uint64_t order_ = 0;
};

}  // namespace engine
