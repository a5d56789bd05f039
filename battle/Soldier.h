#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "battle/BattleTips.h"
#include "battle/HurtType.h"
#include "battle/StackedStat.h"
#include "battle/TipsStack.h"
#include "core/Event.h"
#include "engine/base/Rect.h"
#include "engine/base/Variant.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"

class Boss;
class Bullet;
class Caller;
class General;
class LiBa;
class Soldier;

namespace engine {
class LoadingBar;
class Sprite;
class Timeline;
}  // namespace engine

// The battle's lists that every soldier reads: the other side's soldiers and chariots. The battle
// creates them and hands them to each soldier, which keeps them as long as it lives.
using SoldierList = std::vector<Soldier*>;
using BossList = std::vector<Boss*>;

// One foot soldier or large unit on a lane: sent by the player, summoned as the player's helper,
// or the enemy's. The battle decides every frame where it walks and whom it attacks; the soldier
// owns its stats, its animation states, the timing and damage of its attacks (single, spread and
// area hits, and shots the battle turns into bullets), its reaction to hits, its death and its
// reward, its range marker and its mini-map reports, and the timed effects skills put on it.
//
// Timed effects change stats through modifiers over the base values, so overlapping casts end in
// any order and leave the base; a flag holds while any cast of its effect runs.
//
// Positions and boxes are battlefield coordinates: the soldier is a child of the battlefield.
class Soldier : public engine::Layer, public custom::Event {
  public:
    // Attack kinds, the battle's target kinds.
    enum TargetType { CHARIOT = 0, SOLDIER = 1, BOSS = 2, FENCE = 3, CATAPULT = 4 };

    static constexpr float REMOVE_SECONDS = 0.7f;
    static constexpr float SHOT_DELAY_SECONDS = 0.33f;
    static constexpr float FIRING_SECONDS = 0.5833333f;
    static constexpr float HURT_POSE_SECONDS = 0.5f;
    static constexpr int STILL_FRAME = 85;
    static constexpr float MAX_VERTICAL_SPEED = 50;
    // Horizontal distance within which moveToEnemy holds still.
    static constexpr int ENEMY_HOLD_DISTANCE = 5;
    // The combination skills player-side soldiers read.
    static constexpr int COE_LARGE_ATTACK_RATE = 111900;
    static constexpr int COE_CRIT_RATE = 111600;
    static constexpr int COE_CRIT_DAMAGE = 111700;
    static constexpr int COE_ATTACK = 112000;
    static constexpr int COE_NUJI = 110300;

    // `data` holds the multipliers "blood" (or "hp" when "blood" is 0 or absent), "attack" and
    // "defense"; a missing one reads 0. `last` is not read. Null when "blood.csb" lacks its bar
    // "blood".
    static Soldier* create(const engine::VariantMap& data, int id, int lane, bool enemy, bool large,
                           bool helper, bool last = false);
    ~Soldier() override;

    bool init() override;
    // Off the battlefield the soldier lets its target go: two soldiers fighting each other hold
    // each other.
    void onExit() override;
    void initData();
    // The enemy skills reach soldiers through the battle, not by listening.
    void initEnemySkillListener() {}
    void setData(General* chariot, std::shared_ptr<BossList> bosses,
                 std::shared_ptr<SoldierList> enemySoldiers,
                 std::shared_ptr<SoldierList> playerSoldiers);

    // --- movement (the battle calls these each frame)
    void moveToPosition(const engine::Vec2& target, float dt);
    // As moveToPosition, in the run stage, holding still horizontally within 5 points.
    void moveToEnemy(const engine::Vec2& target, float dt);
    // The waiting pose: frame 85 for ids 1 to 3, else frame 0.
    void playStopEffect();
    // Turns the picture: left faces left. Only the picture turns; the boxes stay.
    void setFlipX(bool left);

    // --- attack
    void attack(engine::Node* target, int type);
    void stopAttack();
    // Stops attacking a target that has died.
    void update();

    // --- hits. Both return 1 when this damage killed the soldier, else 0. `critFlag` is not read.
    int hurt(float attack, int critFlag, HurtType type, int critChance, float critDamage,
             int attackerType);
    int hpReduce(int damage, HurtType type);

    // --- timed effects
    void setEGui(int damage);
    void setBingShuang(int seconds, float fraction);
    void BingDaoShi();
    void setSheShui(int seconds, float factor);
    void setLiJian(int seconds);
    void setTianYi(int seconds);
    void setNuJi(int seconds, float bonus);
    void kuangNu(int critPercent, int attackPercent, int seconds);
    void setBingDong(int percent, int seconds);
    void defenseUp(int seconds, int percent);
    void halfHurt(int seconds, int percent);
    void manLi(int seconds, int attackPercent, int hpPercent);
    void wuDi(int seconds);

    void addLoadingBar(int seconds);
    void beBingShuang(bool frozen);
    void beChoose(bool chosen);
    void skillStop();
    void skillResume();

