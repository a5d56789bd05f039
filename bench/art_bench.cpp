#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "support/ScratchDir.h"

namespace {

// The generator drawing every packaged picture and sound from scratch, as a fresh build does
// (it runs in every build, CI included: the goal is well under 10 s).
void BM_GenerateEveryPackagedFile(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto out = std::make_unique<engine_test::ScratchDir>();
        const std::string command = std::string(BRIMEL_ART_GENERATOR) + " " + BRIMEL_RES_DIR +
                                    "/../tools/art-manifest.txt " + out->path() + " " +
                                    BRIMEL_SYSTEM_FONT + " > /dev/null";
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("the generator failed");
            break;
        }
        state.PauseTiming();  // removing the scratch folder is not the generator's work
        out.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GenerateEveryPackagedFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
