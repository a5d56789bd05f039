#pragma once

#include <initializer_list>
#include <memory>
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

  private:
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
