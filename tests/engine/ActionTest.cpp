/*
 * Runs actions on nodes of a headless scene and checks where they leave position, scale, rotation,
 * opacity, colour or visibility. A test hands an action to a node with runAction, lets simulated
 * time pass with step (seconds) or stepFrames (frames of 1/60 s), then reads the node back.
 * Actions advance only with that time, so a test can tag, pause or stop them first and work out
 * the expected values by hand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/action/ActionManager.h"
#include "engine/action/Actions.h"
#include "engine/action/ProgressTarget.h"
#include "engine/platform/Director.h"
#include "engine/scene/Node.h"
#include "engine/sched/Scheduler.h"
#include "support/Harness.h"

using namespace engine;

namespace {

class ActionTest : public engine_test::HeadlessTest {
  protected:
    Node* node_ = nullptr;

    void SetUp() override {
        HeadlessTest::SetUp();
        node_ = addNode(scene(), "n", {100, 100});
    }

    // The logo's timeline: fade in 0.5 s, hold 0.7 s, fade out 0.3 s, then a mark.
    void runLogoSequence(bool* ended) {
        node_->setOpacity(0);
        // The parts add up to 1.5 s, 90 frames, and CallFunc takes no time of its own. The flag
        // behind ended must outlive the run, since the callback writes through the pointer.
        node_->runAction(Sequence::create(FadeIn::create(0.5f), DelayTime::create(0.7f),
                                          FadeOut::create(0.3f),
                                          CallFunc::create([ended] { *ended = true; }), nullptr));
    }
};

TEST_F(ActionTest, ASequenceEndsWhenItsPartsAddUp) {
    bool ended = false;
    runLogoSequence(&ended);
    // 30, 42 and 9 frames make 81, so the eight after them stop at 89, one short of the end.
    step(0.5f);
    EXPECT_EQ(node_->getOpacity(), 255);
    step(0.7f);
    EXPECT_EQ(node_->getOpacity(), 255);
    step(0.15f);
    // Halfway through the fade out: 255 * 0.5 = 127.5, and the tolerance accepts either rounding.
    EXPECT_NEAR(node_->getOpacity(), 128, 1);
    stepFrames(8);
    EXPECT_FALSE(ended);
    stepFrames(1);  // frame 90: 1.5 s
    EXPECT_TRUE(ended);
    EXPECT_EQ(node_->getOpacity(), 0);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, TimeScaleTwoHalvesTheSequence) {
    // A frame now counts for 2/60 s, so 1.5 s take 45 frames.
    Director::getInstance()->getScheduler()->setTimeScale(2.0f);
    bool ended = false;
    runLogoSequence(&ended);
    stepFrames(44);
    EXPECT_FALSE(ended);
    stepFrames(1);
    EXPECT_TRUE(ended);
}

TEST_F(ActionTest, APausedNodeStandsStillAndResumesWhereItStopped) {
    bool ended = false;
    int ticks = 0;
    runLogoSequence(&ended);
    node_->schedule([&](float) { ++ticks; }, 0.1f, "tick");
    step(0.25f);
    const uint8_t opacity = node_->getOpacity();
    EXPECT_EQ(ticks, 2);
    node_->pause();
    step(5.0f);
    EXPECT_EQ(node_->getOpacity(), opacity);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(ended);
    // An action started while paused waits too.
    node_->runAction(MoveBy::create(0.1f, {10, 0}));
    step(1.0f);
    EXPECT_EQ(node_->getPositionX(), 100.0f);
    node_->resume();
    // With the 0.25 s before the pause this completes the sequence's 1.5 s. The timer has 0.05 +
    // 1.25 = 1.30 s to spend, 13 ticks; had the pause dropped the leftover it would be 12.
    step(1.25f);
    EXPECT_TRUE(ended);
    EXPECT_EQ(ticks, 2 + 13);  // 0.05 s were left over when it paused
    EXPECT_EQ(node_->getPositionX(), 110.0f);
}

struct Finish {
    const char* name;
    // A factory, because an action made along with the table could lose its create() reference
    // when the frames of an earlier row drain the autorelease pool.
    std::function<Action*()> make;
    std::function<void(Node*)> check;
};

// A Node so that it can run actions, and a ProgressTarget so that the progress actions have a
// percentage to drive.
class Percent : public Node, public ProgressTarget {
  public:
    void setPercentage(float p) override { percentage = p; }
    float getPercentage() const override { return percentage; }
    float percentage = 100.0f;
};

// Rows that chain actions check where the second part starts from: ScaleBy multiplies the 2 left
// by ScaleTo into 3, and RotateTo goes from 350 to 10 by the short +20, ending at 370 instead of
// turning back by 340.
TEST_F(ActionTest, EachKindEndsInItsFinalState) {
    // Start state: position (100, 100), scale 1, rotation 0, opacity 255, white, visible.
    const Finish cases[] = {
        {"MoveTo",
         [] {
             return MoveTo::create(0.5f, {10, 20});
         },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(10, 20)); }},
        {"MoveBy",
         [] {
             return MoveBy::create(0.5f, {10, 20});
         },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(110, 120)); }},
        {"ScaleTo", [] { return ScaleTo::create(0.5f, 2.0f, -1.0f); },
         [](Node* n) {
             EXPECT_EQ(n->getScaleX(), 2.0f);
             EXPECT_EQ(n->getScaleY(), -1.0f);
         }},
        {"ScaleBy",
         [] { return Sequence::create(ScaleTo::create(0, 2.0f), ScaleBy::create(0.5f, 1.5f)); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScale(), 3.0f); }},
        {"RotateTo short way",
         [] { return Sequence::create(RotateBy::create(0, 350), RotateTo::create(0.5f, 10)); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 370.0f); }},
        {"RotateBy", [] { return RotateBy::create(0.5f, 360.0f); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 360.0f); }},
        {"FadeTo", [] { return FadeTo::create(0.5f, 178); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 178); }},
        {"FadeOut", [] { return FadeOut::create(0.5f); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"TintTo", [] { return TintTo::create(0.5f, 10, 20, 30); },
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(10, 20, 30)); }},
        {"TintBy and back",
         [] {
             // White becomes (255, 0, 155) after 0.25 s, and the reverse adds the same amounts
             // back.
             auto* tint = TintBy::create(0.25f, 0, -255, -100);
             return Sequence::create(tint, tint->reverse());
         },
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B::WHITE); }},
        {"Place",
         [] {
             return Place::create({5, 6});
         },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(5, 6)); }},
        {"Hide", [] { return Hide::create(); }, [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"Hide then Show", [] { return Sequence::create(Hide::create(), Show::create()); },
         [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"BezierBy",
         [] {
             // The first point is the end of the curve, as an offset: (100, 100) + (100, 0) =
             // (200, 100). The other two only bend the path.
             return BezierBy::create(0.5f, {{100, 0}, {0, 50}, {100, 50}});
         },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(200, 100)); }},
        {"BezierTo",
         [] {
             return BezierTo::create(0.5f, {{0, 0}, {50, 300}, {20, 300}});
         },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0, 0)); }},
        {"Spawn",
         [] {
             return Spawn::create(MoveBy::create(0.5f, {1, 0}), FadeTo::create(0.2f, 0));
         },
         [](Node* n) {
             EXPECT_EQ(n->getPosition(), Vec2(101, 100));
             EXPECT_EQ(n->getOpacity(), 0);
         }},
        {"Repeat",
         [] {
             return Repeat::create(MoveBy::create(0.125f, {1, 0}), 4);
         },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(104, 100)); }},
        {"Sequence reversed",
         [] {
             return Sequence::create(MoveBy::create(0.25f, {10, 0}), RotateBy::create(0.25f, 90))
                 ->reverse();
         },
         [](Node* n) {
             EXPECT_EQ(n->getPosition(), Vec2(90, 100));
             EXPECT_EQ(n->getRotation(), -90);
         }},
        {"EaseIn",
         [] {
             // An easing may bend the progress but has to finish at the full distance, here and in
             // the eased rows below.
             return EaseIn::create(MoveBy::create(0.5f, {10, 0}), 2);
         },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getPositionX(), 110); }},
        {"EaseOut",
         [] {
             return EaseOut::create(MoveBy::create(0.5f, {10, 0}), 2);
         },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getPositionX(), 110); }},
        {"EaseInOut",
         [] {
             return EaseInOut::create(MoveBy::create(0.5f, {10, 0}), 2);
         },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getPositionX(), 110); }},
        {"EaseSineOut",
         [] {
             return EaseSineOut::create(MoveBy::create(0.5f, {10, 0}));
         },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getPositionX(), 110); }},
        {"EaseBackInOut",
         [] {
             return EaseBackInOut::create(MoveTo::create(0.5f, {0, 0}));
         },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0, 0)); }},
    };
    for (const Finish& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode(scene(), c.name, {100, 100});
        n->runAction(c.make());
        // No action in the table lasts longer than 0.5 s; a longer one would fail the check and
        // still be counted as running.
        step(0.5f);
        c.check(n);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTest, ProgressActionsDriveAPercentage) {
    auto* ring = new Percent();
    ring->autorelease();
    scene()->addChild(ring);
    ring->runAction(ProgressTo::create(2.0f, 0.0f));
    step(0.5f);
    EXPECT_FLOAT_EQ(ring->percentage, 75.0f);
    step(1.5f);
    EXPECT_FLOAT_EQ(ring->percentage, 0.0f);
    ring->runAction(ProgressFromTo::create(1.0f, 20.0f, 60.0f));
    step(0.5f);
    EXPECT_FLOAT_EQ(ring->percentage, 40.0f);
}

TEST_F(ActionTest, EasingsShapeTheMiddleOfTheRun) {
    const struct {
        const char* name;
        std::function<ActionInterval*(ActionInterval*)> wrap;
        // For t = 0.25 and rate 2: t * t = 0.0625, the square root of t = 0.5, (2t)^2 / 2 = 0.125,
        // and sin(t * pi / 2) = 0.3827. The back easing is negative because it first pulls away
        // from the target.
        float atQuarter;  // progress a quarter of the way through
    } cases[] = {
        {"EaseIn 2", [](ActionInterval* a) { return EaseIn::create(a, 2); }, 0.0625f},
        {"EaseOut 2", [](ActionInterval* a) { return EaseOut::create(a, 2); }, 0.5f},
        {"EaseInOut 2", [](ActionInterval* a) { return EaseInOut::create(a, 2); }, 0.125f},
        {"EaseSineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }, 0.38268343f},
        {"EaseBackInOut", [](ActionInterval* a) { return EaseBackInOut::create(a); }, -0.09968f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode(scene(), c.name);
        n->runAction(c.wrap(MoveBy::create(1.0f, {1000, 0})));
        step(0.25f);
        EXPECT_NEAR(n->getPositionX(), c.atQuarter * 1000, 0.5);
    }
}

TEST_F(ActionTest, RepeatForeverCarriesLeftoverTimeIntoTheNextRound) {
    node_->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.25f, {10, 0}), MoveBy::create(0.25f, {-10, 0}))));
    step(0.25f);
    EXPECT_NEAR(node_->getPositionX(), 110, 1e-3);
    step(0.25f);
    EXPECT_NEAR(node_->getPositionX(), 100, 1e-3);
    // 0.5 s have already run, so the total is 10.6 s = 21 * 0.5 + 0.1, and 0.1 / 0.25 of the 10
    // units puts the node at 104. Time lost at the end of a round would add up and show here.
    step(10.1f);  // 21 rounds and 0.1 s into the first move
    EXPECT_NEAR(node_->getPositionX(), 104, 1e-2);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, OneRetainedActionRunsManyTimesThroughClones) {
    auto* blink = Sequence::create(FadeTo::create(0.1f, 0), FadeTo::create(0.1f, 255));
    // The original is never run itself; the retain keeps it for the second clone after a frame has
    // drained the pool, and the release below balances it.
    blink->retain();
    Node* a = addNode(scene(), "a");
    Node* b = addNode(scene(), "b");
    a->runAction(blink->clone());
    step(0.1f);
    // Started 0.1 s after the first, so one clone ends its second fade just as the other ends its
    // first; shared progress would fail one of the checks.
    b->runAction(blink->clone());
    step(0.1f);
    EXPECT_EQ(a->getOpacity(), 255);
    EXPECT_EQ(b->getOpacity(), 0);
    blink->release();
}

TEST_F(ActionTest, TaggedActionsAreFoundAndStopped) {
    Action* slow = MoveBy::create(1.0f, {100, 0});
    slow->setTag(5);
    Action* other = RotateBy::create(1.0f, 90);
    // The shared tag tells stopActionByTag, which stops only the action added first, from
    // stopAllActionsByTag, which stops the rest.
    other->setTag(5);
    node_->runAction(slow);
    node_->runAction(other);
    node_->runAction(FadeOut::create(1.0f));
    EXPECT_EQ(node_->getActionByTag(5), slow);
    EXPECT_EQ(node_->getActionByTag(6), nullptr);
    node_->stopActionByTag(5);
    EXPECT_EQ(node_->getActionByTag(5), other);
    node_->stopAllActionsByTag(5);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    step(0.5f);
    EXPECT_EQ(node_->getPositionX(), 100.0f);
    EXPECT_EQ(node_->getRotation(), 0.0f);
    node_->stopAllActions();
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, MovesOnOneNodeAddUp) {
    node_->runAction(MoveBy::create(1.0f, {100, 0}));
    // Each move has to add its own share to the current position; writing start plus progress
    // would wipe out the other one's part.
    node_->runAction(MoveBy::create(1.0f, {0, 50}));
    step(1.0f);
    EXPECT_EQ(node_->getPosition(), Vec2(200, 150));
}

}  // namespace
