// The battle's main road: soldiers are created as often as groups arrive (a group of N kinds
// brings N × N soldiers), so one creation must stay far below a frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "PackagedDatabase.h"
#include "battle/Soldier.h"
#include "battle/SoldierBook.h"
#include "core/SearchPaths.h"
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
        SoldierBook::startBattle();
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

}  // namespace

BENCHMARK_MAIN();
