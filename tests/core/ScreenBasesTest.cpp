/*
 * Checks how sub-screens, pop-ups and the wait overlay move and which touches they hold back. The
 * fixture puts a home node into the scene that counts the touches reaching it, and the screen
 * under test is added above it, so a tap that leaves the count unchanged was swallowed on the way.
 * The tests advance time by hand with step and stepFrames and look at positions, opacity and
 * parents before, during and after a slide. A slide takes a third of a second, which is 20 frames,
 * and once it has come in, the backdrop named "touch" is a different node from the one it started
 * with.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/LayerBase.h"
#include "core/PopBase.h"
#include "core/UIHelpers.h"
#include "core/WebPop.h"
#include "engine/base/Create.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/TouchInput.h"
#include "engine/platform/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "support/Harness.h"

using engine::Node;
using engine::Size;
using engine::Vec2;

namespace {

// Adds nothing to its base, so what the tests see is the behaviour of LayerBase alone; Pop does
// the same for PopBase.
class SubScreen : public LayerBase {
  public:
    static SubScreen* create() { return engine::createWithInit<SubScreen>(); }
};

class Pop : public PopBase {
  public:
    static Pop* create() { return engine::createWithInit<Pop>(); }
};

// A home layer whose touch listener claims every touch that reaches it, with the screens under
// test added above it.
class ScreenBasesTest : public engine_test::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        visible = engine::Director::getInstance()->getVisibleSize();
        home = addNode(scene(), "home");
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++homeTouches;
            return true;
        };
        // Scene graph priority asks nodes drawn on top first, so a screen above home can swallow a
        // touch before this listener counts it.
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, home);
        input = std::make_unique<engine::TouchInput>(dispatcher());
    }

    static engine::EventDispatcher* dispatcher() {
        return engine::Director::getInstance()->getEventDispatcher();
    }

    // Whether a tap at `point` reaches the home layer.
    bool tapReachesHome(const Vec2& point) {
        // Comparing with the count before the tap spares the tests a reset. The touch is also
        // ended, so finger 1 is free for the next tap.
        const int before = homeTouches;
        input->began(1, point);
        input->ended(1, point);
        return homeTouches > before;
    }

    // Where a node of `screen` sits on the screen.
    static Vec2 onScreen(Node* node) {
        // A node's position is given in its parent's space, so the parent does the conversion; the
        // node must therefore have one.
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }

    Size visible;
    Node* home = nullptr;
    int homeTouches = 0;
    std::unique_ptr<engine::TouchInput> input;
};

TEST_F(ScreenBasesTest, SubScreenSlidesInFromTheLeftOverABackdropThatLeavesTheBottomStrip) {
    SubScreen* screen = SubScreen::create();
    scene()->addChild(screen, 1);

    EXPECT_EQ(screen->getPosition(), Vec2(-visible.width, 0));
    Node* touch = screen->getChildByName("touch");
    ASSERT_NE(dynamic_cast<engine::Layout*>(touch), nullptr);
    EXPECT_EQ(touch->getTag(), PAUSE_EXEMPT_TAG);
    EXPECT_EQ(touch->getLocalZOrder(), -2);
    // The backdrop is a child and slides along. From -3 widths it reaches 17 widths in the
    // screen's own space; with the screen still one width to the left that is -4 to 16, so the
    // visible width is covered all the way.
    EXPECT_EQ(touch->getPosition(), Vec2(-3 * visible.width, 100));
    EXPECT_EQ(touch->getContentSize(), Size(20 * visible.width, 20 * visible.height));
    // Already swallowing while it slides.
    EXPECT_FALSE(tapReachesHome(Vec2(400, 500)));

    step(0.15f);
    EXPECT_GT(screen->getPositionX(), -visible.width);
    EXPECT_LT(screen->getPositionX(), 0.0f);
    // 0.15 s and 5 frames make 0.233 s, or 70% of the slide. Even motion would leave 30% of the
    // width to go, so the limit of 20% below holds only if the start is faster.
    stepFrames(5);  // 0.233 s
    // Ease-out: most of the way is covered early.
    EXPECT_GT(screen->getPositionX(), -0.2f * visible.width);
    step(0.1f);  // 0.333 s

    EXPECT_EQ(screen->getPosition(), Vec2(0, 0));
    Node* staying = screen->getChildByName("touch");
    // The first backdrop may be freed by now, so `touch` serves only as an address to compare and
    // must not be dereferenced.
    ASSERT_NE(staying, touch);
    EXPECT_NE(dynamic_cast<engine::Layout*>(staying), nullptr);
    EXPECT_EQ(staying->getTag(), Node::INVALID_TAG);
    EXPECT_EQ(staying->getLocalZOrder(), -2);
    EXPECT_EQ(staying->getColor(), engine::Color3B(128, 128, 128));
    EXPECT_EQ(staying->getPosition(), Vec2(-3 * visible.width, 100));
    // One child means that the first backdrop was taken out and not just covered by the second.
    EXPECT_EQ(screen->getChildrenCount(), 1u);

    // The heights 100.5 here and 99 below lie on either side of the backdrop's lower edge at y =
    // 100.
    EXPECT_FALSE(tapReachesHome(Vec2(10, 100.5f)));
    EXPECT_FALSE(tapReachesHome(Vec2(visible.width - 10, visible.height - 10)));
    EXPECT_TRUE(tapReachesHome(Vec2(10, 99)));
    EXPECT_TRUE(tapReachesHome(Vec2(visible.width - 10, 0)));
}

TEST_F(ScreenBasesTest, SubScreenSlidesOutToTheRightAndLeaves) {
    SubScreen* screen = SubScreen::create();
    scene()->addChild(screen, 1);
    step(0.5f);
    // The end of the slide takes the screen out of its parent, so the test needs its own reference
    // to look at it afterwards; release() below gives it back.
    screen->retain();
    screen->moveOut();

    // Ten of 20 frames are half the time, where even motion would stand at 0.5 of the width; the
    // limit of 0.35 below demands a slow start.
    stepFrames(10);
    EXPECT_GT(screen->getPositionX(), 0.0f);
    // Ease-in: slow at first.
    EXPECT_LT(screen->getPositionX(), 0.35f * visible.width);
    // After 19 frames the screen is still attached; the 20th both ends the slide and removes it.
    stepFrames(9);
    EXPECT_EQ(screen->getParent(), scene());
    stepFrames(1);
    EXPECT_EQ(screen->getParent(), nullptr);
    EXPECT_NEAR(screen->getPositionX(), visible.width, 0.01f);
    EXPECT_EQ(screen->getNumberOfRunningActions(), 0u);
    screen->release();
    EXPECT_TRUE(tapReachesHome(Vec2(400, 500)));
}

TEST_F(ScreenBasesTest, PopUpDropsInOverAVeilThatStaysStillAndDarkens) {
    Pop* pop = Pop::create();
    scene()->addChild(pop, 1);

    EXPECT_EQ(pop->getPosition(), Vec2(0, visible.height));
    auto* veil = dynamic_cast<engine::LayerColor*>(pop->getChildByName("black"));
    ASSERT_NE(veil, nullptr);
    Node* touch = pop->getChildByName("touch");
    ASSERT_NE(dynamic_cast<engine::Layout*>(touch), nullptr);
    EXPECT_EQ(veil->getTag(), PAUSE_EXEMPT_TAG);
    EXPECT_EQ(touch->getTag(), PAUSE_EXEMPT_TAG);
    EXPECT_EQ(veil->getLocalZOrder(), -1);
    EXPECT_EQ(touch->getLocalZOrder(), -2);
    EXPECT_EQ(veil->getContentSize(), visible);
    EXPECT_EQ(veil->getColor(), engine::Color3B::BLACK);
    EXPECT_EQ(veil->getOpacity(), 0);
    EXPECT_EQ(touch->getContentSize(), Size(20 * visible.width, 20 * visible.height));
    // The backdrop holds touches back from the start, while the veil is still fully transparent.
    EXPECT_FALSE(tapReachesHome(Vec2(10, 10)));

    uint8_t lastOpacity = 0;
    for (int frame = 1; frame < 20; ++frame) {
        stepFrames(1);
        // The veil is a child of the moving pop-up, so it stays still on the screen only if its
        // own position offsets the parent's: with the pop-up 300 above its place, the veil must be
        // at -300.
        const Vec2 veilOnScreen = onScreen(veil);
        EXPECT_NEAR(veilOnScreen.x, 0.0f, 0.01f) << frame;
        EXPECT_NEAR(veilOnScreen.y, 0.0f, 0.05f) << frame;
        // Opacity is a whole number and may repeat from one frame to the next, so equal values are
        // allowed.
        EXPECT_GE(veil->getOpacity(), lastOpacity) << frame;
        lastOpacity = veil->getOpacity();
    }
    EXPECT_NE(pop->getPositionY(), 0.0f);
    stepFrames(1);  // 0.333 s

    EXPECT_EQ(pop->getPosition(), Vec2(0, 0));
    EXPECT_EQ(veil->getPosition(), Vec2(0, 0));
    EXPECT_EQ(veil->getOpacity(), PopBase::VEIL_OPACITY);
    Node* staying = pop->getChildByName("touch");
    ASSERT_NE(staying, touch);
    EXPECT_EQ(staying->getTag(), Node::INVALID_TAG);
    EXPECT_EQ(staying->getLocalZOrder(), -2);
    EXPECT_EQ(staying->getPosition(), Vec2(0, 0));
    // A pop-up leaves no strip free at the bottom, unlike a sub-screen, where this height lets a
    // tap through.
    EXPECT_FALSE(tapReachesHome(Vec2(10, 10)));
    EXPECT_FALSE(tapReachesHome(Vec2(visible.width - 1, visible.height - 1)));
}

TEST_F(ScreenBasesTest, PopUpOnAPopUpHasItsOwnVeil) {
    Pop* first = Pop::create();
    scene()->addChild(first, 1);
    // 0.4 s is longer than the slide, so the first pop-up rests before the second becomes its
    // child.
    step(0.4f);
    Pop* second = Pop::create();
    first->addChild(second, 1);
    step(0.4f);
    EXPECT_EQ(first->getChildByName("black")->getOpacity(), PopBase::VEIL_OPACITY);
    EXPECT_EQ(second->getChildByName("black")->getOpacity(), PopBase::VEIL_OPACITY);
    EXPECT_EQ(onScreen(second->getChildByName("black")), Vec2(0, 0));
}

TEST_F(ScreenBasesTest, PopUpRisesOutWhileTheVeilLightensThenLeaves) {
    Pop* pop = Pop::create();
    scene()->addChild(pop, 1);
    step(0.5f);
    Node* veil = pop->getChildByName("black");
    Node* touch = pop->getChildByName("touch");
    // The veil is read again after the pop-up has left the scene, so this reference has to keep
    // the pop-up, and with it the veil, alive.
    pop->retain();
    pop->moveOut();

    stepFrames(10);
    EXPECT_NE(pop->getPositionY(), 0.0f);
    EXPECT_LT(veil->getOpacity(), PopBase::VEIL_OPACITY);
    EXPECT_GT(veil->getOpacity(), 0);
    EXPECT_NEAR(onScreen(veil).y, 0.0f, 0.05f);
    // The backdrop offsets the rise as the veil does, so the screen below stays covered until the
    // end.
    EXPECT_NEAR(onScreen(touch).y, 0.0f, 0.05f);
    stepFrames(9);
    EXPECT_EQ(pop->getParent(), scene());
    stepFrames(1);
    EXPECT_EQ(pop->getParent(), nullptr);
    EXPECT_NEAR(pop->getPositionY(), visible.height, 0.01f);
    EXPECT_EQ(veil->getOpacity(), 0);
    pop->release();
    EXPECT_TRUE(tapReachesHome(Vec2(10, 10)));
}

TEST_F(ScreenBasesTest, PopUpClosedBeforeEnteringIsRemovedAtOnce) {
    Node* detached = Node::create();
    // Nothing else owns this node. It is not in the scene, so the pop-up below it never enters and
    // a slide would have no frames to run in.
    detached->retain();
    Pop* pop = Pop::create();
    detached->addChild(pop);
    pop->retain();

    pop->moveOut();
    EXPECT_EQ(pop->getParent(), nullptr);
    EXPECT_EQ(pop->getChildrenCount(), 0u);
    pop->moveOut();  // already out: still nothing to touch
    EXPECT_EQ(pop->getParent(), nullptr);

    pop->release();
    detached->release();
}

// A confirm tapped again while its screen slides out acts once: from the first moveOut on the
// screen's widgets take no touch, the backdrop still keeps touches from the screen below, and
// a second moveOut neither restarts nor delays the slide.
TEST_F(ScreenBasesTest, AScreenMovingOutTakesNoMoreTouchesAndMovesOutOnce) {
    // The two bases are called through their concrete types, so each case brings its own cast.
    struct Case {
        const char* base;
        std::function<Node*()> create;
        std::function<void(Node*)> moveOut;
    };
    const Case cases[] = {
        {"pop-up", [] { return Pop::create(); },
         [](Node* screen) { static_cast<Pop*>(screen)->moveOut(); }},
        {"sub-screen", [] { return SubScreen::create(); },
         [](Node* screen) { static_cast<SubScreen*>(screen)->moveOut(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        Node* screen = c.create();
        scene()->addChild(screen, 1);
        auto* confirm = engine::Button::create();
        confirm->setContentSize(Size(200, 100));
        confirm->setPosition(Vec2(visible.width / 2, visible.height / 2));
        screen->addChild(confirm);
        int confirmed = 0;
        confirm->addTouchEventListener([&](engine::Ref*, engine::Widget::TouchEventType type) {
            // Adds 1 for ENDED and 0 for other events, so a press without a release on the button
            // does not count.
            confirmed += type == engine::Widget::TouchEventType::ENDED;
        });
        // The slide in is over after 0.333 s, so `point` is taken with the button at rest.
        step(0.5f);
        const Vec2 point = onScreen(confirm);

        // A second finger already down on the button when the first one confirms.
        input->began(2, point);
        EXPECT_FALSE(tapReachesHome(point));
        ASSERT_EQ(confirmed, 1);
        c.moveOut(screen);
        // Finger 2 went down before moveOut, so its release would be a second confirm if the
        // button still listened.
        input->ended(2, point);
        EXPECT_FALSE(tapReachesHome(point));
        EXPECT_EQ(confirmed, 1);

        screen->retain();
        stepFrames(10);
        // Called at frame 10 of 20. A restarted slide would end at frame 30, and the check ten
        // frames from here would still find a parent.
        c.moveOut(screen);
        // The button has moved with the screen, so its place is worked out again.
        EXPECT_FALSE(tapReachesHome(onScreen(confirm)));
        EXPECT_EQ(confirmed, 1);
        stepFrames(10);  // 0.333 s after the first call
        EXPECT_EQ(screen->getParent(), nullptr);
        EXPECT_EQ(screen->getNumberOfRunningActions(), 0u);
        screen->release();
        EXPECT_TRUE(tapReachesHome(point));
    }
}

TEST_F(ScreenBasesTest, WaitOverlaySwallowsTouchesWhileTheLoadingPictureFadesIn) {
    WebPop* wait = WebPop::create();
    ASSERT_NE(wait, nullptr);
    scene()->addChild(wait, 1);
    EXPECT_FALSE(tapReachesHome(Vec2(10, 10)));
    EXPECT_FALSE(tapReachesHome(Vec2(visible.width - 1, visible.height - 1)));

    Node* picture = nullptr;
    for (Node* child : wait->getChildren()) {
        // The picture is found by its z-order of 1.
        if (child->getLocalZOrder() == 1) {
            picture = child;
        }
    }
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPosition(), Vec2(visible.width / 2, visible.height / 2));
    EXPECT_EQ(picture->getOpacity(), 0);
    // Half of a 1.5 s fade gives an opacity of about 127, inside the limits of 100 and 155; the
    // second half brings it to 255.
    step(0.75f);
    EXPECT_GT(picture->getOpacity(), 100);
    EXPECT_LT(picture->getOpacity(), 155);
    step(0.75f);
    EXPECT_EQ(picture->getOpacity(), 255);
}

}  // namespace
