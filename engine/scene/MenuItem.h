#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace engine {

// Something a menu can activate: a callback, enabled and selected states. Anchored at its
// middle.
class MenuItem : public Node {
  public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(const Callback& callback);
    using Node::init;
    bool init(const Callback& callback);

    void setCallback(const Callback& callback) { callback_ = callback; }
    // Calls the callback while enabled.
    virtual void activate();
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

  private:
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

}  // namespace engine
