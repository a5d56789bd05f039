// Cost of the general lookups that screens and the battle's set-up make several times per
// general: the attribute formula over the memoised catalogue rows, the owned-general lists and
// the combination-skill coefficient.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "PackagedDatabase.h"
#include "core/DBConnector.h"
#include "core/Table.h"
#include "data/General.h"
#include "data/NumericalHelp.h"
#include "data/PlayTables.h"
#include "data/Singleton.h"
#include "data/Skillenhance.h"
#include "engine/platform/FileUtils.h"

namespace {

// `owned` generals in the player's list.
void own(int owned) {
    for (int k = 0; k < owned; ++k) {
        data::General::getInstance()->UserGeneralPlus(k % 40 + 1, 1);
    }
}

void BM_GeneralAttribute(benchmark::State& state) {
    PackagedDatabase database;
    for (auto _ : state) {
        for (int gid = 1; gid <= 5; ++gid) {
            for (int attribute = 0; attribute < 3; ++attribute) {
                benchmark::DoNotOptimize(
                    data::NumericalHelp::generalAttributeCaculate(gid, 50, attribute));
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * 15);
}
BENCHMARK(BM_GeneralAttribute);

void BM_UpdateUserGeneralList1(benchmark::State& state) {
    PackagedDatabase database;
    own(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(data::General::getInstance()->updateUserGeneralList1());
    }
}
BENCHMARK(BM_UpdateUserGeneralList1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_CombinationSkillCoefficient(benchmark::State& state) {
    PackagedDatabase database;
    data::Skillenhance* skills = data::Skillenhance::getInstance();
    for (auto _ : state) {
        benchmark::DoNotOptimize(skills->getPlayerCoe(111600));
    }
}
BENCHMARK(BM_CombinationSkillCoefficient)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
