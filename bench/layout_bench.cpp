#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/ScratchDir.h"

namespace {

// A screen-sized layout: `rows` panels each holding an image, a button and a text, with a
// timeline moving and fading every image over 60 frames.
std::string layoutText(int rows) {
    std::string children;
    std::string tracks;
    for (int i = 0; i < rows; ++i) {
        const std::string n = std::to_string(i);
        children += std::string(i ? "," : "") + R"({"type": "panel", "name": "row)" + n +
                    R"(", "size": [600, 80], "position": [0, )" + std::to_string(i * 90) +
                    R"(], "children": [
            {"type": "image", "name": "icon)" +
                    n + R"(", "position": [40, 40]},
            {"type": "button", "name": "buy)" +
                    n + R"(", "size": [120, 60], "pressedZoom": true},
            {"type": "text", "name": "name)" +
                    n + R"(", "text": "row )" + n + R"(", "fontSize": 24}]})";
        tracks += std::string(i ? "," : "") + R"({"node": "icon)" + n +
                  R"(", "property": "position", "frames": [{"frame": 0, "value": [0, 0]},
                     {"frame": 60, "value": [100, 0]}]},
            {"node": "icon)" +
                  n + R"(", "property": "opacity", "frames": [
                     {"frame": 0, "value": 255}, {"frame": 60, "value": 0}]})";
    }
    return R"({"root": {"type": "panel", "name": "screen", "size": [1280, 960], "children": [)" +
           children + R"(]}, "timeline": {"duration": 60, "tracks": [)" + tracks + "]}}";
}

// A director with a running scene and the layout file in a scratch directory.
class Setting {
  public:
    explicit Setting(int rows) {
        engine::Director::reset();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(dir.path());
        std::ofstream(dir.path() + "/rows.csb") << layoutText(rows);
    }
    ~Setting() {
        engine::LayoutLoader::purgeCache();
        engine::Director::reset();
        engine::FileUtils::destroyInstance();
    }

    engine_test::ScratchDir dir;
    engine::Scene* scene = nullptr;
};

// Building the tree of a layout already read, as a screen or a floating number does.
void BM_CreateNode(benchmark::State& state) {
    Setting setting(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        engine::Node* root = engine::LayoutLoader::createNode("rows.csb");
        benchmark::DoNotOptimize(root);
        engine::Director::getInstance()->mainLoop(0.0f);
    }
}
BENCHMARK(BM_CreateNode)->Arg(10)->Unit(benchmark::kMicrosecond);

// Reading and checking the file as well, which the cache spares every later load.
void BM_CreateNodeFirstTime(benchmark::State& state) {
    Setting setting(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        engine::LayoutLoader::purgeCache();
        engine::Node* root = engine::LayoutLoader::createNode("rows.csb");
        benchmark::DoNotOptimize(root);
        engine::Director::getInstance()->mainLoop(0.0f);
    }
}
BENCHMARK(BM_CreateNodeFirstTime)->Arg(10)->Unit(benchmark::kMicrosecond);

// One frame of a playing timeline with two tracks per row.
void BM_TimelineFrame(benchmark::State& state) {
    Setting setting(static_cast<int>(state.range(0)));
    engine::Node* root = engine::LayoutLoader::createNode("rows.csb");
    setting.scene->addChild(root);
    engine::Timeline* timeline = engine::LayoutLoader::createTimeline("rows.csb");
    root->runAction(timeline);
    timeline->gotoFrameAndPlay(0, true);
    for (auto _ : state) {
        engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    }
    // Shows that the frames really advanced.
    state.counters["lastFrame"] = timeline->getCurrentFrame();
}
BENCHMARK(BM_TimelineFrame)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
