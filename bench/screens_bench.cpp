// Cost of building the game's screens over a warm database with their pictures cached, as a
// player meets them: the scene or sub-screen made, added and given its first frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/DBConnector.h"
#include "core/EventNames.h"
#include "core/SearchPaths.h"
#include "core/Table.h"
#include "data/Fragment.h"
#include "data/General.h"
#include "data/Goods.h"
#include "data/Level.h"
#include "data/Lineup.h"
#include "data/Lottery.h"
#include "data/PlayTables.h"
#include "data/Singleton.h"
#include "data/User.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "growth/GeneralBook.h"
#include "growth/GeneralCollect.h"
#include "growth/GeneralDevelop.h"
#include "growth/chariotDevelop.h"
#include "home/Level.h"
#include "home/Lineup.h"
#include "home/Main.h"
#include "shop/Chariot.h"
#include "shop/LotteryResults.h"
#include "shop/Mission.h"
#include "shop/Warehouse.h"

namespace {

// A database brought up to date from the packaged resources, the game's search paths and a
// director at the game's visible size.
class Game {
  public:
    Game() {
        char pattern[] = "/tmp/brimel-bench-XXXXXX";
        dir_ = mkdtemp(pattern);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setDefaultResourceRootPath(BRIMEL_RES_DIR);
        files->setWritablePath(dir_ + "/");
        addSearchPaths();
        data::usePlayTables();
        Table::getInstance()->upgradeAll(DBConnector::getInstance()->open());
        engine::Director::reset();
        engine::Director::getInstance()->setFrameSize(1280, 720);
        engine::Director::getInstance()->setDesignResolutionSize(1280, 960);
    }
    ~Game() {
        engine::Director::reset();
        engine::LayoutLoader::purgeCache();
        data::SingletonRegistry::destroyAll();
        DBConnector::destroyInstance();
        Table::destroyInstance();
        engine::FileUtils::destroyInstance();
        std::filesystem::remove_all(dir_);
    }

    // Runs `scene` for one frame; the next run replaces it.
    static void show(engine::Scene* scene) {
        engine::Director* director = engine::Director::getInstance();
        if (director->getRunningScene()) {
            director->replaceScene(scene);
        } else {
            director->runWithScene(scene);
        }
        director->mainLoop(1.0f / 60);
    }

