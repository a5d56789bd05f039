// One frame of a busy scene: every node runs a back-and-forth move forever and has a timer.
#include <benchmark/benchmark.h>

#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/platform/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

void BM_FrameWithActions(benchmark::State& state) {
    using namespace engine;
    Director::reset();
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    long fired = 0;
    for (int64_t i = 0; i < state.range(0); ++i) {
        Node* node = Node::create();
        node->setPosition(static_cast<float>(i % 1280), static_cast<float>(i % 960));
        scene->addChild(node);
        node->runAction(RepeatForever::create(Sequence::create(
            MoveBy::create(0.5f, Vec2(100, 0)), MoveBy::create(0.5f, Vec2(-100, 0)))));
        // Every frame: the most a timer can cost.
        node->schedule([&fired](float) { ++fired; }, "tick");
    }
    director->mainLoop(1.0f / 60.0f);  // the pool lets go of the creation references
    for (auto _ : state) {
        director->mainLoop(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(fired);
    Director::reset();
}

BENCHMARK(BM_FrameWithActions)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
