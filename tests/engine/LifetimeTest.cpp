// Nodes removing themselves, their parents or the scene from inside their own callbacks.
// test.sh also runs this program under AddressSanitizer, which turns a use after free into a
// failure.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/action/Actions.h"
#include "engine/platform/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"

using namespace engine;

namespace {

class LifetimeTest : public engine_test::HeadlessTest {
  protected:
    // scene > parent > child, each with a sibling that keeps running.
    void SetUp() override {
        HeadlessTest::SetUp();
        parent_ = addNode(scene(), "parent");
        child_ = addNode(parent_, "child");
        sibling_ = addNode(scene(), "sibling");
        sibling_->schedule([this](float) { ++siblingTicks_; }, "tick");
    }

    Node* parent_ = nullptr;
    Node* child_ = nullptr;
    Node* sibling_ = nullptr;
    int siblingTicks_ = 0;
};

struct Removal {
    const char* name;
    std::function<void(Node* child, Node* parent)> remove;
};

const Removal kRemovals[] = {
    {"itself", [](Node* child, Node*) { child->removeFromParent(); }},
    {"itself without clean-up",
     [](Node* child, Node*) { child->removeFromParentAndCleanup(false); }},
    {"its parent", [](Node*, Node* parent) { parent->removeFromParent(); }},
    {"all of its parent's children", [](Node*, Node* parent) { parent->removeAllChildren(); }},
    {"the whole scene",
     [](Node* child, Node*) {
         child->getScene()->removeAllChildren();
         Director::getInstance()->replaceScene(Scene::create());
     }},
};

TEST_F(LifetimeTest, ANodeMayRemoveItselfItsParentOrTheSceneFromItsOwnAction) {
    for (const Removal& r : kRemovals) {
        SCOPED_TRACE(r.name);
        SetUp();
        int after = 0;
        child_->runAction(Sequence::create(
            CallFunc::create([this, &r] { r.remove(child_, parent_); }),
            // Runs on in the same step on a node that is no longer in the tree.
            MoveBy::create(0.0f, {1, 0}), CallFunc::create([&after] { ++after; })));
        child_->runAction(RepeatForever::create(RotateBy::create(0.1f, 10)));
        stepFrames(3);
        EXPECT_EQ(after, 1);
        TearDown();
    }
}

TEST_F(LifetimeTest, ANodeMayRemoveItselfItsParentOrTheSceneFromItsOwnTimer) {
    for (const Removal& r : kRemovals) {
        SCOPED_TRACE(r.name);
        SetUp();
        int calls = 0;
        child_->schedule(
            [this, &r, &calls](float) {
                ++calls;
                r.remove(child_, parent_);
                // Still safe to use until the end of the frame.
                child_->unschedule("other");
                child_->stopAllActions();
            },
            "remove");
        child_->schedule([](float) {}, "other");
        child_->scheduleUpdate();
        child_->runAction(FadeOut::create(1.0f));
        stepFrames(3);
        EXPECT_EQ(calls, 1);
        TearDown();
    }
}

class SelfRemover : public Node {
  public:
    void update(float) override {
        ++updates;
        getParent()->removeFromParent();
    }
    int updates = 0;
};

TEST_F(LifetimeTest, ANodeMayRemoveItsParentFromItsUpdate) {
    auto* remover = new SelfRemover();
    remover->autorelease();
    parent_->addChild(remover);
    remover->scheduleUpdate();
    parent_->retain();  // to look at it after the frame
    stepFrames(3);
    EXPECT_EQ(remover->updates, 1);
    EXPECT_EQ(remover->getParent(), parent_);  // it left together with its parent
    EXPECT_EQ(parent_->getParent(), nullptr);
    EXPECT_EQ(siblingTicks_, 3);
    parent_->release();
}

TEST_F(LifetimeTest, ReplacingTheSceneFromACallbackSwitchesAtTheEndOfTheFrame) {
    Scene* next = Scene::create();
    sibling_->retain();  // to look at it once its scene is gone
    int frameOfSwitch = 0;
    child_->scheduleOnce(
        [&](float) {
            Director::getInstance()->replaceScene(next);
            EXPECT_EQ(Director::getInstance()->getRunningScene(), scene());
            frameOfSwitch = static_cast<int>(Director::getInstance()->getTotalFrames()) + 1;
        },
        0.0f, "go");
    stepFrames(1);
    EXPECT_EQ(frameOfSwitch, 1);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), next);
    EXPECT_TRUE(next->isRunning());
    // The old tree was cleaned up: its timers do not fire any more.
    EXPECT_FALSE(sibling_->isRunning());
    stepFrames(2);
    EXPECT_EQ(siblingTicks_, 1);
    sibling_->release();
}

TEST_F(LifetimeTest, AnActionMayStopEveryActionOfItsNodeWhileRunning) {
    int after = 0;
    child_->runAction(Sequence::create(CallFunc::create([this] { child_->stopAllActions(); }),
                                       DelayTime::create(0.1f),
                                       CallFunc::create([&after] { ++after; })));
    stepFrames(10);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(child_->getNumberOfRunningActions(), 0u);
}

TEST_F(LifetimeTest, RemoveSelfEndsTheNodeAtTheEndOfTheFrame) {
    child_->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create()));
    step(0.1f);
    EXPECT_EQ(parent_->getChildrenCount(), 0u);
}

}  // namespace