  private:
    std::string dir_;
};

void BM_HomeSceneCreate(benchmark::State& state) {
    Game game;
    data::General* generals = data::General::getInstance();
    data::Lineup* lineup = data::Lineup::getInstance();
    const char* slots[] = {MAINGENERALID, ASSISTANT1GENERALID, ASSISTANT2GENERALID,
                           ASSISTANT3GENERALID, ASSISTANT4GENERALID};
    for (int k = 0; k < 5; ++k) {
        lineup->setLineup(slots[k], generals->UserGeneralPlus(k + 1, 1));
    }
    Game::show(Main::createScene(0));  // pictures and layouts cached
    for (auto _ : state) {
        Game::show(Main::createScene(0));
    }
}
BENCHMARK(BM_HomeSceneCreate)->Unit(benchmark::kMillisecond);

void BM_WarehouseCreate(benchmark::State& state) {
    Game game;
    for (int id = 1; id <= 6; ++id) {
        data::Goods::getInstance()->UserGoodsPlus(id, 5);
    }
    engine::Scene* scene = engine::Scene::create();
    Game::show(scene);
    auto open = [scene] {
        Warehouse* warehouse = Warehouse::create();
        scene->addChild(warehouse);
        engine::Director::getInstance()->mainLoop(1.0f / 60);
        warehouse->removeFromParent();
    };
    open();  // pictures and layouts cached
    for (auto _ : state) {
        open();
    }
}
BENCHMARK(BM_WarehouseCreate)->Unit(benchmark::kMillisecond);

void BM_MissionCreate(benchmark::State& state) {
    Game game;
    engine::Scene* scene = engine::Scene::create();
    Game::show(scene);
    auto open = [scene] {
        ::Mission* missions = ::Mission::create();
        scene->addChild(missions);
        engine::Director::getInstance()->mainLoop(1.0f / 60);
        missions->removeFromParent();
    };
    open();  // pictures and layouts cached
    for (auto _ : state) {
        open();
    }
}
BENCHMARK(BM_MissionCreate)->Unit(benchmark::kMillisecond);

// The shop's chariot tab: five cards, each with its model and a timeline running on it.
void BM_ShopChariotTabCreate(benchmark::State& state) {
    Game game;
    engine::Scene* scene = engine::Scene::create();
    Game::show(scene);
    auto open = [scene] {
        ::Chariot* tab = ::Chariot::create();
        scene->addChild(tab);
        engine::Director::getInstance()->mainLoop(1.0f / 60);
        tab->removeFromParent();
    };
    open();  // pictures and layouts cached
    for (auto _ : state) {
        open();
    }
}
BENCHMARK(BM_ShopChariotTabCreate)->Unit(benchmark::kMillisecond);

// A returning player in chapter 3: every card's row, general and photo looked up three times.
void BM_LevelSceneCreate(benchmark::State& state) {
    Game game;
    data::User::getInstance()->endNewHand();
    data::Level* levels = data::Level::getInstance();
    levels->setUserLevelProgess(0, 305);
    levels->setUserPreviusInfomation(0, 305);
    Game::show(Level::createScene());  // pictures and layouts cached
    for (auto _ : state) {
        Game::show(Level::createScene());
    }
}
BENCHMARK(BM_LevelSceneCreate)->Unit(benchmark::kMillisecond);

// The line-up over a running scene for a player past the guide with state.range(0) generals of
// forty kinds, the first five in the line-up: made, added, and its first frame with the list.
void BM_LineupCreate(benchmark::State& state) {
    Game game;
    data::General* generals = data::General::getInstance();
    data::Lineup* lineup = data::Lineup::getInstance();
    data::User* user = data::User::getInstance();
    for (auto mark : {data::User::firstlineup, data::User::issecondlineup, data::User::leftcao,
                      data::User::rightcao}) {
        user->setNewHandbyMark(mark, 0);
    }
    const char* slots[] = {MAINGENERALID, ASSISTANT1GENERALID, ASSISTANT2GENERALID,
                           ASSISTANT3GENERALID, ASSISTANT4GENERALID};
    for (int k = 1; k <= 4; ++k) {
        lineup->setUgStatus("ug" + std::to_string(k) + "_status", 1);
    }
    for (int n = 0; n < state.range(0); ++n) {
        const int id = generals->UserGeneralPlus(n % 40 + 1, n % 9 + 1);
        generals->setGeneralLevel(id, n % 60 + 1);
        if (n < 5) {
            lineup->setLineup(slots[n], id);
        }
    }
    engine::Scene* scene = engine::Scene::create();
    Game::show(scene);
    engine::Director* director = engine::Director::getInstance();
    auto once = [&] {
        Lineup* screen = Lineup::create();
        scene->addChild(screen);
        director->mainLoop(1.0f / 60);
        return screen;
    };
    once()->removeFromParent();  // pictures and layouts cached
    for (auto _ : state) {
        Lineup* screen = once();
        state.PauseTiming();
        screen->removeFromParent();
        director->mainLoop(1.0f / 60);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LineupCreate)->Arg(60)->Unit(benchmark::kMillisecond);

// The results of a ten-draw: ten cards cloned, their photos clipped, their soldier icons read.
void BM_LotteryResultsCreate(benchmark::State& state) {
    Game game;
    data::User::getInstance()->setNewHandbyMark(5, 0);
    data::User::getInstance()->setNewHandbyMark(11, 0);
    data::General::getInstance()->clearAllSoldierId();
    data::Lottery::getInstance()->beginLottery(10, true, false);
    engine::Scene* scene = engine::Scene::create();
    Game::show(scene);
    auto open = [scene] {
        LotteryResults* results = LotteryResults::create();
        scene->addChild(results);
        engine::Director::getInstance()->mainLoop(1.0f / 60);
        results->removeFromParent();
    };
    open();  // pictures and layouts cached
    for (auto _ : state) {
        open();
    }
}
BENCHMARK(BM_LotteryResultsCreate)->Unit(benchmark::kMillisecond);

// General development over range(0) generals of 40 gids, five of them in the line-up.
void BM_GeneralDevelopCreate(benchmark::State& state) {
    Game game;
    data::General* generals = data::General::getInstance();
    const char* slots[] = {MAINGENERALID, ASSISTANT1GENERALID, ASSISTANT2GENERALID,
                           ASSISTANT3GENERALID, ASSISTANT4GENERALID};
    for (int k = 0; k < state.range(0); ++k) {
        const int id = generals->UserGeneralPlus(k % 40 + 1, k % 9 + 1);
        generals->setGeneralLevel(id, k % 100 + 1);
        if (k < 5) {
            data::Lineup::getInstance()->setLineup(slots[k], id);
        }
    }
    auto build = [] {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(GeneralDevelop::create());
        Game::show(scene);
    };
    build();  // pictures and layouts cached
    for (auto _ : state) {
        build();
    }
}
BENCHMARK(BM_GeneralDevelopCreate)->Arg(60)->Unit(benchmark::kMillisecond);

// The combination-skill collection over the seeded skills for a player past its guide with
// range(0) generals of 40 gids: every row's members counted, their faces cut out.
void BM_GeneralCollectCreate(benchmark::State& state) {
    Game game;
    data::User::getInstance()->setNewHandbyMark(data::User::gamefirstcollect, 0);
    data::General* generals = data::General::getInstance();
    for (int k = 0; k < state.range(0); ++k) {
        generals->UserGeneralPlus(k % 40 + 1, k % 9 + 1);
    }
    auto build = [] {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(GeneralCollect::create());
        Game::show(scene);
    };
    build();  // pictures and layouts cached
    for (auto _ : state) {
        build();
    }
}
BENCHMARK(BM_GeneralCollectCreate)->Arg(60)->Unit(benchmark::kMillisecond);

// Chariot development: the six chariot layouts of the carousel and the panel, the guide off.
void BM_ChariotDevelopCreate(benchmark::State& state) {
    Game game;
    data::User::getInstance()->setNewHandbyMark(data::User::firstchariotdeveloper, 0);
    auto build = [] {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(chariotDevelop::create());
        Game::show(scene);
    };
    build();  // pictures and layouts cached
    for (auto _ : state) {
        build();
    }
}
BENCHMARK(BM_ChariotDevelopCreate)->Unit(benchmark::kMillisecond);

// The generals' catalogue with fragments of range(0) generals (every one the game has at 55).
void BM_GeneralBookCreate(benchmark::State& state) {
    Game game;
    for (int gid = 1; gid <= state.range(0); ++gid) {
        data::Fragment::getInstance()->insertFragment(gid, gid * 3);
    }
    auto build = [] {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(GeneralBook::create());
        Game::show(scene);
    };
    build();  // pictures and layouts cached
    for (auto _ : state) {
        build();
    }
}
BENCHMARK(BM_GeneralBookCreate)->Arg(55)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
