/*
 * Pins down what one director frame does and in which order: input, then timers, then a pending
 * scene switch, then the autorelease pool. Tests write to a log or count ticks from scheduled
 * callbacks, step frames and compare. A callback scheduled without an interval runs once per
 * frame, which makes the tick count equal to the frames that really advanced.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/sched/Scheduler.h"
#include "support/Harness.h"

using engine::Director;
using engine::Node;
using engine::Scene;
using engine::Size;

namespace {

class DirectorTest : public engine_test::HeadlessTest {
  protected:
    // Fetched anew on each call, since reset() replaces the singleton and a kept reference would
    // be stale.
    Director& director() { return *Director::getInstance(); }
};

TEST_F(DirectorTest, VisibleHeightIsFixedAndWidthFollowsTheFrame) {
    const struct {
        Size frame;
        Size visible;
    } cases[] = {
        {{1280, 720}, {1707, 960}},  {{1280, 960}, {1280, 960}}, {{960, 640}, {1440, 960}},
        {{2048, 1536}, {1280, 960}}, {{720, 1280}, {540, 960}},
    };
    // Width is 960 * frame width / frame height, rounded: 1280 x 720 gives 1706.67, so 1707.
    for (const auto& c : cases) {
        director().setFrameSize(c.frame.width, c.frame.height);
        EXPECT_EQ(director().getVisibleSize(), c.visible) << c.frame.width << "x" << c.frame.height;
        EXPECT_EQ(director().getWinSize(), c.visible);
    }
    EXPECT_EQ(director().getVisibleOrigin(), engine::Vec2());
}

TEST_F(DirectorTest, AFrameRunsTimersThenSwitchesScenesThenDrainsThePool) {
    std::vector<std::string> log;
    Scene* next = Scene::create();
    Node* late = Node::create();
    // Brings the count to two, one of them the pool's, so the drop to one shows that the pool was
    // drained.
    late->retain();
    scene()->schedule([&](float) { log.push_back("old timer"); }, "t");
    next->schedule([&](float) { log.push_back("new timer"); }, "t");
    // Only notes the switch: the old scene stays current until this frame's timers have run, and
    // the new scene's timer waits for the next frame.
    director().replaceScene(next);
    EXPECT_EQ(director().getRunningScene(), scene());
    EXPECT_FALSE(next->isRunning());

    stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"old timer"}));
    EXPECT_EQ(director().getRunningScene(), next);
    EXPECT_EQ(late->getReferenceCount(), 1u);  // the pool let go of it at the end of the frame

    stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"old timer", "new timer"}));
    late->release();
}

TEST_F(DirectorTest, StoppedAnimationAdvancesNothingUntilStarted) {
    int ticks = 0;
    scene()->schedule([&](float) { ++ticks; }, "t");
    director().stopAnimation();
    EXPECT_FALSE(director().isAnimating());
    stepFrames(5);
    EXPECT_EQ(ticks, 0);
    director().startAnimation();
    // Five, not ten: the frames passed while stopped are not made up for.
    stepFrames(5);
    EXPECT_EQ(ticks, 5);
}

TEST_F(DirectorTest, EndStopsEveryLaterFrame) {
    int ticks = 0;
    scene()->schedule([&](float) { ++ticks; }, "t");
    director().end();
    EXPECT_TRUE(director().isEnded());
    stepFrames(3);
    EXPECT_EQ(ticks, 0);
}

TEST_F(DirectorTest, InputIsDeliveredBeforeTheScheduler) {
    std::vector<std::string> log;
    director().setInputPoller([&] { log.push_back("input"); });
    scene()->schedule([&](float) { log.push_back("timer"); }, "t");
    stepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"input", "timer", "input", "timer"}));
}

TEST_F(DirectorTest, ResetGivesAFreshDirector) {
    // Two settings are moved off their defaults so that the checks can tell a new director from
    // the old one.
    director().getScheduler()->setTimeScale(2.0f);
    director().setAnimationInterval(1.0 / 30);
    Director::reset();
    EXPECT_EQ(director().getScheduler()->getTimeScale(), 1.0f);
    EXPECT_EQ(director().getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(director().getRunningScene(), nullptr);
}

}  // namespace
