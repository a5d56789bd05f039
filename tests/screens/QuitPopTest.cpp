/*
 * Drives the quit pop-up with synthetic key and touch events and checks its nodes, its sounds, the
 * analytics calls and whether the director has ended. The fixture builds a fresh director running
 * one scene layer; back() sends a press and a release, and openQuitPop() also waits until the
 * pop-up has dropped in. Touches are sent to the world position of a named node inside the pop-up.
 * Time moves only when step() runs the main loop, so checks placed between two steps see a fixed
 * moment of an animation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SceneTools.h"
#include "core/UIHelpers.h"
#include "engine/base/Create.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/TouchInput.h"
#include "engine/platform/AudioSilent.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "home/QuitPop.h"
#include "support/DataFixture.h"

using engine::EventKeyboard;
using engine::Node;
using engine::Vec2;

namespace {

// Adds a factory to SceneTools, so the back key handling is tested on a bare layer and not through
// a concrete screen.
class SceneLayer : public SceneTools {
  public:
    static SceneLayer* create() { return engine::createWithInit<SceneLayer>(); }
};

// A running scene holding one scene layer, over the data fixture (effects volume on).
class QuitPopTest : public data_test::DataFixture {
  protected:
    void SetUp() override {
        DataFixture::SetUp();
        engine::Director::reset();
        // The paths are added after the director's reset and before the layer exists, so they are
        // in place when the pop-up loads its layout.
        engine::FileUtils::getInstance()->addSearchPath("studioRes");
        engine::FileUtils::getInstance()->addSearchPath("studioRes/ui");
        engine::Scene* scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        layer = SceneLayer::create();
        scene->addChild(layer);
        input = new engine::TouchInput(dispatcher());
    }
    void TearDown() override {
        // The input was built on the current director's dispatcher, so it is deleted before that
        // director is reset.
        delete input;
        engine::Director::reset();
        DataFixture::TearDown();
    }

    static engine::EventDispatcher* dispatcher() {
        return engine::Director::getInstance()->getEventDispatcher();
    }
    static void step(float seconds) {
        // Turns seconds into whole frames of 1/60 s: 0.5 s runs 30 frames and 0.2 s runs 12. The
        // added half rounds to the nearest frame; plain truncation would lose one whenever the
        // product lands just below a whole number.
        for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5f); ++frame) {
            engine::Director::getInstance()->mainLoop(1.0f / 60);
        }
    }
    static void key(EventKeyboard::KeyCode code, bool pressed) {
        EventKeyboard event(code, pressed);
        dispatcher()->dispatchEvent(&event);
    }
    static void back() {
        key(EventKeyboard::KeyCode::KEY_BACK, true);
        key(EventKeyboard::KeyCode::KEY_BACK, false);
    }

    // Matches by node name and keeps child order, so a second pop-up opened by mistake shows up as
    // a longer list.
    std::vector<Node*> quitPops() const {
        std::vector<Node*> found;
        for (Node* child : layer->getChildren()) {
            if (child->getName() == "quit") {
                found.push_back(child);
            }
        }
        return found;
    }
    // A node's position is given in its parent's space, so the parent does the conversion. The
    // node must therefore have a parent.
    static Vec2 worldOf(Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    // The pop-up the back key opens, once it has dropped in.
    Node* openQuitPop() {
        back();
        // at() throws when no pop-up was opened, which stops the test here instead of reading past
        // the end.
        Node* quit = quitPops().at(0);
        step(0.5f);
        return quit;
    }
    // Counts only "effect" requests with exactly this file name; each comparison adds 0 or 1.
    int effectsPlayed(const std::string& file) {
        int count = 0;
        for (const auto& request : audio()->requests()) {
            count += request.operation == "effect" && request.file == file;
        }
        return count;
    }
    static int analyticsEnds() {
        int count = 0;
        for (const auto& call : umeng::MobClickCpp::calls()) {
            count += call.name == "end";
        }
        return count;
    }

    SceneLayer* layer = nullptr;
    engine::TouchInput* input = nullptr;
};

TEST_F(QuitPopTest, BackKeyReleaseOpensOneQuitPopUpOnTopOfTheLayer) {
    // Neither the release of another key nor the press of the back key may open anything; the
    // pop-up comes with the back key's release.
    key(EventKeyboard::KeyCode::KEY_NONE, false);
    key(EventKeyboard::KeyCode::KEY_BACK, true);
    EXPECT_TRUE(quitPops().empty());

    key(EventKeyboard::KeyCode::KEY_BACK, false);
    ASSERT_EQ(quitPops().size(), 1u);
    auto* quit = dynamic_cast<QuitPop*>(quitPops()[0]);
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->getLocalZOrder(), SceneTools::QUIT_DEPTH);
    EXPECT_EQ(quit->getTag(), PAUSE_EXEMPT_TAG);

    // The first repeat comes while the pop-up is still dropping in, the second after it has
    // settled. Comparing with the same pointer also rules out a replacement.
    back();
    step(0.5f);
    back();
    EXPECT_EQ(quitPops(), std::vector<Node*>{quit});
}

TEST_F(QuitPopTest, LaysOutItsLayoutCentredWithTheBackgroundStretched) {
    Node* quit = openQuitPop();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    Node* root = seekChildByName(quit, "tuichu");
    ASSERT_NE(root, nullptr);
    // The layout is 1280 wide and is centred by half the spare width, while the background is
    // scaled to cover it. A visible width of 1480 would give an offset of 100 and a scale of
    // 1.15625.
    EXPECT_EQ(root->getPosition(), Vec2((visible.width - 1280) / 2, 0));
    EXPECT_FLOAT_EQ(seekChildByName(quit, "Image_3")->getScaleX(), visible.width / 1280);
    for (const char* name : {"quedingjia", "quxiaojia"}) {
        auto* button = seekChildByNameWithRetType<engine::Button>(quit, name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->isPressedActionEnabled()) << name;
    }
}

TEST_F(QuitPopTest, CancelClosesThePopUpAndTheBackKeyOpensANewOne) {
    Node* first = openQuitPop();
    Node* cancel = seekChildByName(first, "quxiaojia");
    Node* picture = seekChildByName(first, "cancelbutton");

    // The node that takes the touch and the picture that grows are two different nodes. Both calls
    // use touch id 7, so they belong to one finger.
    input->began(7, worldOf(cancel));
    EXPECT_FLOAT_EQ(picture->getScale(), 1.1f);
    input->ended(7, worldOf(cancel));
    EXPECT_FLOAT_EQ(picture->getScale(), 1.0f);
    EXPECT_EQ(effectsPlayed("noname.wav"), 1);
    EXPECT_EQ(analyticsEnds(), 0);

    step(0.2f);
    back();  // still closing: the old one counts
    EXPECT_EQ(quitPops(), std::vector<Node*>{first});
    // After 0.4 s in all the closing has finished, and the layer may open a pop-up again.
    step(0.2f);
    EXPECT_TRUE(quitPops().empty());

    back();
    ASSERT_EQ(quitPops().size(), 1u);
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());
}

TEST_F(QuitPopTest, ConfirmEndsTheAnalyticsSessionThenTheApplication) {
    Node* quit = openQuitPop();
    Node* confirm = seekChildByName(quit, "quedingjia");
    Node* picture = seekChildByName(quit, "okbutton");

    input->began(7, worldOf(confirm));
    EXPECT_FLOAT_EQ(picture->getScale(), 1.1f);
    // A press alone must not quit; confirming takes effect when the finger lifts.
    EXPECT_EQ(analyticsEnds(), 0);
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());
    input->ended(7, worldOf(confirm));

    EXPECT_FLOAT_EQ(picture->getScale(), 1.0f);
    EXPECT_EQ(effectsPlayed("noname.wav"), 1);
    ASSERT_FALSE(umeng::MobClickCpp::calls().empty());
    // back() on an empty vector is undefined, hence the ASSERT before it. The last name shows that
    // nothing was reported after the session ended, and the count below shows that it ended once.
    EXPECT_EQ(umeng::MobClickCpp::calls().back().name, "end");
    EXPECT_EQ(analyticsEnds(), 1);
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
}

TEST_F(QuitPopTest, ADraggedOffPressActsNot) {
    Node* quit = openQuitPop();
    Node* confirm = seekChildByName(quit, "quedingjia");
    input->began(7, worldOf(confirm));
    // The finger slides to the corner and lifts there: the picture returns to its normal size, but
    // the button does not act.
    input->moved(7, Vec2(5, 5));
    input->ended(7, Vec2(5, 5));
    EXPECT_FLOAT_EQ(seekChildByName(quit, "okbutton")->getScale(), 1.0f);
    EXPECT_EQ(analyticsEnds(), 0);
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());
}

TEST_F(QuitPopTest, APausedSceneLayerIgnoresTheBackKey) {
    pauseAllChildren(layer);
    back();
    EXPECT_TRUE(quitPops().empty());

    // Resuming has to undo the pause, so the same key now opens the pop-up.
    resumeAllChildren(layer);
    back();
    EXPECT_EQ(quitPops().size(), 1u);
}

}  // namespace
