#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "battle/Soldier.h"
#include "core/Event.h"
#include "core/SceneTools.h"
#include "engine/base/Size.h"
#include "engine/base/Variant.h"
#include "engine/base/Vec2.h"
#include "engine/ui/Widget.h"

class Boss;
class Bullet;
class Caller;
class DiCiRow;
class Dravik;
class General;
class HuBen;
class JianTa;
class LiBa;

namespace engine {
class Scene;
}  // namespace engine

// The battle's backdrop: one picture per chapter, laid out for 1280 × 720 and scaled to the
// visible height, centred. It never moves.
class Background : public engine::Layer {
  public:
    // "1.csb" for stages up to 199 … "5.csb" for the rest, stages above 599 too.
    static const char* layoutOf(int stageId);
    static Background* create(int stageId);
    bool init() override;

  private:
    int stageId_ = 0;
};

// The battle scene's layer and the controller of one battle: it builds the battlefield for the
// stage data::Level made current, places the player's chariot and, from "GAME_START", pays for
// and spawns the enemy's groups, large soldiers and chariots, places the player's soldiers where
// a lane is tapped, and runs the frame: arrivals, projectile hits, drawing order, the removal of
// the dead, contact fire, and where every soldier walks and whom it attacks.
//
// The battle is won 1 s after the last enemy chariot spawned so far falls ("GAME_RESULT" with 1)
// and lost when the player's chariot falls (it sends "GAME_RESULT" itself); the first result
// decides. Its timers are actions on the layer and the units' actions on the units, so the pause
// holds them all; it remembers what it paused and resumes only that, so what an effect holds
// (a frozen catapult, a silenced button) stays held.
//
// Every list holds a reference to its entries (battle/UnitList.h).
class Battle : public SceneTools, public custom::Event {
  public:
    static constexpr float MAP_WIDTH = 2560.0f;
    static constexpr int BASE_X = 200;
    // Enemy chariots carry this as their user data, so the drawing order knows them.
    static constexpr int BOSS_MARK = 84;
    static constexpr float WIN_DELAY_SECONDS = 1.0f;
    static constexpr float FOLD_RECOVERY_SECONDS = 300.0f;
    static constexpr float GROUP_CHECK_SECONDS = 0.5f;
    static constexpr float SOLDIER_SPACING_SECONDS = 0.7f;
    static constexpr float ARRIVAL_FLASH_SECONDS = 0.8333333f;
    static constexpr float TAP_DISTANCE = 5.0f;

    static engine::Scene* createScene();
    static Battle* create();
    ~Battle() override;

    bool init() override;
    void update(float dt) override;

    // --- life cycle
    void gamePauses();
    void gameGoons();
    void gameStart();
    bool getPaused() const { return paused_; }

    // --- geometry
    int getLaneBase() const { return laneBase_; }
    int getLaneHeight() const { return laneHeight_; }
    // The height units of `lane` walk at.
    float walkingHeight(int lane) const;
    // The entry point of enemy chariot `number`.
    engine::Vec2 bossEntry(int number) const;
    // The lane of a placing point; a point on an inner boundary takes the upper lane.
    int laneOf(float y) const;

    // --- spawning
    void addSoldier(int sid, int count, bool large);
    void addGroup(const engine::VariantVector& group);
    void addBoss(int number);
    void addBing(const engine::VariantMap& payload);
    void addHelper(int count, int sid, int slot);
    void addEnemyHelper(int count, int sid, int general);
    // A random lane, never the previous draw's.
    int getDao();
    int getEnemyProvisions() const { return enemyProvisions_; }
    int getChariotCounter() const { return chariotCounter_; }
    bool isDecided() const { return decided_; }

    // --- the frame's parts
    void sortBattleLayer();
    void removeObj();
    void generalBullet();
    void bossBullet();
    void generalShoot(const engine::Vec2& target);
    void bossShoot(Boss* chariot, const engine::Vec2& target);
    void bulletBoom(Bullet* bullet);

    // --- target queries
    // At most n enemy soldiers, nearest to the player's chariot first; the list itself is
    // reordered. Frozen, bound and slowed soldiers are skipped.
    std::vector<Soldier*> getNearSoldier(int n);
    std::vector<Soldier*> getFarSoldier(int n);
    // At most n player soldiers, farthest from the player's chariot first (the front line).
    std::vector<Soldier*> getNearHelper(int n);
    // The soldier of `side` (0 enemy, 1 player) nearest to the point; null when none.
    Soldier* getNearSoldier(const engine::Vec2& point, int side) const;
    // The soldier of `side` nearest to `soldier` in its lane; null when none.
    Soldier* getNearSoldier(const Soldier* soldier, int side) const;
    // The enemy chariot nearest to the point (the earliest of equals); null when none.
    Boss* getNearBoss(const engine::Vec2& point) const;

