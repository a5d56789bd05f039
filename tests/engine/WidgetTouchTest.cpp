/*
 * Checks which widget receives a touch, what it reports and how buttons and images look while this
 * happens. Helpers place buttons by their centre and panels by their corner, and attach listeners
 * that write phases and clicks to one log. The hit tests vary z order, swallowing, visibility,
 * clipping and parentage, then compare that log. The drawing tests add scratch pictures and a
 * recording renderer to compare sizes, textures and widths before, during and after a press.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PictureFiles.h"
#include "SceneProbe.h"
#include "engine/event/TouchInput.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Texture.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"
#include "support/Harness.h"

using engine::Button;
using engine::Layout;
using engine::Node;
using engine::Ref;
using engine::Size;
using engine::Vec2;
using engine::Widget;
using Type = engine::Widget::TouchEventType;

namespace {

// There is no default case, so a compiler that checks enum switches can point out an enumerator
// not handled here. The "?" is reached only by a value outside the listed ones.
const char* phase(Type type) {
    switch (type) {
        case Type::BEGAN:
            return "began";
        case Type::MOVED:
            return "moved";
        case Type::ENDED:
            return "ended";
        case Type::CANCELED:
            return "cancelled";
    }
    return "?";
}

// A scene with touch input; widgets log "name:phase" and "name:click".
class WidgetTouch : public engine_test::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        input = new engine::TouchInput(engine::Director::getInstance()->getEventDispatcher());
    }
    void TearDown() override {
        delete input;
        HeadlessTest::TearDown();
        // Drops the shared file utilities, whose root path ButtonLook sets to its own pictures, so
        // the next test does not inherit it.
        engine::FileUtils::destroyInstance();
    }

    // A button without pictures covering `size` around `center`.
    Button* button(Node* parent, const std::string& name, const Vec2& center,
                   const Size& size = Size(80, 40)) {
        Button* b = Button::create();
        // Must be off for the size set next to hold, since a button otherwise takes its size from
        // its picture or title.
        b->ignoreContentAdaptWithSize(false);
        b->setContentSize(size);
        b->setPosition(center);
        record(b, name);
        parent->addChild(b);
        return b;
    }

    Layout* panel(Node* parent, const std::string& name, const Vec2& corner, const Size& size,
                  int z = 0) {
        Layout* p = Layout::create();
        p->setContentSize(size);
        p->setPosition(corner);
        // Panels need touch switched on explicitly, which button() does without.
        p->setTouchEnabled(true);
        record(p, name);
        parent->addChild(p, z);
        return p;
    }

    // Touch phases and clicks use separate listeners, so a log shows both and their order. The
    // name is copied into the callbacks, and a clone carrying them logs under the same name.
    void record(Widget* widget, const std::string& name) {
        widget->setName(name);
        widget->addTouchEventListener(
            [this, name](Ref*, Type type) { log.push_back(name + ":" + phase(type)); });
        widget->addClickEventListener([this, name](Ref*) { log.push_back(name + ":click"); });
    }

    void tap(const Vec2& at) {
        input->began(1, at);
        input->ended(1, at);
    }

    engine::TouchInput* input = nullptr;
    std::vector<std::string> log;
};

TEST_F(WidgetTouch, AButtonGetsBeganEndedAndAClick) {
    button(scene(), "ok", Vec2(100, 100));
    // The button covers x 60 to 140 and y 80 to 120, so this off-centre point still hits.
    tap(Vec2(130, 115));
    EXPECT_EQ(log, (std::vector<std::string>{"ok:began", "ok:ended", "ok:click"}));
}

TEST_F(WidgetTouch, ReleasingOffTheWidgetCancelsWithoutClick) {
    Button* b = button(scene(), "ok", Vec2(100, 100));
    input->began(1, Vec2(100, 100));
    EXPECT_TRUE(b->isHighlighted());
    // The highlight follows the finger: leaving the box clears it while the touch is still under
    // way.
    input->moved(1, Vec2(300, 300));
    EXPECT_FALSE(b->isHighlighted());
    input->ended(1, Vec2(300, 300));
    // The release point decides the outcome: off the widget it becomes a cancel, and no click
    // follows.
    EXPECT_EQ(log, (std::vector<std::string>{"ok:began", "ok:moved", "ok:cancelled"}));
}

TEST_F(WidgetTouch, ASwallowingPanelStopsWhatIsUnderIt) {
    button(scene(), "under", Vec2(100, 100));
    Layout* cover = panel(scene(), "cover", Vec2(0, 0), Size(400, 400), 1);
    tap(Vec2(100, 100));
    // The cover swallows without being told to, so the button below gets no entry at all.
    EXPECT_EQ(log, (std::vector<std::string>{"cover:began", "cover:ended", "cover:click"}));

    log.clear();
    cover->setSwallowTouches(false);
    tap(Vec2(100, 100));
    // With swallowing off both widgets go through the whole touch, the upper one first. The
    // cover's click comes right after its own ended, before the lower button hears of the release.
    EXPECT_EQ(log, (std::vector<std::string>{"cover:began", "under:began", "cover:ended",
                                             "cover:click", "under:ended", "under:click"}));
}

TEST_F(WidgetTouch, WidgetsThatCannotTakeTouchesGetNothing) {
    // Each entry breaks one condition on the button or its parent, applied once both are in the
    // scene.
    const std::vector<std::pair<std::string, std::function<void(Button*, Layout*)>>> cases = {
        {"disabled", [](Button* b, Layout*) { b->setEnabled(false); }},
        {"invisible", [](Button* b, Layout*) { b->setVisible(false); }},
        {"touch off", [](Button* b, Layout*) { b->setTouchEnabled(false); }},
        {"invisible parent", [](Button*, Layout* p) { p->setVisible(false); }},
        {"disabled parent widget", [](Button*, Layout* p) { p->setEnabled(false); }},
        {"paused", [](Button* b, Layout*) { b->pause(); }},
        {"outside the box", [](Button* b, Layout*) { b->setPosition(Vec2(300, 300)); }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        // A fresh holder per case keeps one change from leaking into the next; it is taken out
        // again at the end of the loop.
        Layout* holder = Layout::create();
        scene()->addChild(holder);
        Button* b = button(holder, "b", Vec2(100, 100));
        change(b, holder);
        log.clear();
        tap(Vec2(100, 100));
        EXPECT_TRUE(log.empty());
        holder->removeFromParent();
    }
}

TEST_F(WidgetTouch, APointClippedAwayByAnAncestorMisses) {
    // The button reaches from x 60 to 140; the clipping panel ends at x 120.
    Layout* window = Layout::create();
    window->setContentSize(Size(120, 200));
    window->setClippingEnabled(true);
    scene()->addChild(window);
    button(window, "inside", Vec2(100, 100));
    // Inside the button's own box but 10 beyond the panel's edge, so the clipped part must not
    // react.
    tap(Vec2(130, 100));
    EXPECT_TRUE(log.empty());
    tap(Vec2(110, 100));
    // Began, ended and click, so a point on the visible part counts as a full tap.
    EXPECT_EQ(log.size(), 3u);

    // A clipping node shows its children only over its stencil, here x 0 to 120.
    window->setClippingEnabled(false);
    // The first button also covers the points used below and would log there if it stayed.
    window->removeFromParent();
    auto* stencil = Node::create();
    stencil->setContentSize(Size(120, 200));
    auto* clipping = engine::ClippingNode::create(stencil);
    scene()->addChild(clipping);
    button(clipping, "stenciled", Vec2(100, 100));
    log.clear();
    tap(Vec2(130, 100));
    EXPECT_TRUE(log.empty());
    // Inverting shows the children outside the stencil, so the same point at x 130 now hits.
    clipping->setInverted(true);
    tap(Vec2(130, 100));
    EXPECT_EQ(log.front(), "stenciled:began");
}

TEST_F(WidgetTouch, AWidgetTakenOutWithCleanupAndAddedAgainStillTakesTouches) {
    Button* b = button(scene(), "moved", Vec2(100, 100));
    // Keeps the button alive between leaving the scene and joining the new parent; it is released
    // once that parent holds it.
    b->retain();
    b->removeFromParent();
    Layout* other = Layout::create();
    scene()->addChild(other);
    // The new parent sits at the origin, so the button stays at the same place on screen. Cleanup
    // drops node-bound listeners, so the button has to be registered anew to react.
    other->addChild(b);
    b->release();
    tap(Vec2(100, 100));
    EXPECT_EQ(log.front(), "moved:began");
}

TEST_F(WidgetTouch, ACloneKeepsPropertiesCallbacksAndChildren) {
    Layout* model = panel(scene(), "card", Vec2(10, 20), Size(200, 100));
    model->setTag(7);
    model->setSizePercent(Vec2(50, 25));
    model->setBackGroundColor(engine::Color3B(1, 2, 3));
    button(model, "buy", Vec2(50, 50));
    // A plain node, not a widget, to show that a clone takes over such children too, along with
    // their z order of 3.
    engine::Sprite* picture = engine::Sprite::create();
    picture->setName("portrait");
    model->addChild(picture, 3);

    auto* copy = dynamic_cast<Layout*>(model->clone());
    // Asserted instead of expected, as the lines below would dereference a null pointer.
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getName(), "card");
    EXPECT_EQ(copy->getTag(), 7);
    EXPECT_EQ(copy->getContentSize(), Size(200, 100));
    EXPECT_EQ(copy->getPosition(), Vec2(10, 20));
    EXPECT_EQ(copy->getSizePercent(), Vec2(50, 25));
    EXPECT_EQ(copy->getBackGroundColor(), engine::Color3B(1, 2, 3));
    ASSERT_EQ(copy->getChildrenCount(), 2u);
    EXPECT_NE(dynamic_cast<Button*>(copy->getChildByName("buy")), nullptr);
    ASSERT_NE(copy->getChildByName("portrait"), nullptr);
    EXPECT_EQ(copy->getChildByName("portrait")->getLocalZOrder(), 3);

    // The copy answers touches on its own, with the model's callbacks.
    model->setVisible(false);
    // The copied button keeps its position (50, 50) inside the card, so it is now centred on (550,
    // 550).
    copy->setPosition(Vec2(500, 500));
    scene()->addChild(copy);
    tap(Vec2(550, 550));
    EXPECT_EQ(log, (std::vector<std::string>{"buy:began", "buy:ended", "buy:click"}));
}

// Pictures from a scratch directory, drawn by the recording renderer.
class ButtonLook : public WidgetTouch {
  protected:
    void SetUp() override {
        WidgetTouch::SetUp();
        // The base set-up does not set a root path, so the pictures are made reachable here before
        // a test loads them.
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(pictures.path());
        pictures.add("normal.png", 100, 50);
        pictures.add("pressed.png", 100, 50);
    }

    // The width on screen of what the scene draws, one entry per draw.
    std::vector<float> drawnWidths() {
        // Each call draws the scene anew and refreshes the renderer's draw calls, so their
        // textures can be inspected right afterwards.
        std::vector<float> widths;
        for (const auto& [left, right] : engine_test::drawnSpans(renderer, scene())) {
            widths.push_back(right - left);
        }
        return widths;
    }

    engine_test::PictureFiles pictures;
    engine::HeadlessRenderer renderer;
};

TEST_F(ButtonLook, PressedPictureAndZoomShowOnlyWhilePressed) {
    Button* b = Button::create("normal.png", "pressed.png");
    b->setPosition(Vec2(200, 200));
    scene()->addChild(b);
    EXPECT_EQ(b->getContentSize(), Size(100, 50));
    EXPECT_EQ(drawnWidths(), std::vector<float>{100});

    input->began(1, Vec2(200, 200));
    // Renders the pressed state and also makes sure that draw 0 exists before it is read.
    ASSERT_EQ(drawnWidths().size(), 1u);
    EXPECT_EQ(renderer.getDrawCalls()[0].texture->getPath(), pictures.path() + "/pressed.png");
    EXPECT_EQ(drawnWidths(), std::vector<float>{100});
    input->ended(1, Vec2(200, 200));

    b->setPressedActionEnabled(true);
    input->began(1, Vec2(200, 200));
    // With the pressed action on, the picture is drawn a tenth larger: 100 becomes 110.
    EXPECT_FLOAT_EQ(drawnWidths().at(0), 110);
    // The hit box and the node's own scale stay.
    EXPECT_EQ(b->getContentSize(), Size(100, 50));
    EXPECT_EQ(b->getScale(), 1.0f);
    input->ended(1, Vec2(200, 200));
    EXPECT_EQ(drawnWidths(), std::vector<float>{100});
    EXPECT_EQ(renderer.getDrawCalls()[0].texture->getPath(), pictures.path() + "/normal.png");
}

TEST_F(ButtonLook, ATitleSitsInTheMiddleAndSizesAButtonWithoutPictures) {
    Button* b = Button::create();
    b->setTitleText("确定");
    b->setTitleFontSize(30);
    b->setTitleColor(engine::Color3B(255, 0, 0));
    EXPECT_EQ(b->getTitleText(), "确定");
    EXPECT_GT(b->getContentSize().width, 0);
    // Without a picture the button takes exactly the size of its title.
    EXPECT_EQ(b->getContentSize(), b->getTitleRenderer()->getContentSize());
    b->loadTextureNormal("normal.png");
    EXPECT_EQ(b->getContentSize(), Size(100, 50));
    // The picture now sets the size, and the title moves to its middle, half of 100 by 50.
    EXPECT_EQ(b->getTitleRenderer()->getPosition(), Vec2(50, 25));
    EXPECT_EQ(b->getTitleColor(), engine::Color3B(255, 0, 0));
}

TEST_F(ButtonLook, AnImageStretchedOverAFixedSizeOrFollowingItsPicture) {
    engine::ImageView* image = engine::ImageView::create("normal.png");
    image->setPosition(Vec2(300, 300));
    scene()->addChild(image);
    EXPECT_EQ(image->getContentSize(), Size(100, 50));
    image->setTextureRect(engine::Rect(0, 0, 40, 20));
    // While the image follows its picture, narrowing the texture rectangle shrinks the widget as
    // well.
    EXPECT_EQ(image->getContentSize(), Size(40, 20));

    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(Size(400, 10));
    // With a fixed size the 40-wide part is stretched over the full 400.
    EXPECT_EQ(drawnWidths(), std::vector<float>{400});
}

}  // namespace
