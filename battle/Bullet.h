#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Variant.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
}  // namespace engine

// One projectile on the battlefield: a chariot's shot, a soldier's or a tower's arrow, or a
// general skill's invisible flame. It flies straight from its start to its target, one visible
// height a second, and leaves the battlefield when it arrives. It never hurts anything itself:
// the controller's hit tests read its rectangle and its values and end it when it hits.
//
// Positions are battlefield coordinates: the projectile is a child of the battlefield layer.
class Bullet : public engine::Layer {
  public:
    // Picture kinds: 1 to 6 a chariot's shot (the chariot id, with a particle glow), 7 a
    // soldier's arrow, 8 a tower arrow or a flame. A kind outside 1 to 8 flies as a soldier's
    // arrow; a chariot quality outside 1 to 5 takes the nearest of them.
    static constexpr int SOLDIER_ARROW = 7;
    static constexpr int TOWER_ARROW = 8;

    // `soldierData` gives "type", "baojilv", "baojidamage" and "helper"; an absent key reads 0.
    // `side` is 1 for an enemy chariot's shot, else 0. Null when the layer cannot be set up.
    static Bullet* create(int damage, const engine::Vec2& start, const engine::Vec2& target,
                          int kind, int quality, int side, const engine::VariantMap& soldierData);

    bool init() override;

    float getDamage() const { return static_cast<float>(damage_); }
    // The picture's full size around the position, whatever the rotation and the 0.5 scale.
    engine::Rect getRect() const;
    int getBaoJiLv() const { return critChance_; }
    float getBaoJiDamage() const { return critDamage_; }
    int getSoldierType() const { return soldierType_; }
    bool getHelper() const { return helper_; }
    bool getDead() const { return dead_; }
    void setDead() { dead_ = true; }

  private:
    engine::Sprite* sprite_ = nullptr;
    engine::Vec2 start_;
    engine::Vec2 target_;
    int damage_ = 0;
    int critChance_ = 0;
    float critDamage_ = 0.0f;
    int kind_ = 0;
    int quality_ = 0;
    int soldierType_ = 0;
    engine::Rect pictureRect_;
    bool dead_ = false;
    bool helper_ = false;
};
