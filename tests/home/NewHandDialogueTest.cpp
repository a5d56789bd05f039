/*
 * Tests the guide overlay on a small screen built for the purpose, where every touch the overlay
 * lets through is counted. The arguments of create() decide which parts exist: a speech bubble, a
 * hint, a dark veil with a hole over the target, and a finger. The tests check these parts, their
 * animation, which touches pass, that a tap action runs once, and the drawn pixels. A tap action
 * runs on the overlay in the frame after the tap, so a frame must be stepped before its effect is
 * checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/UIHelpers.h"
#include "data/Dialogue.h"
#include "data/User.h"
#include "engine/action/CallFunc.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "home/NewHandDialogue.h"
#include "support/ScreenTest.h"

using engine::Node;
using engine::Vec2;
using engine::Widget;

namespace {

// A stand-in for the screen under the overlay: a layer at the origin holding a backdrop that
// takes every touch nothing above it took, a target picture and a real button beside it, both
// inside the hole of the stencil "tuichu_di.png" (1280 x 420) and inside a moved parent, so
// world positions differ from local ones.
class NewHandDialogueTest : public screen_test::ScreenTest {
  protected:
    static constexpr const char* STENCIL = "tuichu_di.png";
    static constexpr engine::Color4B SCREEN_COLOUR{200, 170, 90, 255};

    void SetUp() override {
        ScreenTest::SetUp();
        screen = engine::Layer::create();
        scene()->addChild(screen);
        // A plain, known colour under everything lets the screenshot tests compute what a dimmed
        // pixel should be.
        screen->addChild(engine::LayerColor::create(SCREEN_COLOUR));
        auto* backdrop = engine::Layout::create();
        // It fills the visible area and is added before the card, so the button on the card gets
        // its touches first and the backdrop counts only what the button left.
        backdrop->setContentSize(engine::Director::getInstance()->getVisibleSize());
        backdrop->setTouchEnabled(true);
        backdrop->addTouchEventListener([this](engine::Ref*, Widget::TouchEventType type) {
            backdropTouches += type == Widget::TouchEventType::BEGAN;
        });
        screen->addChild(backdrop);
        Node* card = Node::create();
        // The shift puts the picture at world (700, 500) and the button at (1000, 500). Code that
        // mixes up local and world positions would miss both.
        card->setPosition(300, 200);
        screen->addChild(card);
        target = engine::ImageView::create("queding.png");
        target->setPosition(Vec2(400, 300));
        card->addChild(target);
        button = engine::Button::create("quxiao.png");
        button->setPosition(Vec2(700, 300));
        button->addTouchEventListener(
            [this](engine::Ref*, Widget::TouchEventType type) { buttonTouches.push_back(type); });
        card->addChild(button);
    }

    // A tap at a world point, then the frame in which a tap action runs.
    void tapAt(const Vec2& point) {
        touches().began(1, point);
        touches().ended(1, point);
        stepFrames(1);
    }
    // Goes by the node's centre in world space, so it can be used for nodes inside the moved card.
    void tapAt(Node* node) { tapAt(worldCentre(node)); }
    engine::CallFunc* countingAction() {
        return engine::CallFunc::create([this] { ++actionRuns; });
    }
    // A null overlay fails the test here without being added, and is handed back for the caller to
    // check. The default depth puts the overlay above everything else on the screen.
    NewHandDialogue* addOverlay(NewHandDialogue* overlay, int depth = 100) {
        EXPECT_NE(overlay, nullptr);
        if (overlay) {
            screen->addChild(overlay, depth);
        }
        return overlay;
    }
    // Gives null both when there is no such child and when it is not a clipping node, so a test
    // can use it to check that the mask is absent.
    static engine::ClippingNode* maskOf(NewHandDialogue* overlay) {
        return dynamic_cast<engine::ClippingNode*>(overlay->getChildByName("mask"));
    }

    engine::Layer* screen = nullptr;
    engine::ImageView* target = nullptr;
    engine::Button* button = nullptr;
    std::vector<Widget::TouchEventType> buttonTouches;
    int backdropTouches = 0;
    int actionRuns = 0;
};

// Names a node without needing it, so that the table below can be constant data made before any
// fixture exists.
enum class Target { None, Picture, Button };

// One way a screen makes the overlay, and what it then holds.
struct Form {
    const char* caller;
    // -1 stands for no bubble. 0 is a real dialogue id, as the home battle step shows, so a test
    // for zero would lose that bubble.
    int dialogueId;
    Target target;
    Target fingerTarget;
    bool tapAction;
    // 0 means no scale was asked for and leaves the stencil at 1.0, while 0.8 is taken as it is.
    float scale;
    // Expected:
    bool bubble;
    // Expected only in the first-run row, which has dialogue 1 and no target.
    bool hint;
    bool hole;
    // The finger goes to its own target if there is one and to the hole's target otherwise: the
    // stage selection opens the hole on the picture but points at the button.
    Target pointedAt;
    float stencilScale;
};

const Form kForms[] = {
    {"stage selection", -1, Target::Picture, Target::Button, true, 0, false, false, true,
     Target::Button, 1.0f},
    {"first run", 1, Target::None, Target::None, false, 0, true, true, false, Target::None, 0},
    {"home chariot turn", 2, Target::Picture, Target::None, false, 0, true, false, true,
     Target::Picture, 1.0f},
    {"home battle step", 0, Target::Button, Target::None, false, 0, true, false, true,
     Target::Button, 1.0f},
    {"battle guide", 3, Target::Picture, Target::None, false, 0.8f, true, false, true,
     Target::Picture, 0.8f},
};

TEST_F(NewHandDialogueTest, EachCallersFormHoldsItsBubbleHintHoleAndFinger) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.caller);
        // Turns the table's name into the fixture's node, with None as null. The cast gives the
        // branches one common type, as the picture and the button are different classes.
        auto nodeOf = [this](Target which) -> Node* {
            return which == Target::Picture  ? static_cast<Node*>(target)
                   : which == Target::Button ? button
                                             : nullptr;
        };
        // An empty stencil name goes together with a null target; such a row has no mask and no
        // finger.
        NewHandDialogue* overlay = addOverlay(NewHandDialogue::create(
            form.dialogueId, form.target == Target::None ? "" : STENCIL, nodeOf(form.target),
            nodeOf(form.fingerTarget), form.tapAction ? countingAction() : nullptr, form.scale));
        ASSERT_NE(overlay, nullptr);

        Node* bubble = overlay->getChildByName("donghuazuo");
        ASSERT_EQ(bubble != nullptr, form.bubble);
        if (bubble) {
            EXPECT_EQ(bubble->getLocalZOrder(), NewHandDialogue::BUBBLE_DEPTH);
            EXPECT_FLOAT_EQ(bubble->getScale(), 1.2f);
            EXPECT_EQ(bubble->getContentSize(), visible);
            auto* text = seekChildByNameWithRetType<engine::Text>(bubble, "Text_1");
            ASSERT_NE(text, nullptr);
            EXPECT_FALSE(text->getString().empty());
            EXPECT_EQ(text->getString(),
                      data::Dialogue::getInstance()->getNewHandDialogueByID(form.dialogueId));
        }

        Node* hint = overlay->getChildByName("hint");
        ASSERT_EQ(hint != nullptr, form.hint);
        if (hint) {
            EXPECT_EQ(hint->getLocalZOrder(), NewHandDialogue::BUBBLE_DEPTH);
            EXPECT_EQ(hint->getPosition(), Vec2(visible.width / 2, visible.height - 200));
        }

        engine::ClippingNode* mask = maskOf(overlay);
        Node* finger = overlay->getChildByName("finger");
        ASSERT_EQ(mask != nullptr, form.hole);
        ASSERT_EQ(finger != nullptr, form.hole);
        if (mask) {
            EXPECT_EQ(mask->getLocalZOrder(), NewHandDialogue::MASK_DEPTH);
            // Inverted, the mask draws its veil only where the stencil is not. The threshold lets
            // stencil pixels of low alpha count as outside, so the hole follows the picture's
            // shape and not its rectangle.
            EXPECT_TRUE(mask->isInverted());
            EXPECT_FLOAT_EQ(mask->getAlphaThreshold(), 0.5f);
            Node* stencil = mask->getStencil();
            ASSERT_NE(stencil, nullptr);
            // The stencil hangs in the overlay, not in the card, so it needs the target's world
            // position.
            EXPECT_EQ(stencil->getPosition(), worldCentre(nodeOf(form.target)));
            EXPECT_FLOAT_EQ(stencil->getScale(), form.stencilScale);
            ASSERT_EQ(mask->getChildrenCount(), 1u);
            auto* veil = dynamic_cast<engine::LayerColor*>(mask->getChildren()[0]);
            ASSERT_NE(veil, nullptr);
            EXPECT_EQ(veil->getColor(), engine::Color3B(0, 0, 0));
            EXPECT_EQ(veil->getOpacity(), 150);
            EXPECT_EQ(veil->getContentSize(), visible);
            // Dark everywhere but over the target.
            EXPECT_FALSE(mask->isVisibleAt(worldCentre(nodeOf(form.target))));
            EXPECT_TRUE(mask->isVisibleAt(Vec2(10, 10)));
        }
        if (finger) {
            EXPECT_EQ(finger->getLocalZOrder(), NewHandDialogue::FINGER_DEPTH);
            EXPECT_EQ(finger->getPosition(), worldCentre(nodeOf(form.pointedAt)) + Vec2(60, 60));
            EXPECT_FLOAT_EQ(finger->getScale(), 1.2f);
        }
        // Taken away before the next row, so that two overlays are never on the screen together.
        overlay->removeFromParent();
    }
}

TEST_F(NewHandDialogueTest, TheBubblePlaysItsTimelineOnceAndTheHintAndFingerPulseForever) {
    NewHandDialogue* guide =
        addOverlay(NewHandDialogue::create(2, STENCIL, target, nullptr, nullptr, 0));
    NewHandDialogue* firstRun =
        addOverlay(NewHandDialogue::create(1, "", nullptr, nullptr, nullptr, 0));
    // This is the node moved by the timeline, not the bubble's root, whose scale is fixed at 1.2.
    Node* bubble = seekChildByName(guide, "duihuakuang");
    Node* finger = guide->getChildByName("finger");
    Node* hint = firstRun->getChildByName("hint");
    EXPECT_LT(bubble->getOpacity(), 255);

    step(0.6f);  // the hint's first half, the finger's first part
    // The hint reaches 0.9 after 0.6 s and 1.1 after 1.2 s, so one round takes 1.2 s and 12 s are
    // exactly ten rounds.
    EXPECT_NEAR(hint->getScale(), 0.9f, 1e-3);
    EXPECT_EQ(bubble->getOpacity(), 255);
    EXPECT_FLOAT_EQ(bubble->getScale(), 1.0f);
    step(0.6f);
    EXPECT_NEAR(hint->getScale(), 1.1f, 1e-3);
    EXPECT_NEAR(finger->getScale(), 0.9f, 1e-3);  // 1.2 held for 0.7 s, then down in 0.5 s

    step(12.0f);  // ten more rounds of the hint
    EXPECT_NEAR(hint->getScale(), 1.1f, 1e-3);
    step(0.6f);
    EXPECT_NEAR(hint->getScale(), 0.9f, 1e-3);
    // The bubble's timeline ran once: it holds its last frame.
    for (int frame = 0; frame < 30; ++frame) {
        stepFrames(1);
        EXPECT_FLOAT_EQ(bubble->getScale(), 1.0f);
        EXPECT_EQ(bubble->getOpacity(), 255);
    }
}

TEST_F(NewHandDialogueTest, OnlyTouchesInsideTheFingerTargetsBoxReachTheScreenBelow) {
    // The hole lies over the picture but the finger points at the button, so the two differ and
    // the test can tell which of them decides about touches.
    NewHandDialogue* overlay =
        addOverlay(NewHandDialogue::create(-1, STENCIL, target, button, countingAction(), 0));
    engine::ClippingNode* mask = maskOf(overlay);
    const Vec2 centre = worldCentre(button);
    const float halfWidth = button->getContentSize().width / 2;

    // Both inside the hole: the target itself, and just past the button's edge.
    for (const Vec2& swallowed : {worldCentre(target), centre + Vec2(halfWidth + 1, 0)}) {
        SCOPED_TRACE(swallowed.x);
        EXPECT_FALSE(mask->isVisibleAt(swallowed));
        tapAt(swallowed);
        EXPECT_EQ(backdropTouches, 0);
        EXPECT_TRUE(buttonTouches.empty());
        EXPECT_EQ(actionRuns, 0);
    }

    // The real button gets the very touch that the overlay let through.
    touches().began(1, centre + Vec2(halfWidth - 1, 0));
    EXPECT_EQ(buttonTouches, std::vector<Widget::TouchEventType>{Widget::TouchEventType::BEGAN});
    touches().ended(1, centre + Vec2(halfWidth - 1, 0));
    EXPECT_EQ(buttonTouches.back(), Widget::TouchEventType::ENDED);
    EXPECT_EQ(actionRuns, 0);  // the action runs on the overlay, in the next frame
    stepFrames(1);
    EXPECT_EQ(actionRuns, 1);
}

TEST_F(NewHandDialogueTest, TheTapActionRunsOnceHoweverOftenThePlayerTaps) {
    // Nothing removes the overlay between the taps, so it has to remember by itself that its
    // action is spent.
    addOverlay(NewHandDialogue::create(-1, STENCIL, target, button, countingAction(), 0));
    tapAt(button);
    tapAt(button);
    tapAt(button);
    EXPECT_EQ(actionRuns, 1);
    // Later taps still reach the button.
    EXPECT_EQ(std::count(buttonTouches.begin(), buttonTouches.end(), Widget::TouchEventType::ENDED),
              3);
}

TEST_F(NewHandDialogueTest, TheStageGuidesActionAdvancesTheGuideProgressByOne) {
    data::User* user = data::User::getInstance();
    user->addNewHandProgress();
    ASSERT_EQ(user->getNewHandProgress(), 1);
    addOverlay(NewHandDialogue::create(
        -1, STENCIL, target, button,
        engine::CallFunc::create([user] { user->addNewHandProgress(); }), 0));
    // Two taps, but progress goes from 1 to 2 and not to 3; a repeated action would skip a step of
    // the guide.
    tapAt(button);
    tapAt(button);
    EXPECT_EQ(user->getNewHandProgress(), 2);
}

TEST_F(NewHandDialogueTest, WithoutATargetEveryTouchGoesThroughAndTheActionRunsOnce) {
    addOverlay(NewHandDialogue::create(0, "", nullptr, nullptr, countingAction(), 0));
    // This point meets only the backdrop. It uses up the action, and the next tap goes to the
    // button, so one backdrop touch and one run are left.
    tapAt(Vec2(5, 5));
    tapAt(button);
    EXPECT_EQ(actionRuns, 1);
    EXPECT_EQ(backdropTouches, 1);
    EXPECT_EQ(buttonTouches.back(), Widget::TouchEventType::ENDED);
}

TEST_F(NewHandDialogueTest, WithoutATargetOrAnActionTheOverlayTakesNoTouch) {
    // Lies above the button and the backdrop at depth 20, so both taps arrive only because the
    // overlay takes no part in touch handling.
    NewHandDialogue* overlay =
        addOverlay(NewHandDialogue::create(1, "", nullptr, nullptr, nullptr, 0), 20);
    tapAt(button);
    tapAt(Vec2(5, 5));
    EXPECT_EQ(buttonTouches.back(), Widget::TouchEventType::ENDED);
    EXPECT_EQ(backdropTouches, 1);
    EXPECT_EQ(overlay->getParent(), screen);  // it never removes itself
}

TEST_F(NewHandDialogueTest, ABubbleLayoutWithoutItsTextIsRefused) {
    // The folder with the incomplete layout comes first, so its file is found before the real one,
    // while the pictures can still come from the second folder.
    engine::FileUtils::getInstance()->setSearchPaths(
        {std::string(BRIMEL_TEST_DATA_DIR) + "/layouts/broken", "studioRes/ui"});
    EXPECT_EQ(NewHandDialogue::create(1, "", nullptr, nullptr, countingAction(), 0), nullptr);
    // Without a bubble the layout is not read.
    EXPECT_NE(NewHandDialogue::create(-1, STENCIL, target, nullptr, nullptr, 0), nullptr);
}

TEST_F(NewHandDialogueTest, TheScreenIsDarkenedButInTheHoleAndTheBubbleReads) {
    addOverlay(NewHandDialogue::create(2, STENCIL, target, nullptr, nullptr, 0));
    step(0.5f);
    const screen_test::Screenshot shot = screenshot("NewHandDialogue");
    // The stencil reaches 640 units sideways and 210 up from its centre. 500 across and 150 up is
    // inside; another 100 up makes 250 and is outside.
    const Vec2 inHole = worldCentre(target) + Vec2(500, 150);
    const engine::Color4B lit = shot.at(inHole);
    const engine::Color4B dark = shot.at(inHole + Vec2(0, 100));
    EXPECT_EQ(lit.r, SCREEN_COLOUR.r);
    // The black veil has opacity 150 of 255, so 105 parts of the colour remain: 200 * 105 / 255 is
    // about 82. The tolerance of 3 allows for rounding while drawing.
    EXPECT_NEAR(dark.r, SCREEN_COLOUR.r * (255 - 150) / 255, 3);
}

TEST_F(NewHandDialogueTest, TheFirstRunsOverlayShowsItsTextAndTheHintUndimmed) {
    addOverlay(NewHandDialogue::create(1, "", nullptr, nullptr, nullptr, 0), 20);
    step(0.5f);
    const screen_test::Screenshot shot = screenshot("NewHandDialogueFirstRun");
    // Without a target there is no veil, so a pixel at the edge keeps the backdrop's full red of
    // 200.
    EXPECT_EQ(shot.at(Vec2(5, 900)).r, SCREEN_COLOUR.r);
}

}  // namespace
