#pragma once

#include "engine/action/MoveBy.h"

namespace engine {

// Moves to a position in the parent's space.
class MoveTo : public MoveBy {
  public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo(float duration, const Vec2& position);

    MoveTo* clone() const override;
    MoveTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

  private:
    Vec2 end_;
};

}  // namespace engine
