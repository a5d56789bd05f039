#pragma once

#include <string>

#include "battle/BattleTips.h"
#include "battle/StackedStat.h"
#include "battle/TipsStack.h"
#include "core/Event.h"
#include "engine/base/Rect.h"
#include "engine/base/Variant.h"
#include "engine/scene/Layer.h"

namespace engine {
class LoadingBar;
class Timeline;
}  // namespace engine

// What the player's chariot (General) and the enemy chariots (Boss) share: the chariot picture
// with its weapon and timeline, the shooting pose, the hit box and launch point, the flags that
// space out contact fire and Dravik hits, the badges and the hit visuals.
//
// Every chariot layout has one shape: the weapon WEAPON_NODE (its position is the launch point),
// the carried general's portrait PHOTO_NODE (a sprite), and a timeline with the frame ranges
// below. The unit stands in the battlefield at scale 0.5 with its anchor at (0, 0); its
// positions are battlefield coordinates.
class ChariotUnit : public engine::Layer, public custom::Event {
  public:
    static const char* const WEAPON_NODE;
    static const char* const PHOTO_NODE;
    static constexpr int SHOOT_FIRST = 0;
    static constexpr int SHOOT_LAST = 3;
    static constexpr int WALK_FIRST = 55;
    static constexpr int WALK_LAST = 85;
    static constexpr int DIE_FIRST = 135;
    static constexpr int DIE_LAST = 185;

    // The layout of chariot `cid` at `quality`: chariot 1 "baizhanche.csb" … "chengzhanche.csb",
    // chariots 2 to 6 "zhuque" … "guitou" and the quality; empty for another id, or for chariot
    // 1 outside qualities 1 to 5.
    static std::string pictureName(int cid, int quality);
    // Degrees added to the aim: the weapon of chariot 1 at quality 1 is drawn raised by 33.3.
    static float weaponAngleOffset(int cid, int quality);

    // Walking frames in a loop, unless dead.
    void walk(float);
    // The launch point: the weapon's position (chariot 6: 30 lower), in the battlefield.
    engine::Vec2 getPDPosition() const;
    // The hit box around the unit's position.
    engine::Rect getRect() const;

    // The last aiming angle in degrees (not the node's rotation, which stays 0).
    float getRotation() const { return rotation_; }
    int getCID() const { return cid_; }
    int getQuality() const { return quality_; }
    bool getDead() const { return dead_; }
    int getBaoJiLv() const { return baoJiLv_.value(); }
    float getBaoJiDamage() const { return baoJiDamage_; }
    std::string getChariotStr() const { return picture_; }
    // {"baojilv", "baojidamage"}, handed to the unit's shots.
    engine::VariantMap getSoldierData() const;

    // Set now, cleared 0.2 s later: the battle spaces contact fire by it.
    void setDt();
    bool getDt() const { return dt_; }
    // Stored now and cleared 0.2 s later: a Dravik hits the unit at most once per 0.2 s.
    void setDravik(bool hit);
    bool getDravik() const { return dravik_; }

    // Places a new badge over the chariot and keeps it.
    void setTipsPos(BattleTips* tip);

  protected:
    // Loads the picture of (cid, quality) at scale 0.85, mirrored when `facingLeft`, showing
    // `photo` as the carried general, and starts walking.
    void buildChariot(int cid, int quality, const std::string& photo, bool facingLeft);
    // The shadow "yingzi.png", horizontally scaled by `scaleX`.
    void addShadow(float scaleX, const engine::Vec2& position);
    // The child "blood" of `file`, added at `position`.
    void addHitPointBar(const std::string& file, const engine::Vec2& position);
    void showHitPoints(int hp, int maxHP);
    // Plays the shot, turns the weapon towards `target` and walks on 0.05 s later. The angle is
    // taken against the way the chariot faces.
    void aim(const engine::Vec2& target, const engine::Vec2& offset, bool facingLeft);
    // The floating damage number and the hit flash ("generaldead.csb" at `flashScale`).
    void showHit(int damage, float flashScale);
    // A mark ("baoji.png", "shanbi.png") rising from over the chariot.
    void showMark(const std::string& picture);
    // The explosion and the dying frames.
    void explode();
    // Replaces the looping effect named `name` by a new one from `file`.
    void addEffect(const std::string& name, const std::string& file, float scale,
                   const engine::Vec2& position);
    // A badge of `kind` over the chariot in place of the one tagged `tag`.
    void addTips(TipsName kind, int seconds, int number, int tag);
    // Invincible for `seconds` with its effect at `effectPosition`; a new cast replaces the
    // pending end and the badge of an earlier one.
    void wuDi(int seconds, const engine::Vec2& effectPosition);

    engine::Node* chariot_ = nullptr;
    engine::Timeline* timeline_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    std::string picture_;
    float rotation_ = 0;
    float weaponOffset_ = 0;
    int cid_ = 0;
    int quality_ = 0;
    bool dead_ = false;
    bool invincible_ = false;
    StackedStat baoJiLv_;
    float baoJiDamage_ = 0;
    TipsStack tips_;

  private:
    bool dt_ = false;
    bool dravik_ = false;
};