    // --- read-only views of the lists
    General* getGeneral() const { return general_; }
    engine::Node* getBattlefield() const { return battlefield_; }
    const SoldierList& getEnemySoldiers() const { return *enemySoldiers_; }
    const SoldierList& getPlayerSoldiers() const { return *playerSoldiers_; }
    const SoldierList& getArrivingSoldiers() const { return arriving_; }
    const BossList& getBosses() const { return *bosses_; }
    const std::vector<Bullet*>& getPlayerChariotShots() const { return playerChariotShots_; }
    const std::vector<Bullet*>& getEnemyChariotShots() const { return enemyChariotShots_; }
    const std::vector<Bullet*>& getPlayerSoldierShots() const { return playerSoldierShots_; }
    const std::vector<Bullet*>& getEnemyShots() const { return enemyShots_; }
    const std::vector<Bullet*>& getFlameBullets() const { return flameBullets_; }
    const std::vector<Caller*>& getCatapults() const { return catapults_; }
    const std::vector<LiBa*>& getEnemyStopFences() const { return enemyStopFences_; }
    const std::vector<LiBa*>& getPlayerStopFences() const { return playerStopFences_; }

    // --- what the skills put on the field; each list keeps its own
    void addFlameBullet(Bullet* bullet);
    void addCatapult(Caller* catapult);
    // A fence of the player's side stops enemies; an enemy fence stops the player.
    void addFence(LiBa* fence, bool stopsEnemies);
    void addTiger(HuBen* tiger);

    // --- skills (battle/BattleSkills.cpp, battle/ChariotSkills.cpp)
    static constexpr float BANNER_SECONDS = 1.2f;
    static constexpr float GENERAL_SKILL_DELAY = 1.0f;
    static constexpr float BOSS_PICK_DISTANCE = 200.0f;
    // The radius a chariot skill of `quality` strikes within.
    static float aimingRadius(int quality);
    // Shakes the scene layer for 0.65 s; a shake asked for meanwhile does nothing.
    void shockScreen();
    bool getShaking() const { return shaking_; }
    // The player's skill objects and arrows, each frame.
    void generalSkill();
    // The enemy's, each frame.
    void bossSkill();
    void playChariotSkillEffect(int id);
    void playGeneralSkillEffect(int id, int slot);
    void playEnemySkillEffect(int sid, int gid);
    // The aiming layer's touches.
    void touchEvent(engine::Ref* sender, engine::Widget::TouchEventType type);
    void countDown(float);
    void skill_NUYU();
    void skill_TIANHUO();
    void skill_BINGSHUANG();
    void skill_LEIDIAN();
    void skill_KUANGFENG();
    void skill_EGUI();
    int getAimingSkill() const { return aimingSkill_; }
    float getAimingRadius() const { return aimingRadius_; }
    engine::Vec2 getAimPoint() const { return aimPoint_; }
    Boss* getChosenBoss() const { return chosenBoss_; }
    const std::vector<Dravik*>& getPlayerDraviks() const { return playerDraviks_; }
    const std::vector<Dravik*>& getEnemyDraviks() const { return enemyDraviks_; }
    const std::vector<JianTa*>& getPlayerTowers() const { return playerTowers_; }
    const std::vector<JianTa*>& getEnemyTowers() const { return enemyTowers_; }
    const std::vector<DiCiRow*>& getCaltropRows() const { return caltropRows_; }
    const std::vector<HuBen*>& getTigers() const { return tigers_; }
    const std::vector<Bullet*>& getPlayerTowerArrows() const { return playerTowerArrows_; }
    int getPlayerDravikDamage() const { return playerDravikDamage_; }
    int getEnemyDravikDamage() const { return enemyDravikDamage_; }
    int getCaltropDamage() const { return caltropDamage_; }
    // A player or enemy Dravik on the battlefield at `at`, with its four followers, for
    // `seconds`.
    Dravik* addDravik(bool enemy, const engine::Vec2& at, float seconds);
    // An arrow tower of the player's side or the enemy's for `seconds`.
    JianTa* addTower(bool enemy, const engine::Vec2& at, float seconds);
    // A row of caltrops at `x` for `seconds`.
    DiCiRow* addCaltropRow(float x, int quality, float seconds);

