// The battle's main road: soldiers are created as often as groups arrive (a group of N kinds
// brings N × N soldiers), so one creation must stay far below a frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "PackagedDatabase.h"
#include "battle/Battle.h"
#include "battle/BattleBook.h"
#include "battle/Boss.h"
#include "battle/Soldier.h"
#include "core/SearchPaths.h"
#include "data/General.h"
#include "data/Level.h"
#include "data/Lineup.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

// The packaged database and a running scene at the game's 1707 × 960 with a battlefield.
class Field {
  public:
    Field() {
        engine::Director::reset();
        engine::Director* director = engine::Director::getInstance();
        director->setFrameSize(1280, 720);
        director->setDesignResolutionSize(1280, 960);
        addSearchPaths();
        scene = engine::Scene::create();
        director->runWithScene(scene);
        battlefield = engine::Node::create();
        scene->addChild(battlefield);
        BattleBook::startBattle();
    }
    ~Field() {
        engine::Director::reset();
        engine::LayoutLoader::purgeCache();
    }

    PackagedDatabase database;
    engine::Scene* scene = nullptr;
    engine::Node* battlefield = nullptr;
};

// One player soldier created, given the battle's lists and added to the battlefield.
void BM_SoldierCreate(benchmark::State& state) {
    Field field;
    auto enemies = std::make_shared<SoldierList>();
    auto players = std::make_shared<SoldierList>();
    auto bosses = std::make_shared<BossList>();
    const engine::VariantMap leader = {{"blood", 1000}, {"attack", 100}, {"defense", 100}};
    int made = 0;
    for (auto _ : state) {
        Soldier* soldier = Soldier::create(leader, made % 9 + 1, made % 4, false, false, false);
        soldier->setData(nullptr, bosses, enemies, players);
        soldier->setPosition(200, 236);
        field.battlefield->addChild(soldier);
        ++made;
        if (made % 256 == 0) {
            state.PauseTiming();
            field.battlefield->removeAllChildren();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_SoldierCreate)->Unit(benchmark::kMicrosecond);

// A full line-up of five generals, on stage 4-1 (three enemy generals).
void lineUpFive() {
    data::General* generals = data::General::getInstance();
    const char* slots[] = {"maingeneralid", "assistant1generalid", "assistant2generalid",
                           "assistant3generalid", "assistant4generalid"};
    for (int k = 0; k < 5; ++k) {
        data::Lineup::getInstance()->setLineup(slots[k], generals->UserGeneralPlus(k + 1, 1));
    }
    data::Level::getInstance()->startBattle(401, 0);
}

// The battle scene built and shown for one frame, as the stage selection opens it.
void BM_BattleSceneCreate(benchmark::State& state) {
    Field field;
    lineUpFive();
    engine::Director* director = engine::Director::getInstance();
    director->replaceScene(Battle::createScene());  // pictures and layouts cached
    director->mainLoop(1.0f / 60);
    for (auto _ : state) {
        director->replaceScene(Battle::createScene());
        director->mainLoop(1.0f / 60);
    }
}
BENCHMARK(BM_BattleSceneCreate)->Unit(benchmark::kMillisecond);

// One frame of the battle: `range(0)` soldiers, half on each side, fighting on the four lanes
// (too strong to fall), three enemy chariots, and for each side two Draviks, eight arrow towers
// and a caltrop row (the enemy's side has none); the controller's update with its skill passes
// and every unit's actions.
void BM_BattleFrame(benchmark::State& state) {
    Field field;
    lineUpFive();
    engine::Director* director = engine::Director::getInstance();
    Battle* battle = Battle::create();
    field.scene->addChild(battle);
    for (int number = 1; number <= 3; ++number) {
        battle->addBoss(number);
    }
    const int perSide = static_cast<int>(state.range(0)) / 2;
    battle->addHelper(perSide, 1, 2);
    battle->addEnemyHelper(perSide, 2, 1);
    const float width = director->getVisibleSize().width;
    for (int side = 0; side < 2; ++side) {
        const SoldierList& list =
            side == 0 ? battle->getPlayerSoldiers() : battle->getEnemySoldiers();
        for (size_t i = 0; i < list.size(); ++i) {
            Soldier* soldier = list[i];
            // Spread over the middle of the field, the sides facing each other.
            const float x = width * 0.3f + static_cast<float>(i % 50) * width * 0.008f;
            soldier->setPositionX(side == 0 ? x : width - x);
            soldier->wuDi(1000000);
        }
    }
    const float height = director->getVisibleSize().height;
    constexpr float FOR_GOOD = 1e9f;
    for (int side = 0; side < 2; ++side) {
        const bool enemy = side == 1;
        for (int k = 0; k < 2; ++k) {
            battle->addDravik(enemy, engine::Vec2(width * 0.5f, height * 0.5f), FOR_GOOD);
        }
        for (int t = 0; t < 8; ++t) {
            const float x = enemy ? width * 0.7f + 25 * t : width * 0.3f - 25 * t;
            battle->addTower(enemy, engine::Vec2(x, battle->walkingHeight(t % 4) - 30), FOR_GOOD);
        }
    }
    battle->addCaltropRow(width * 0.5f, 1, FOR_GOOD);
    battle->scheduleUpdate();
    for (int frame = 0; frame < 120; ++frame) {
        director->mainLoop(1.0f / 60);  // into the fight
    }
    for (auto _ : state) {
        director->mainLoop(1.0f / 60);
    }
}
BENCHMARK(BM_BattleFrame)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
