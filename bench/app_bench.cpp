// The game's start as the player waits for it: from the launch hook to the frame in which the
// home scene (a returning player) or the first-run scene (a new one) runs, with the pictures
// decoded on the offscreen renderer. Frames are stepped at 1/60 s without sleeping, so the
// logo's and the loading scene's waits cost only their frames.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/AppDelegate.h"
#include "app/Loader.h"
#include "core/DBConnector.h"
#include "core/DBSqlite.h"
#include "core/Table.h"
#include "data/PlayTables.h"
#include "data/Singleton.h"
#include "data/User.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/Scene.h"
#include "home/Main.h"
#include "home/NewHand.h"
#include "sdk/MobClickCpp.h"

namespace {

constexpr float FRAME = 1.0f / 60;
// Far beyond any start: a start that never arrives stops the benchmark instead of hanging it.
constexpr auto GIVE_UP = std::chrono::seconds(60);

std::string makeWritableDir() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    char pattern[] = "/tmp/brimel-bench-XXXXXX";
    return mkdtemp(pattern);
}

// What a new process starts from: no director, texture cache, layouts, singletons or
// connection; the packaged resources and the save directory.
void freshProcess(const std::string& dir) {
    data::SingletonRegistry::destroyAll();
    DBConnector::destroyInstance();
    Table::destroyInstance();
    engine::Director::reset();
    engine::LayoutLoader::purgeCache();
    engine::Audio::destroyInstance();
    engine::FileUtils::destroyInstance();
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(BRIMEL_RES_DIR);
    engine::FileUtils::getInstance()->setWritablePath(dir);
    umeng::MobClickCpp::clearCalls();
}

template <class Screen>
bool running() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) {
        return false;
    }
    for (engine::Node* child : scene->getChildren()) {
        if (dynamic_cast<Screen*>(child)) {
            return true;
        }
    }
    return false;
}

// Launches and steps frames until Screen runs; false when it never does.
template <class Screen>
bool startTo() {
    AppDelegate app;
    if (!app.applicationDidFinishLaunching()) {
        return false;
    }
    engine::Director* director = engine::Director::getInstance();
    const auto giveUp = std::chrono::steady_clock::now() + GIVE_UP;
    while (std::chrono::steady_clock::now() < giveUp) {
        // A frame as the application's loop makes it: stepped, drawn and shown.
        director->mainLoop(FRAME);
        director->getOpenGLView()->swapBuffers();
        if (running<Screen>()) {
            return true;
        }
    }
    return false;
}

double residentMegabytes() {
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

// The decoded pixels of the preloaded pictures.
double textureMegabytes() {
    double bytes = 0;
    for (const std::string& path : Loader::getInstance()->getPictures()) {
        if (engine::Texture* texture =
                engine::TextureCache::getInstance()->getTextureForKey(path)) {
            bytes += 4.0 * texture->getPixelsWide() * texture->getPixelsHigh();
        }
    }
    return bytes / 1e6;
}

// Times starts to Screen, each from a fresh process state after `prepare` (untimed) has set up
// the save. `arrived` runs (untimed) once the process's first start to Screen has arrived.
template <class Screen>
void timeStarts(benchmark::State& state, const std::string& dir,
                const std::function<void()>& prepare, const std::function<void()>& arrived) {
    static bool firstArrival = true;
    for (auto _ : state) {
        state.PauseTiming();
        freshProcess(dir);
        prepare();
        state.ResumeTiming();
        if (!startTo<Screen>()) {
            state.SkipWithError("the start did not reach its scene");
            return;
        }
        if (firstArrival) {
            state.PauseTiming();
            arrived();
            firstArrival = false;
            state.ResumeTiming();
        }
    }
}

void BM_StartToHome(benchmark::State& state) {
    const std::string dir = makeWritableDir();
    // A returning player: the tables made and the first run done.
    freshProcess(dir);
    data::usePlayTables();
    Table::getInstance()->upgradeAll(DBConnector::getInstance()->open());
    data::User::getInstance()->endNewHand();
    // The home scene after the process's first start: later starts in the same process carry
    // what the ones before left behind (windows made and closed again among them), which a
    // player's one start does not.
    static double resident = 0;
    static double textures = 0;
    timeStarts<Main>(
        state, dir, [] {},
        [] {
            resident = residentMegabytes();
            textures = textureMegabytes();
        });
    state.counters["rss_mb"] = resident;
    state.counters["texture_mb"] = textures;
    freshProcess(dir);
    engine::Director::reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartToHome)->Unit(benchmark::kMillisecond);

// A new player's first start, on no save at all.
void BM_FirstStartToNewHand(benchmark::State& state) {
    const std::string dir = makeWritableDir();
    timeStarts<NewHand>(
        state, dir,
        [&dir] {
            for (const char* file : {"", "-wal", "-shm"}) {
                std::filesystem::remove(dir + "/" + DBSqlite::DB_NAME + file);
            }
        },
        [] {});
    freshProcess(dir);
    engine::Director::reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FirstStartToNewHand)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