    // --- queries
    Bullet* getBullet() const { return bullet_; }
    void setBullet(Bullet* bullet) { bullet_ = bullet; }
    bool getDead() const { return dead_; }
    bool getLarge() const { return large_; }
    bool getEnemy() const { return enemy_; }
    bool getHelper() const { return helper_; }
    int getID() const { return id_; }
    int getHP() const { return hp_; }
    int getMaxHP() const { return maxHP_; }
    float getAttack() const { return static_cast<float>(attack_.value()); }
    int getDefense() const { return defense_.value(); }
    float getSpeed() const { return speed_.value(); }
    float getAttackRate() const { return attackRate_.value(); }
    float getCritRate() const { return critRate_.value(); }
    int getRange() const { return range_; }
    int getAttackDistance() const { return attackDistance_; }
    bool getAttackStage() const { return attackStage_; }
    bool getRunStage() const { return runStage_; }
    bool getHurt() const { return hurt_; }
    bool getTianYi() const { return tianYi_; }
    bool getSheShui() const { return sheShui_ > 0; }
    bool getBingShuang() const { return frozen_; }
    bool getInvincible() const { return invincible_ > 0; }
    bool getNuJi() const { return nuJi_; }
    bool getFiring() const { return firing_; }
    int getDao() const { return lane_; }
    int getFood() const { return food_; }
    int getTargetType() const { return targetType_; }
    bool getChange() const { return change_; }
    // True, and sets the change flag, when the target is the player's chariot.
    bool getDuiXiang();
    int getBaoJiLv() const { return static_cast<int>(critRate_.value() * 100); }
    // A critical factor drawn between the bounds; the lower bound when they are equal.
    float getBaoJiDamage() const;
    engine::Rect getRect() const;
    engine::Vec2 getFootPos() const;
    engine::Vec2 getEnemyPos() const;
    engine::VariantMap getSoldierData() const;
    void setDravik(bool hit);
    bool getDravik() const { return dravik_; }
    void setTipsPos(BattleTips* tip);
    const TipsStack& getTips() const { return tips_; }
    engine::Node* getPicture() const { return picture_; }

  private:
    void attackTick();
    // The hit of the current attack, `hurtDelay` after its tick.
    void strike();
    void spreadHit();
    void areaHit(bool freezes);
    // Hurts `other` as one soldier hits another.
    int hitSoldier(Soldier* other);
    bool targetAlive() const;
    void clearTargets();
    void setTarget(engine::Node* target);
    void playHurtPose();
    void die();
    void showRange();
    void playWalk();
    void showHitPoints();
    SoldierList* opponents() const;
    // A badge over the soldier, placed in the lowest free slot.
    BattleTips* addBadge(TipsName kind, int seconds, int number, int tag);

    Bullet* bullet_ = nullptr;
    bool firing_ = false;
    int food_ = 0;
    int range_ = 0;
    int soldierType_ = 0;
    // halfHurt: the reduction of each running cast, latest last.
    std::vector<std::pair<int, int>> reductions_;
    int nextReduction_ = 1;
    bool change_ = false;
    engine::Vec2 footOffset_;
    bool dravik_ = false;
    int invincible_ = 0;
    bool kuangNu_ = false;
    bool walking_ = true;
    bool facingLeft_ = false;
    // At most one is set while attacking; each is retained while set.
    engine::Node* target_ = nullptr;
    bool helper_ = false;
    bool enemy_ = false;
    bool large_ = false;
    bool dead_ = false;
    bool nuJi_ = false;
    bool bingDaoShi_ = false;
    bool bingDong_ = false;
    int id_ = 0;
    int lane_ = 0;
    engine::Node* picture_ = nullptr;
    engine::Timeline* timeline_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    engine::Sprite* rangeMarker_ = nullptr;
    // The magnitude of the picture's horizontal scale; turning changes only its sign.
    float pictureScaleX_ = 1;
    int hp_ = 0;
    int maxHP_ = 0;
    StackedStat attack_;
    StackedStat defense_;
    float moveTime_ = 0;
    int attackDistance_ = 0;
    Stacked<float> attackRate_;
    float hurtDelay_ = 0;
    Stacked<float> critRate_;
    int critMin_ = 0;
    int critMax_ = 0;
    Stacked<float> speed_;
    bool attackStage_ = false;
    bool runStage_ = false;
    bool tianYi_ = false;
    // Running slows (setSheShui casts and the freezing slow).
    int sheShui_ = 0;
    bool frozen_ = false;
    bool hurt_ = false;
    int targetType_ = 0;
    engine::VariantMap data_;
    TipsStack tips_;
    General* chariot_ = nullptr;
    std::shared_ptr<BossList> bosses_;
    std::shared_ptr<SoldierList> enemySoldiers_;
    std::shared_ptr<SoldierList> playerSoldiers_;
    // The freezing slow's changes, taken off at its end.
    int slowSpeedChange_ = 0;
    int slowRateChange_ = 0;
};
