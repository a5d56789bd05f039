#pragma once

#include "engine/base/Vec2.h"

namespace engine {

// One finger (or the mouse) from press to release. Locations are in design units, y upwards.
class Touch {
  public:
    Touch(int id, const Vec2& location)
        : id_(id), start_(location), previous_(location), current_(location) {}

    int getID() const { return id_; }
    const Vec2& getLocation() const { return current_; }
    const Vec2& getPreviousLocation() const { return previous_; }
    const Vec2& getStartLocation() const { return start_; }
    Vec2 getDelta() const { return current_ - previous_; }

    void moveTo(const Vec2& location) {
        previous_ = current_;
        current_ = location;
    }

  private:
    int id_;
    Vec2 start_;
    Vec2 previous_;
    Vec2 current_;
};

}  // namespace engine
