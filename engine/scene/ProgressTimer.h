#pragma once

#include <vector>

#include "engine/action/ProgressTarget.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

// Shows part of a sprite by a percentage (0 to 100). Radial: a sector around the midpoint
// that sweeps clockwise from twelve o'clock (counter-clockwise when reversed). Bar: a
// rectangle that grows from the midpoint along the axes whose change rate is 1 (an axis with
// rate 0 always shows whole). Anchored at its middle, as large as the sprite.
class ProgressTimer : public Node, public ProgressTarget {
  public:
    enum class Type { RADIAL, BAR };

    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;
    using Node::init;
    bool init(Sprite* sprite);

    // Retained; the timer takes its size.
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_; }

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    // Clamped to 0..100.
    void setPercentage(float percentage) override;
    float getPercentage() const override { return percentage_; }
    // In the sprite's box, (0, 0) bottom-left to (1, 1) top-right; clamped.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    // Per axis, 0 to 1; clamped.
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }

    // The shown shape as a triangle fan in the sprite's unit box (the first point is shared by
    // every triangle); empty at 0 %.
    std::vector<Vec2> getShape() const;

    void draw(Renderer& renderer, const AffineTransform& transform) override;

  private:
    std::vector<Vec2> radialShape() const;
    std::vector<Vec2> barShape() const;

    Sprite* sprite_ = nullptr;
    Type type_ = Type::RADIAL;
    float percentage_ = 0.0f;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.0f, 1.0f};
    bool reverse_ = false;
};

}  // namespace engine
