#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"

// A tiger guard of the player's general skill: it charges from the left edge at its target's
// height across the whole field in 1 s and leaves it at the far end. The general-skill pass
// strikes the first enemy it meets and calls Boom(): the tiger stops, explodes and is gone when
// the explosion ends.
class HuBen : public engine::Layer {
  public:
    static constexpr float RUN_SECONDS = 1.0f;
    static constexpr float RUN_DISTANCE = 2960.0f;
    static constexpr float START_X = -100.0f;
    static constexpr float EXPLOSION_SECONDS = 0.5f;

    // Only the target's height is used.
    static HuBen* create(int damage, const engine::Vec2& target);

    bool init() override;

    // Stops the charge and explodes; the tiger removes itself EXPLOSION_SECONDS later.
    void Boom();

    // 30 x 30 at the tiger's head, in battlefield coordinates.
    engine::Rect getRect() const;
    float getDamage() const { return static_cast<float>(damage_); }

  private:
    engine::Vec2 target_;
    int damage_ = 0;
};
