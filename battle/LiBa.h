#pragma once

#include <string>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/scene/Layer.h"

namespace engine {
class LoadingBar;
class Sprite;
}  // namespace engine

// A fence of either side that blocks one lane until its hit points are gone. Soldiers stop at
// its near edge (half its picture's width from its position) and strike it; projectiles and
// skills hurt it. Below half its hit points it shows its damaged picture; at 0 it explodes and
// leaves the battlefield 0.42 s later.
class LiBa : public engine::Layer {
  public:
    static constexpr float REMOVE_SECONDS = 0.41666666f;

    // Quality 1 to 5 chooses "lb1.png" … "lb5.png" and their damaged "lb1_1.png" …; an enemy
    // fence is mirrored. Null when "blood.csb" has no loading bar "blood".
    static LiBa* create(int quality, int hp, int defense, int lane, bool enemy);

    bool init() override;

    // Takes the amount (at least 1); true when this hit destroyed the fence. A dead fence takes
    // nothing and shows nothing.
    bool hpReduce(int amount);
    // The hit less the defence, but at least a fifth of it, maybe critical; then hpReduce.
    // The crit flag is not looked at: the crit chance decides.
    bool hurt(float damage, int critFlag, int critChance, float critFactor);

    // Red while a chariot skill aims at it.
    void beChoose(bool chosen);
    // Set when a Dravik hits the fence, cleared 0.2 s later.
    void setDravik(bool hit);
    bool getDravik() const { return dravik_; }

    // The unscaled picture around the fence, in battlefield coordinates.
    engine::Rect getRect() const;
    int getWidth() const { return width_; }
    bool getDead() const { return dead_; }
    int getMaxHP() const { return maxHp_; }
    int getDao() const { return lane_; }

  private:
    void showFloatingNumber(int amount);

    int quality_ = 1;
    int hp_ = 0;
    int maxHp_ = 0;
    int defense_ = 0;
    int lane_ = 0;
    bool enemy_ = false;
    bool dead_ = false;
    bool dravik_ = false;
    std::string damagedPicture_;
    int width_ = 0;
    engine::Rect pictureRect_;
    engine::LoadingBar* bar_ = nullptr;
    std::vector<engine::Sprite*> pictures_;
};
