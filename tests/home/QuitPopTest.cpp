/*
 * Sends simulated keys and touches to a scene layer and checks what the back key's pop-up leaves
 * in the scene, the effects and analytics logs and the director. Pop-ups are found by node name
 * among the children of the fixture's layer, which is built anew for each case. Cases that touch
 * the pop-up open it through openQuitPop, which steps past the drop-in first so that touch points
 * are taken from nodes at rest. The drawing case reads pixels of a screenshot instead.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/SceneTools.h"
#include "core/UIHelpers.h"
#include "engine/base/Create.h"
#include "engine/platform/Director.h"
#include "engine/ui/Button.h"
#include "home/QuitPop.h"
#include "support/ScreenTest.h"

using engine::EventKeyboard;
using engine::Node;
using engine::Vec2;

namespace {

// Adds only a create() to SceneTools, so the back-key handling under test is the base class's own.
class SceneLayer : public SceneTools {
  public:
    static SceneLayer* create() { return engine::createWithInit<SceneLayer>(); }
};

// One scene layer in the running scene (effects volume on).
class QuitPopTest : public screen_test::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        layer = SceneLayer::create();
        scene()->addChild(layer);
    }

    // Looks at direct children only and returns each match rather than the first, so a case can
    // tell one pop-up from two.
    std::vector<Node*> quitPops() const {
        std::vector<Node*> found;
        for (Node* child : layer->getChildren()) {
            if (child->getName() == "quit") {
                found.push_back(child);
            }
        }
        return found;
    }
    // The pop-up the back key opens, once it has dropped in.
    Node* openQuitPop() {
        back();
        // With no pop-up open, at(0) throws and the case fails here instead of going on with a bad
        // pointer.
        Node* quit = quitPops().at(0);
        step(0.5f);
        return quit;
    }
    int clicks() {
        int count = 0;
        for (const std::string& file : effectsPlayed()) {
            // The comparison adds 0 or 1: one matching file among three played gives 1.
            count += file == "noname.wav";
        }
        return count;
    }

    SceneLayer* layer = nullptr;
};

TEST_F(QuitPopTest, BackKeyReleaseOpensOneQuitPopUpOnTopOfTheLayer) {
    // Neither another key's release nor the press of the back key may open anything; the release
    // of the back key does.
    key(EventKeyboard::KeyCode::KEY_NONE, false);
    key(EventKeyboard::KeyCode::KEY_BACK, true);
    EXPECT_TRUE(quitPops().empty());

    key(EventKeyboard::KeyCode::KEY_BACK, false);
    ASSERT_EQ(quitPops().size(), 1u);
    // quitPops matches by name alone, so the cast confirms the type as well.
    auto* quit = dynamic_cast<QuitPop*>(quitPops()[0]);
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->getLocalZOrder(), SceneTools::QUIT_DEPTH);
    EXPECT_EQ(quit->getTag(), PAUSE_EXEMPT_TAG);

    // One more key arrives while the pop-up is still dropping in and one after it has settled.
    // Comparing pointers rules out a replacement as well as a second pop-up.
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
    // The layout is 1280 wide, so half the surplus goes on each side. At a visible width of 1560
    // the root sits at x = 140 and the background is scaled by 1.21875; at 1280 these are 0 and 1.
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
    // The button that takes the touch and the picture that grows are separate nodes, so the press
    // is sent to one and the scale read from the other.
    Node* cancel = seekChildByName(first, "quxiaojia");
    Node* picture = seekChildByName(first, "cancelbutton");

    touches().began(7, worldCentre(cancel));
    EXPECT_FLOAT_EQ(picture->getScale(), 1.1f);
    touches().ended(7, worldCentre(cancel));
    EXPECT_FLOAT_EQ(picture->getScale(), 1.0f);
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(analyticsCalls("end"), 0);

    // The closing takes longer than 0.2 s and is over by 0.4 s. A back key in between must find
    // the old pop-up still in place and open nothing.
    step(0.2f);
    back();  // still closing: the old one counts
    EXPECT_EQ(quitPops(), std::vector<Node*>{first});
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

    touches().began(7, worldCentre(confirm));
    EXPECT_FLOAT_EQ(picture->getScale(), 1.1f);
    // The press alone must only enlarge the picture; ending the session and the application waits
    // for the release.
    EXPECT_EQ(analyticsCalls("end"), 0);
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());
    touches().ended(7, worldCentre(confirm));

    EXPECT_FLOAT_EQ(picture->getScale(), 1.0f);
    EXPECT_EQ(clicks(), 1);
    // Stops the case on an empty log, because back() on an empty vector is undefined.
    ASSERT_FALSE(analytics().empty());
    EXPECT_EQ(analytics().back().name, "end");
    EXPECT_EQ(analyticsCalls("end"), 1);
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
}

TEST_F(QuitPopTest, ADraggedOffPressActsNot) {
    Node* quit = openQuitPop();
    // The finger goes down on confirm and lifts near the corner at (5, 5), so the press must be
    // undone without acting.
    drag(seekChildByName(quit, "quedingjia"), Vec2(5, 5));
    EXPECT_FLOAT_EQ(seekChildByName(quit, "okbutton")->getScale(), 1.0f);
    EXPECT_EQ(analyticsCalls("end"), 0);
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());
}

TEST_F(QuitPopTest, ATapOnCancelPlaysTheClickAndCloses) {
    Node* quit = openQuitPop();
    tap(seekChildByName(quit, "quxiaojia"));
    // The whole log is compared, so opening the pop-up must also have been silent.
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"noname.wav"});
    step(0.4f);
    EXPECT_TRUE(quitPops().empty());
}

// Core knows no screen: until start-up hands it the maker, the back key opens nothing.
TEST_F(QuitPopTest, WithoutAMakerTheBackKeyOpensNothing) {
    // The maker belongs to the class and not to one layer, so clearing it affects the layer
    // already built in SetUp.
    SceneTools::setQuitPopMaker(nullptr);
    back();
    EXPECT_TRUE(quitPops().empty());
}

TEST_F(QuitPopTest, APausedSceneLayerIgnoresTheBackKey) {
    pauseAllChildren(layer);
    back();
    EXPECT_TRUE(quitPops().empty());

    // Resuming the same layer and sending the same key shows that the pause, and not a dead key,
    // kept the pop-up away.
    resumeAllChildren(layer);
    back();
    EXPECT_EQ(quitPops().size(), 1u);
}

// What the player sees: the pop-up over the darkened scene, its two buttons on the dialog.
TEST_F(QuitPopTest, TheOpenPopUpIsDrawnOverTheVeil) {
    Node* quit = openQuitPop();
    const screen_test::Screenshot shot = screenshot("QuitPop");
    ASSERT_FALSE(shot.rgba.empty());
    EXPECT_EQ(shot.width, 1280);
    EXPECT_EQ(shot.height, 720);

    // The veil over the empty scene: black at opacity 178 over the clear colour.
    const engine::Color4B corner = shot.at(Vec2(5, 5));
    // Opacity 178 lets 77/255, about 30%, of the clear colour through, so a clear colour whose
    // channels sum to 150 ends near 45.
    EXPECT_LT(corner.r + corner.g + corner.b, 60);
    // The dialog stands out of the veil, and each button's picture out of the dialog, where
    // their nodes are (away from the words printed on their middles).
    const auto inside = [&](const char* name) {
        Node* node = seekChildByName(quit, name);
        const engine::Size size = node->getContentSize();
        // The point is taken in the node's own space and then converted, so the node's place and
        // scale count. A 200 by 100 node is sampled at (40, 35).
        return shot.at(node->convertToWorldSpace(Vec2(size.width * 0.2f, size.height * 0.35f)));
    };
    const auto distance = [](const engine::Color4B& a, const engine::Color4B& b) {
        // Sums the channel differences and ignores alpha: (10, 20, 30) and (40, 20, 10) are 30 + 0
        // + 20 = 50 apart, too close for the limit of 60 used below.
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    const engine::Color4B dialog = inside("Image_3");
    EXPECT_GT(distance(dialog, corner), 60);
    for (const char* name : {"okbutton", "cancelbutton"}) {
        EXPECT_GT(distance(inside(name), dialog), 60) << name;
    }
    // Confirm is green, cancel red.
    const engine::Color4B ok = inside("okbutton");
    // The leading channel must beat each other one by more than 40: (60, 110, 50) passes as green,
    // (80, 110, 50) does not.
    EXPECT_GT(ok.g, ok.r + 40);
    EXPECT_GT(ok.g, ok.b + 40);
    const engine::Color4B cancel = inside("cancelbutton");
    EXPECT_GT(cancel.r, cancel.g + 40);
    EXPECT_GT(cancel.r, cancel.b + 40);
}

}  // namespace
