/*
 * Plays the animations of one layout file on its node tree and checks positions, visibility,
 * pictures and the last-frame callback at chosen frames. The node tree and the timeline are loaded
 * separately from the same file and come together when body runs the timeline as an action. From
 * then on each stepped frame moves the timeline, which sets the properties of body, arm and face.
 */
#include "engine/layout/Timeline.h"

#include <gtest/gtest.h>

#include <string>

#include "LayoutFixture.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/sched/Scheduler.h"
#include "engine/ui/ImageView.h"

using engine::LayoutLoader;
using engine::Node;
using engine::Timeline;
using engine::Vec2;

namespace {

// "body.csb": a root "body" with the sprite "arm" and the image "face", 60 frames a second;
// "attack" is frames 0 to 10, "walk" 20 to 40 (see the fixture's key frames).
class Timelines : public engine_test::LayoutFixture {
  protected:
    void SetUp() override {
        LayoutFixture::SetUp();
        body = LayoutLoader::createNode("body.csb");
        // body must be in the running scene, or stepping frames would not move its actions.
        scene()->addChild(body);
        arm = body->getChildByName("arm");
        // The lookup gives a plain node; the cast is needed to ask the image for its texture file.
        face = dynamic_cast<engine::ImageView*>(body->getChildByName("face"));
        timeline = LayoutLoader::createTimeline("body.csb");
        // Counts the rounds that reached their last frame. One test replaces this callback with
        // its own.
        timeline->setLastFrameCallFunc([this] { ++lastFrames; });
    }
    Node* body = nullptr;
    Node* arm = nullptr;
    engine::ImageView* face = nullptr;
    Timeline* timeline = nullptr;
    int lastFrames = 0;
};

TEST_F(Timelines, ANamedAnimationPlaysOnceAndHoldsItsLastFrame) {
    body->runAction(timeline);
    timeline->play("attack", false);
    // Nothing has been stepped yet: play itself puts the nodes into the state of the first frame.
    EXPECT_EQ(arm->getPosition(), Vec2(0, 0));
    EXPECT_EQ(arm->getOpacity(), 255);
    EXPECT_EQ(face->getTextureFile(), "button.png");

    stepFrames(5);
    EXPECT_EQ(timeline->getCurrentFrame(), 5);
    // Frame 5 is halfway through frames 0 to 10, so arm is halfway between 0 and 100.
    EXPECT_EQ(arm->getPosition(), Vec2(50, 0));
    EXPECT_FLOAT_EQ(arm->getRotation(), 45);
    EXPECT_FLOAT_EQ(arm->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(arm->getScaleY(), 2.0f);
    // Not tweened: held until the next key frame.
    EXPECT_EQ(arm->getOpacity(), 255);
    EXPECT_EQ(lastFrames, 0);

    stepFrames(5);
    EXPECT_EQ(arm->getPosition(), Vec2(100, 0));
    // The key at frame 10 takes effect in one go, from 255 to 0, in the same step that ends the
    // animation.
    EXPECT_EQ(arm->getOpacity(), 0);
    EXPECT_EQ(lastFrames, 1);
    EXPECT_FALSE(timeline->isPlaying());

    // More frames after the end change neither the current frame nor the number of callbacks.
    stepFrames(10);
    EXPECT_EQ(timeline->getCurrentFrame(), 10);
    EXPECT_EQ(lastFrames, 1);
}

TEST_F(Timelines, ALoopStartsOverAndCallsBackEveryRound) {
    body->runAction(timeline);
    timeline->play("walk", true);
    EXPECT_EQ(arm->getPosition(), Vec2(100, 0));
    EXPECT_EQ(face->getTextureFile(), "wide.png");

    stepFrames(10);
    EXPECT_EQ(arm->getPosition(), Vec2(100, 100));
    // The root itself is animated too: it is hidden at frame 30 and shown again when the loop
    // returns to frame 20.
    EXPECT_FALSE(body->isVisible());

    stepFrames(10);
    EXPECT_EQ(lastFrames, 1);
    // Twenty steps from frame 20 reach frame 40, and the same step wraps to the start, so the
    // current frame reads 20 and not 40.
    EXPECT_EQ(timeline->getCurrentFrame(), 20);
    EXPECT_EQ(arm->getPosition(), Vec2(100, 0));
    EXPECT_TRUE(body->isVisible());

    stepFrames(20);
    EXPECT_EQ(lastFrames, 2);
    EXPECT_TRUE(timeline->isPlaying());
}

TEST_F(Timelines, AFrameChosenBeforeRunningShowsOnceItRunsAndPauseHoldsIt) {
    // The timeline has no node to act on yet, so the chosen frame is kept and applied when body
    // runs it, before any step.
    timeline->gotoFrameAndPause(30);
    body->runAction(timeline);
    EXPECT_FALSE(body->isVisible());
    EXPECT_EQ(arm->getPosition(), Vec2(100, 100));
    EXPECT_EQ(face->getTextureFile(), "wide.png");

    stepFrames(10);
    EXPECT_EQ(timeline->getCurrentFrame(), 30);

    // From frame 0 to the last frame of the file, once.
    timeline->gotoFrameAndPlay(0, false);
    // The jump shows at once, without a step, and restores what frame 30 had changed.
    EXPECT_TRUE(body->isVisible());
    EXPECT_EQ(face->getTextureFile(), "button.png");
    stepFrames(60);
    EXPECT_EQ(timeline->getCurrentFrame(), 60);
    EXPECT_EQ(lastFrames, 1);
}

TEST_F(Timelines, TimeSpeedAndTheGlobalTimeScaleBothApply) {
    body->runAction(timeline);
    timeline->gotoFrameAndPlay(0, 60, false);
    timeline->setTimeSpeed(2.0f);
    stepFrames(3);
    // Three frames at double speed make 6. With the scheduler at half speed the two factors cancel
    // out, so three more frames add 3 and give 9.
    EXPECT_EQ(timeline->getCurrentFrame(), 6);

    engine::Director::getInstance()->getScheduler()->setTimeScale(0.5f);
    stepFrames(3);
    EXPECT_EQ(timeline->getCurrentFrame(), 9);
}

TEST_F(Timelines, AnimatedNodesMayBeRemovedWhilePlaying) {
    body->runAction(timeline);
    timeline->play("walk", true);
    arm->removeFromParent();
    // Fifteen steps from frame 20 reach 35. That body was hidden at frame 30 shows that the other
    // nodes still move after arm has gone.
    stepFrames(15);
    EXPECT_FALSE(body->isVisible());

    // The last-frame callback takes the whole layout away, timeline included.
    body->retain();
    // Frame 40 comes five steps later, so the layout is removed from inside the timeline's own
    // step, which has to survive losing its node. The reference taken above keeps body valid for
    // the checks that follow.
    timeline->setLastFrameCallFunc([this] { body->removeFromParent(); });
    stepFrames(10);
    EXPECT_EQ(body->getParent(), nullptr);
    EXPECT_EQ(body->getNumberOfRunningActions(), 0u);
    // Further frames show that nothing still steps the removed timeline.
    stepFrames(10);
    body->release();
}

}  // namespace