  private:
    struct GeneralSkillUse;
    struct EnemySkillCast;
    void initChariotSkillListener();
    void initGeneralSkillListener();
    void initEnemySkillListener();
    void onUseChariotSkill(const engine::VariantMap& payload);
    void startSkillAiming(int quality, int id);
    // Ends the aiming mode: slow motion, countdown, touch layer and highlights.
    void closeAiming();
    // Draviks step at a tenth while a chariot skill is aimed.
    void slowDraviks(bool slow);
    void chooseTarget();
    void unhighlightAll();
    void fireAimingSkill();
    // Strikes `strikeDelay` after firing (the sound with it, none when negative) and shakes the
    // screen `shakeDelay` after it; the chosen boss and the area are those of the moment.
    void fireChariotSkill(int id, float strikeDelay, float shakeDelay, int strikeSound);
    void chariotStrike(int id, Boss* boss, const engine::Vec2& centre, float radius);
    void chariotEffects(int id, Boss* boss, const engine::Vec2& centre, float radius);
    void onUseGeneralSkill(const engine::VariantMap& payload);
    void runGeneralSkill(const GeneralSkillUse& use);
    void flameTick(int damage);
    void onEnemySkill(const engine::VariantMap& payload);
    void runEnemySkill(const EnemySkillCast& cast);
    // A banner of "skilleffect.csb" (tag 100, z 6) with its portraits and name picture; after
    // 1.2 s `close` runs and it is removed.
    engine::Node* showBanner(const std::string& portrait, const std::string& name,
                             bool chariotPortraits, std::function<void()> close);
    // A tag-100 node on the scene layer that runs `then` after `seconds` and removes itself;
    // the decision of the battle stops and removes those still waiting.
    void runOnCarrier(float seconds, std::function<void()> then);
    void restoreTimeScale();
    // Lane centres in the order skill towers fill them.
    std::vector<int> towerLaneOrder() const;
    void dropSkillObjects();
    void onSkillsDecided();

    void initEnemyProvisions();
    void addEnemyProvisions();
    void spawnNextGroup();
    void spawnEnemySoldier(int sid, int lane, bool large, const engine::VariantMap& data);
    void placeSoldier(Soldier* soldier, const engine::Vec2& at);
    void arrivalFlash(const engine::Vec2& at);
    engine::VariantMap lastEnemyGeneral() const;
    void onDeleteBoss();
    void onGameResult();
    void onJiaBingStart();
    void onJiaBingCancel();
    void jiabingEvent(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onSpeedUp(int mode);
    void callerShoot(Caller* catapult);
    void jiantaShoot(JianTa* tower, bool enemy);
    void soldierShoot(Soldier* shooter, bool enemy);
    // Chariot shots and arrows that meet a live fence hurt it and end.
    void hitFences(const std::vector<LiBa*>& fences, std::vector<Bullet*>& chariotShots,
                   std::initializer_list<std::vector<Bullet*>*> arrowLists);
    void updateEnemySoldiers(float dt);
    void updatePlayerSoldiers(float dt);
    // Pauses the running nodes of the tree (not those tagged 100) and remembers them.
    void pauseRunning(engine::Node* node);
    // A node the battlefield took while paused.
    void joinedBattlefield(engine::Node* node);
    std::vector<Soldier*> collectByDistance(SoldierList& list, int n, bool nearest, bool skipHeld);

    engine::Size visible_;
    int laneBase_ = 200;
    int laneHeight_ = 95;
    int enemyDivisor_ = 0;
    bool groupCheckArmed_ = true;
    int nextGroup_ = 0;
    int enemyProvisions_ = 0;
    engine::Vec2 placingStart_;
    engine::Vec2 battlefieldOffset_;
    bool speedUp_ = false;
    int playerTowerDamage_ = 0;
    int enemyTowerDamage_ = 0;
    int playerDravikDamage_ = 0;
    int enemyDravikDamage_ = 0;
    int caltropDamage_ = 0;
    float skillParams_[4] = {0, 0, 0, 0};
    int aimingSkill_ = 0;
    float aimingRadius_ = 0;
    engine::Vec2 aimPoint_;
    Boss* chosenBoss_ = nullptr;
    int countdownValue_ = 5;
    bool shaking_ = false;
    std::vector<Dravik*> playerDraviks_;
    std::vector<Dravik*> enemyDraviks_;
    std::vector<JianTa*> playerTowers_;
    std::vector<JianTa*> enemyTowers_;
    std::vector<DiCiRow*> caltropRows_;
    // Skill carriers still waiting and banners still showing (retained).
    std::vector<engine::Node*> carriers_;
    std::vector<engine::Node*> banners_;
    engine::Node* battlefield_ = nullptr;
    General* general_ = nullptr;
    std::vector<HuBen*> tigers_;
    std::vector<Caller*> catapults_;
    std::vector<Bullet*> enemyChariotShots_;
    std::vector<Bullet*> playerChariotShots_;
    std::vector<Bullet*> playerTowerArrows_;
    std::vector<Bullet*> playerSoldierShots_;
    std::vector<Bullet*> enemyShots_;
    SoldierList arriving_;
    std::shared_ptr<SoldierList> enemySoldiers_;
    std::shared_ptr<SoldierList> playerSoldiers_;
    std::shared_ptr<BossList> bosses_;
    std::vector<Bullet*> flameBullets_;
    bool paused_ = false;
    std::vector<LiBa*> enemyStopFences_;
    std::vector<LiBa*> playerStopFences_;
    bool placing_ = false;
    int lastLane_ = -1;
    int chariotCounter_ = 1;
    bool decided_ = false;
    engine::VariantVector groups_;
    // What the pause holds, to resume exactly that: the layer itself and its nodes (retained).
    bool pausedSelf_ = false;
    std::vector<engine::Node*> pausedNodes_;
};
