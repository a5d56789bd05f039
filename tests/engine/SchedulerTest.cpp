/*
 * Registers callbacks with the scheduler, moves time on by frames or seconds through the harness,
 * and compares the counters and logs the callbacks fill. Most timers are set through a node, which
 * ties them to its place in the running scene; others go straight to the scheduler under a target
 * address. The callbacks hold references to locals of the test, so they must not fire after those
 * locals are gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Director.h"
#include "engine/scene/Node.h"
#include "engine/sched/Scheduler.h"
#include "support/Harness.h"

using engine::Node;
using engine::Scheduler;

namespace {

class SchedulerTest : public engine_test::HeadlessTest {
  protected:
    Scheduler& scheduler() { return *engine::Director::getInstance()->getScheduler(); }
};

// A frame lasts a sixtieth of a second, so 0.05 is three frames and 0.1 is six. The repeat count
// is the number of firings after the first: 1 gives two. A delay replaces the first interval, so
// interval 0.05 with delay 0.1 fires in frame 6 and then in frame 9.
TEST_F(SchedulerTest, TimersFireByIntervalRepeatAndDelay) {
    const struct {
        float interval;
        unsigned repeat;
        float delay;
        std::vector<int> frames;
    } cases[] = {
        {0.0f, Scheduler::REPEAT_FOREVER, 0.0f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {0.05f, Scheduler::REPEAT_FOREVER, 0.0f, {3, 6, 9}},
        {0.05f, 1, 0.0f, {3, 6}},
        {0.05f, 1, 0.1f, {6, 9}},
        {0.0f, 0, 0.1f, {6}},
        {0.0f, 2, 0.1f, {6, 7, 8}},
        {1.0f / 60.0f, 3, 0.0f, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        Node* node = addNode(scene(), "n");
        std::vector<int> fired;
        int frame = 0;
        // frame is captured by reference, so each firing records the frame being stepped at that
        // moment.
        node->schedule([&](float) { fired.push_back(frame); }, c.interval, c.repeat, c.delay, "t");
        for (frame = 1; frame <= 10; ++frame) {
            stepFrames(1);
        }
        EXPECT_EQ(fired, c.frames)
            << "interval " << c.interval << " repeat " << c.repeat << " delay " << c.delay;
        // The timer refers to fired and frame, which end with this round, so its node has to leave
        // the scene before the next case steps any frames.
        node->removeFromParent();
    }
}

TEST_F(SchedulerTest, LongIntervalsStayOnTime) {
    Node* node = addNode(scene(), "n");
    int fired = 0;
    node->schedule([&](float) { ++fired; }, 300.0f, "recovery");
    step(299.9f);
    EXPECT_EQ(fired, 0);
    step(0.1f);
    EXPECT_EQ(fired, 1);
    // 600 seconds hold two more intervals of 300, so the count goes from 1 to 3.
    step(600.0f);
    EXPECT_EQ(fired, 3);
}

TEST_F(SchedulerTest, ReschedulingAKeyOnlyChangesItsInterval) {
    Node* node = addNode(scene(), "n");
    int first = 0, second = 0;
    node->schedule([&](float) { ++first; }, 0.5f, "k");
    // The key is taken, so this callback is dropped and only the interval is used: the first
    // callback now runs every 0.25 seconds, four times in one second.
    node->schedule([&](float) { ++second; }, 0.25f, "k");
    step(1.0f);
    EXPECT_EQ(first, 4);
    EXPECT_EQ(second, 0);
    node->unschedule("k");
    EXPECT_FALSE(node->isScheduled("k"));
    step(1.0f);
    EXPECT_EQ(first, 4);
}

// Adds its mark to a shared string on each update, so the string shows the order of the calls. The
// string is not owned and must outlive the updates.
class Updater : public Node {
  public:
    Updater(std::string* log, char mark) : log_(log), mark_(mark) {}
    void update(float) override { *log_ += mark_; }

  private:
    std::string* log_;
    char mark_;
};

TEST_F(SchedulerTest, UpdatesRunByPriorityThenRegistration) {
    std::string log;
    const struct {
        char mark;
        int priority;
    } nodes[] = {{'a', 0}, {'b', -5}, {'c', 0}, {'d', 3}, {'e', -5}};
    for (const auto& n : nodes) {
        auto* node = new Updater(&log, n.mark);
        node->autorelease();
        scene()->addChild(node);
        node->scheduleUpdateWithPriority(n.priority);
    }
    stepFrames(2);
    // Lower priorities run first and equal ones in order of registration: b and e at -5, a and c
    // at 0, d at 3. Two frames give the same round twice.
    EXPECT_EQ(log, "beacdbeacd");
}

TEST_F(SchedulerTest, PausedTargetsStandStillAndNeverPausedOnesDoNot) {
    int plain = 0, keeper = 0;
    // Only the addresses matter: they serve as two distinct targets, which is why both timers can
    // use the key "x".
    const int a = 0, b = 0;
    scheduler().schedule([&](float) { ++plain; }, &a, 0.0f, false, "x");
    scheduler().schedule([&](float) { ++keeper; }, &b, 0.0f, false, "x");
    scheduler().setTargetNeverPaused(&b);
    scheduler().pauseTarget(&a);
    scheduler().pauseTarget(&b);
    EXPECT_TRUE(scheduler().isTargetPaused(&a));
    EXPECT_FALSE(scheduler().isTargetPaused(&b));
    stepFrames(3);
    EXPECT_EQ(plain, 0);
    EXPECT_EQ(keeper, 3);
    scheduler().resumeTarget(&a);
    stepFrames(2);
    // The three paused frames are not made up for: only the two frames after resuming count.
    EXPECT_EQ(plain, 2);
    // Both timers refer to locals by address and by reference, so they are removed before the test
    // returns.
    scheduler().unscheduleAllForTarget(&a);
    scheduler().unscheduleAllForTarget(&b);
}

TEST_F(SchedulerTest, ANodeOutsideARunningSceneHasItsTimersPaused) {
    Node* loose = Node::create();
    // The node has no parent during the first three frames, so the test holds a reference to keep
    // it alive until the scene takes it.
    loose->retain();
    int fired = 0;
    loose->schedule([&](float) { ++fired; }, "t");
    stepFrames(3);
    EXPECT_EQ(fired, 0);
    scene()->addChild(loose);
    stepFrames(3);
    EXPECT_EQ(fired, 3);
    loose->release();
}

TEST_F(SchedulerTest, TimeScaleStretchesTimers) {
    Node* node = addNode(scene(), "n");
    int fired = 0;
    node->schedule([&](float) { ++fired; }, 1.0f, "t");
    scheduler().setTimeScale(2.0f);
    step(1.0f);
    EXPECT_EQ(fired, 2);
    scheduler().setTimeScale(0.1f);
    // At scale 0.1 these 9.9 seconds count as 0.99, just short of the one-second interval. The
    // next 0.1 adds the missing 0.01.
    step(9.9f);
    EXPECT_EQ(fired, 2);
    step(0.1f);
    EXPECT_EQ(fired, 3);
}

TEST_F(SchedulerTest, FunctionsFromOtherThreadsRunOnTheNextFrameInOrder) {
    std::vector<int> ran;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            // i is copied, since the loop has moved on by the time the function runs.
            scheduler().performFunctionInMainThread([&ran, i] { ran.push_back(i); });
        }
    });
    // Once the worker has ended, all three functions are queued, so the empty list below proves
    // that queuing alone runs nothing.
    worker.join();
    EXPECT_TRUE(ran.empty());
    stepFrames(1);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
}

TEST_F(SchedulerTest, CallbacksMayScheduleAndUnscheduleDuringThePass) {
    Node* node = addNode(scene(), "n");
    std::vector<std::string> log;
    node->schedule(
        [&](float) {
            log.push_back("self");
            node->unschedule("self");
            // "other" is due in this same frame but has not had its turn, so it must be skipped
            // even though the pass has begun.
            node->unschedule("other");
            node->scheduleOnce([&](float) { log.push_back("late"); }, 0.0f, "late");
        },
        "self");
    node->schedule([&](float) { log.push_back("other"); }, "other");
    stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"self"}));
    // One frame would be enough for "late" to fire; the second shows that it does not fire again.
    stepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"self", "late"}));
}

}  // namespace
