#pragma once

#include "battle/HurtType.h"
#include "engine/base/Rect.h"
#include "engine/base/Variant.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"

namespace engine {
class LoadingBar;
class Timeline;
}  // namespace engine

// The enemy's catapult, brought by an enemy skill. It rolls in from the right edge for 2 s,
// untouchable, then announces a throw ("CALLER_SHOOT", the catapult as payload) every shot
// interval; the controller throws the stone. Its hit points, attack and defence are the casting
// general's scaled by the skill's percentages. Freezing and storms hold its throws; at 0 hit
// points it plays its destruction and leaves the battlefield 0.5 s later.
//
// Positions and boxes are battlefield coordinates: the catapult is a child of the battlefield.
class Caller : public engine::Layer {
  public:
    static constexpr float ENTRY_SECONDS = 2.0f;
    static constexpr float REMOVE_SECONDS = 0.5f;

    // `data` is the enemy skill's payload ("blood", "attack" and "defense" are read). An
    // interval of 0 or below throws nothing. Null when "toushiche_diji.csb" lacks its node "pt"
    // holding "pos", or "blood.csb" its loading bar "blood".
    static Caller* create(const engine::VariantMap& data, int attackPercent, int defensePercent,
                          int bloodPercent, float interval);

    bool init() override;

    void walk(float);
    // The throw's animation; nothing while frozen. The controller calls it for each throw.
    void attack();

    // Takes the amount (at least 1); true when this hit destroyed the catapult. Nothing happens
    // during the entry or once destroyed. The kind of hit is not used.
    bool hpReduce(int amount, HurtType kind);
    // The hit less the defence, but at least a fifth of it; critical when the flag is 1 and the
    // draw falls below the chance.
    bool hurt(float damage, int critFlag, int critChance, float critFactor);

    // A chariot skill's ghost: the hit lands 0.93 s after the call.
    void setEGui(int amount);
    // Holds the throws for `seconds`; ignored during the entry or while frozen.
    void setBingShuang(int seconds, float);
    // Holds the throws for `seconds` and takes `factor` of the max hit points each second, the
    // first at once; ignored during the entry or while a storm runs.
    void setKuangFeng(int seconds, float factor);
    // Defence × 1.5 for `seconds`, with its badge.
    void defenseUp(int seconds, int value);
    // Badges of a crit rise `a` and an attack rise `b` for `seconds`; changes no value.
    void KuangNu(int seconds, int a, int b);
    // A countdown bar over the catapult, from full to empty in `seconds`; it stays, empty.
    void addLoadingBar(int seconds);

    void beBingShuang(bool frozen);
    // Red while a chariot skill aims at it.
    void beChoose(bool chosen);
    // Set when a Dravik hits the catapult, cleared 0.2 s later.
    void setDravik(bool hit);
    bool getDravik() const { return dravik_; }
    // Pause and resume its animation.
    void skillStop();
    void skillResume();

    // Where stones start.
    engine::Vec2 getPDPosition() const;
    engine::Rect getRect() const;

    bool getMove() const { return moving_; }
    bool getDead() const { return dead_; }
    int getHP() const { return hp_; }
    int getMaxHP() const { return maxHp_; }
    int getAttack() const { return attack_; }
    int getDefense() const { return defense_; }
    bool getBingShuang() const { return frozen_; }

  private:
    void initData();
    void startThrowing();
    void playDieEffect();
    void holdThrows();
    void releaseThrows();

    bool dead_ = false;
    bool dravik_ = false;
    engine::VariantMap data_;
    bool moving_ = true;
    bool storm_ = false;
    bool frozen_ = false;
    int hp_ = 0;
    int maxHp_ = 0;
    int attack_ = 0;
    int defense_ = 0;
    int attackPercent_ = 0;
    int defensePercent_ = 0;
    int bloodPercent_ = 0;
    float interval_ = 0.0f;
    engine::Node* body_ = nullptr;
    engine::Timeline* timeline_ = nullptr;
    // The empty child that carries the throwing loop, so pausing it holds the throws.
    engine::Node* thrower_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    int barStep_ = 0;
};
