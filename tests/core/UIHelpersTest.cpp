/*
 * Checks the scene helpers: searching nodes by name, pausing and resuming a subtree, reading
 * colours, and short-lived floating labels. The tests build small node trees in a headless scene
 * and advance time themselves with step() and stepFrames(), so movement and removal can be checked
 * at exact moments. The colour checks need no scene and run without the fixture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/UIHelpers.h"
#include "engine/action/MoveBy.h"
#include "engine/platform/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "support/Harness.h"

using engine::Color3B;
using engine::Label;
using engine::Node;
using engine::Vec2;

namespace {

class UIHelpersTest : public engine_test::HeadlessTest {};

// Two nodes are called "target": one three levels below the root on the first branch, the other a
// direct child on the second. Pre-order finishes the first branch before it looks at the second,
// so the deeper node wins; a search level by level would return the other.
TEST_F(UIHelpersTest, SeekChildByNameWalksPreOrderAndTakesTheFirstMatch) {
    Node* root = addNode(scene(), "root");
    Node* first = addNode(root, "first");
    // The inner call returns the new "inner" node, which becomes the parent of "target".
    Node* deep = addNode(addNode(first, "inner"), "target");
    Node* second = addNode(root, "target");
    addNode(second, "only-in-second");

    // The starting node itself is compared before its children.
    EXPECT_EQ(seekChildByName(root, "root"), root);
    EXPECT_EQ(seekChildByName(root, "target"), deep);
    EXPECT_EQ(seekChildByName(second, "target"), second);
    EXPECT_EQ(seekChildByName(root, "only-in-second")->getParent(), second);
    EXPECT_EQ(seekChildByName(root, "absent"), nullptr);
    // Part of a name is not a match.
    EXPECT_EQ(seekChildByName(root, "targe"), nullptr);
    EXPECT_EQ(seekChildByName(nullptr, "root"), nullptr);
}

TEST_F(UIHelpersTest, TypedSeekReturnsNullForAnotherKind) {
    Node* root = addNode(scene(), "root");
    engine::Button* button = engine::Button::create();
    button->setName("button");
    root->addChild(button);
    engine::Text* caption = engine::Text::create();
    caption->setName("caption");
    root->addChild(caption);
    engine::Sprite* picture = engine::Sprite::create();
    picture->setName("picture");
    caption->addChild(picture);

    EXPECT_EQ(seekChildByNameWithRetType<engine::Button>(root, "button"), button);
    // The name exists but belongs to a Text, so the result is null and not a wrongly typed
    // pointer.
    EXPECT_EQ(seekChildByNameWithRetType<engine::Button>(root, "caption"), nullptr);
    EXPECT_EQ(seekChildByNameWithRetType<engine::Text>(root, "button"), nullptr);
    // Every widget kind is also found as a widget; a plain sprite is not one.
    EXPECT_EQ(seekChildByNameWithRetType<engine::Widget>(root, "caption"), caption);
    EXPECT_EQ(seekChildByNameWithRetType<engine::Widget>(root, "picture"), nullptr);
    // The picture hangs below the caption, so the search also goes down through widgets.
    EXPECT_EQ(seekChildByNameWithRetType<engine::Sprite>(root, "picture"), picture);
    EXPECT_EQ(seekChildByNameWithRetType<engine::Button>(root, "absent"), nullptr);
}

// A layer holding a plain node and an exempt pop-up; the pop-up holds an untagged child and an
// exempt veil. Every node moves right by 10 per second, so its x tells whether it ran.
class PauseTree : public UIHelpersTest {
  protected:
    // The base SetUp must run first, since the layer is added to its scene. Each move lasts ten
    // seconds, longer than a test steps, so a node that stands still is paused and not finished.
    void SetUp() override {
        UIHelpersTest::SetUp();
        layer = addNode(scene(), "layer");
        plain = addNode(layer, "plain");
        pop = addNode(layer, "pop");
        pop->setTag(PAUSE_EXEMPT_TAG);
        popChild = addNode(pop, "popChild");
        veil = addNode(pop, "veil");
        veil->setTag(PAUSE_EXEMPT_TAG);
        for (Node* node : all()) {
            node->runAction(engine::MoveBy::create(10.0f, Vec2(100, 0)));
        }
    }

    // This order gives the positions in the expected vectors their meaning: layer, plain, pop,
    // popChild, veil.
    std::vector<Node*> all() const { return {layer, plain, pop, popChild, veil}; }

    // Steps one second and reports which nodes moved.
    std::vector<bool> movedInOneSecond() {
        std::vector<float> before;
        for (Node* node : all()) {
            before.push_back(node->getPositionX());
        }
        step(1.0f);
        std::vector<bool> moved;
        for (size_t i = 0; i < before.size(); ++i) {
            // Positions are relative to the parent, so a paused child does not count as moved when
            // its running parent carries it along.
            moved.push_back(all()[i]->getPositionX() > before[i]);
        }
        return moved;
    }

    Node* layer = nullptr;
    Node* plain = nullptr;
    Node* pop = nullptr;
    Node* popChild = nullptr;
    Node* veil = nullptr;
};

TEST_F(PauseTree, PauseSparesTaggedNodesButNotTheirUntaggedChildren) {
    // The layer is paused along with its descendants. The tag protects just the node that has it:
    // popChild stops under a running pop-up, while the veil runs because it is tagged itself.
    pauseAllChildren(layer);
    //                                   layer  plain  pop   popChild veil
    EXPECT_EQ(movedInOneSecond(), (std::vector<bool>{false, false, true, false, true}));
    EXPECT_TRUE(popChild->isPaused());

    resumeAllChildren(layer);
    EXPECT_EQ(movedInOneSecond(), (std::vector<bool>{true, true, true, true, true}));
}

TEST_F(PauseTree, ResumeWakesNodesPausedOnTheirOwn) {
    // Pauses the two tagged nodes directly. Resuming wakes them as well, so the tag is an
    // exception for pausing and not for resuming.
    pop->pause();
    veil->pause();
    resumeAllChildren(layer);
    EXPECT_EQ(movedInOneSecond(), (std::vector<bool>{true, true, true, true, true}));
}

TEST(ColourHelpers, ReadHexTextsAndQualities) {
    struct Case {
        const char* text;
        Color3B expected;
    };
    // Each pair of hex digits after the first character is one channel: "#FF8000" gives FF = 255,
    // 80 = 128 and 00 = 0. The later rows fix what malformed text gives, for instance 8 and not
    // 128 for the pair "8G".
    const Case hexCases[] = {
        {"#FF8000", {255, 128, 0}},
        {"#ffaa4d", {255, 170, 77}},
        {"#000000", {0, 0, 0}},
        {"XD570DF", {213, 112, 223}},  // the first character is never read
        {"#G0FFFF", {0, 255, 255}},    // a pair starting with a non-digit is 0
        {"#F0-1FF", {240, 0, 255}},    // no sign is read
        {"#8GFFFF", {8, 255, 255}},    // a pair reads up to its first non-digit
        {"#FF80", {255, 128, 0}},      // missing pairs are 0
        {"#F", {15, 0, 0}},
        {"", {0, 0, 0}},
    };
    for (const Case& c : hexCases) {
        EXPECT_EQ(hexToColor3B(c.text), c.expected) << c.text;
    }

    // Indexed by quality. Levels 0, 1 and 6 are white, as is -1 below, so levels outside 2 to 5
    // fall back to white here.
    const Color3B byQuality[] = {{255, 255, 255}, {255, 255, 255}, {0, 255, 0},    {85, 163, 255},
                                 {213, 112, 223}, {255, 170, 77},  {255, 255, 255}};
    for (int quality = 0; quality <= 6; ++quality) {
        EXPECT_EQ(hexToColor3BByLevel(quality), byQuality[quality]) << quality;
    }
    EXPECT_EQ(hexToColor3BByLevel(-1), Color3B::WHITE);
}

TEST_F(UIHelpersTest, FloatingTextsMoveForHalfASecondThenLeave) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const Vec2 centre(visible.width / 2, visible.height / 2);
    const Color3B gold(255, 237, 139);

    // A widget at (100, 200) inside a parent placed at (300, 50), so world = local + (300, 50).
    Node* panel = addNode(scene(), "panel", Vec2(300, 50));
    Node* widget = addNode(panel, "widget", Vec2(100, 200));

    // Holds a function instead of a label, so each label is created in its own turn of the loop.
    struct Case {
        const char* name;
        std::function<Label*()> make;
        Vec2 start;
        Vec2 end;
        Color3B color;
    };
    // The widget's world position is (100, 200) + (300, 50) = (400, 250). The yuanbao labels start
    // 80 above it at 330 or 50 below it at 200, and travel 100. The other labels travel 70, as
    // from 290 to 360.
    const Case cases[] = {
        {"GeneralUp", [] { return GeneralUpLabelUpEffects("+1"); }, {460, 290}, {460, 360}, gold},
        {"ChariotUD", [] { return ChariotUDLabelUpEffects("+1"); }, {460, 330}, {460, 400}, gold},
        {"SetLineUp", [] { return SetLineUpLabelUpEffects("+1"); }, centre, centre + Vec2(0, 70),
         gold},
        {"SetLineDown", [] { return SetLineDownLabelUpEffects("+1"); }, centre,
         centre - Vec2(0, 70), gold},
        {"Up", [] { return LabelUpEffects("+1"); }, centre, centre + Vec2(0, 70), gold},
        {"Down", [] { return LabelDownEffects("+1"); }, centre, centre - Vec2(0, 70), gold},
        {"Down2", [] { return LabelDownEffects2("+1"); }, {850, 440}, {850, 370}, gold},
        {"yuanbaoUp",
         [widget] { return yuanbaoLabelUpEffects("+1", widget); },
         {400, 330},
         {400, 430},
         Color3B::WHITE},
        {"yuanbaoDown",
         [widget] { return yuanbaoLabelDownEffects("+1", widget); },
         {400, 200},
         {400, 100},
         gold},
    };
    for (const Case& c : cases) {
        Label* label = c.make();
        // The label leaves its parent when its time is up. This extra reference keeps it alive for
        // the checks after that, and the release at the end of the loop gives it back.
        label->retain();
        scene()->addChild(label);
        EXPECT_EQ(label->getPosition(), c.start) << c.name;
        EXPECT_EQ(label->getColor(), c.color) << c.name;
        EXPECT_EQ(label->getSystemFontName(), "Aril") << c.name;
        EXPECT_EQ(label->getSystemFontSize(), 50.0f) << c.name;
        EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::CENTER) << c.name;
        EXPECT_EQ(label->getDimensions(), engine::Size()) << c.name;

        // Still attached after 29 frames and gone after the 30th, which pins the duration down to
        // a single frame.
        stepFrames(29);
        EXPECT_EQ(label->getParent(), scene()) << c.name;
        stepFrames(1);
        EXPECT_EQ(label->getParent(), nullptr) << c.name;
        // The end position is the sum of many small float steps, hence the tolerance.
        EXPECT_NEAR(label->getPositionX(), c.end.x, 0.01f) << c.name;
        EXPECT_NEAR(label->getPositionY(), c.end.y, 0.01f) << c.name;
        EXPECT_EQ(label->getNumberOfRunningActions(), 0u) << c.name;
        label->release();
    }
}

}  // namespace
