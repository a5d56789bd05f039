// Cost of what screens and battles ask of the data model many times a build or a frame: a
// content row, the combination-skill list, a sound effect, and one whole purchase.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "PackagedDatabase.h"
#include "core/DBConnector.h"
#include "core/DBSqlite.h"
#include "core/EventNames.h"
#include "core/Table.h"
#include "data/Game.h"
#include "data/Music.h"
#include "data/PlayTables.h"
#include "data/Singleton.h"
#include "data/Skillenhance.h"
#include "data/Soldier.h"
#include "data/User.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/platform/Audio.h"
#include "engine/platform/AudioSilent.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"

namespace {

void BM_SoldierRow(benchmark::State& state) {
    PackagedDatabase database;
    data::Soldier* soldiers = data::Soldier::getInstance();
    int sid = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(soldiers->getSoldierByID(sid % 9 + 1));
        ++sid;
    }
}
BENCHMARK(BM_SoldierRow);

void BM_SkillenhanceName(benchmark::State& state) {
    PackagedDatabase database;
    data::Skillenhance* skills = data::Skillenhance::getInstance();
    for (auto _ : state) {
        benchmark::DoNotOptimize(skills->getSkillenhanceName());
    }
}
BENCHMARK(BM_SkillenhanceName)->Unit(benchmark::kMicrosecond);

void BM_PlayEffect(benchmark::State& state) {
    PackagedDatabase database;
    data::Music* music = data::Music::getInstance();
    auto* silent = dynamic_cast<engine::AudioSilent*>(engine::Audio::getInstance());
    int played = 0;
    for (auto _ : state) {
        music->playEffect(26);
        // The silent backend keeps every request; it is emptied now and then.
        if (++played % 1024 == 0 && silent != nullptr) {
            silent->clearRequests();
        }
    }
    state.counters["silent"] = silent != nullptr ? 1 : 0;
}
BENCHMARK(BM_PlayEffect);

// Check, pay, own, mark bought, commit and announce: one chariot bought from the shop, with a
// listener on each event it sends.
void BM_BuyChariot(benchmark::State& state) {
    PackagedDatabase database;
    DBSqlite* db = DBConnector::getInstance()->open();
    data::User::getInstance()->setYuanbaoNum(2000000000);
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    int told = 0;
    auto* outcome =
        dispatcher->addCustomEventListener(BUY_GOODS_OVER, [&](engine::EventCustom*) { ++told; });
    auto* balance =
        dispatcher->addCustomEventListener(YUANBAO_CHANGE, [&](engine::EventCustom*) { ++told; });
    data::Game* game = data::Game::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        db->query("DELETE FROM `user_chariot` WHERE `cid` = 2");
        state.ResumeTiming();
        game->buyGoods(ITEM_CHARIOT, 2);
    }
    dispatcher->removeEventListener(outcome);
    dispatcher->removeEventListener(balance);
    state.counters["events"] = static_cast<double>(told) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BuyChariot)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
