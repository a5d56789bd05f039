/*
 * Sends synthetic touches at a one-item menu and checks who receives them. Each tap goes through
 * the director's event dispatcher, which offers it to the menu and, if the menu leaves it alone,
 * to a plain listener underneath. Two counters hold the outcome: callbacks of the item and touches
 * that fell through. One more test follows a tint from the item to its label.
 */
#include "engine/action/TintBy.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/TouchInput.h"
#include "engine/platform/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemFont.h"
#include "support/Harness.h"

namespace {

using engine::Vec2;

class MenuTest : public engine_test::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        item_ = engine::MenuItemFont::create("跳过引导", [this](engine::Ref*) { ++taps_; });
        item_->setPosition(Vec2(1600, 900));
        menu_ = engine::Menu::create({item_});
        menu_->setPosition(Vec2());
        scene()->addChild(menu_, 2000);
        // What lies under the menu.
        auto* below = engine::EventListenerTouchOneByOne::create();
        below->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++touchesBelow_;
            return true;
        };
        // Fixed priority 10 comes after the menu, so this listener counts only the touches the
        // menu left alone.
        dispatcher()->addEventListenerWithFixedPriority(below, 10);
    }

    static engine::EventDispatcher* dispatcher() {
        return engine::Director::getInstance()->getEventDispatcher();
    }

    void tap(const Vec2& from, const Vec2& to) {
        engine::TouchInput input(dispatcher());
        input.began(1, from);
        input.moved(1, to);
        input.ended(1, to);
    }

    engine::MenuItemFont* item_ = nullptr;
    engine::Menu* menu_ = nullptr;
    int taps_ = 0;
    int touchesBelow_ = 0;
};

TEST_F(MenuTest, ItemActsOnATapThatStartsAndEndsOnIt) {
    const Vec2 on(1600, 900);
    struct Case {
        const char* name;
        Vec2 from, to;
        int taps, below;
    };
    const Case cases[] = {
        {"tap on the item", on, on, 1, 0},
        {"slides off before the end", on, Vec2(800, 400), 0, 0},
        {"begins elsewhere", Vec2(800, 400), on, 0, 1},
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so both counts start again from zero.
        taps_ = 0;
        touchesBelow_ = 0;
        tap(c.from, c.to);
        EXPECT_EQ(taps_, c.taps) << c.name;
        EXPECT_EQ(touchesBelow_, c.below) << c.name;
    }
}

TEST_F(MenuTest, DisabledOrHiddenItemsAndMenusTakeNoTouch) {
    const Vec2 on(1600, 900);
    item_->setEnabled(false);
    tap(on, on);
    item_->setEnabled(true);
    item_->setVisible(false);
    tap(on, on);
    // Each obstacle is undone before the next one is set, so every tap is refused for a single
    // reason.
    item_->setVisible(true);
    menu_->setEnabled(false);
    tap(on, on);
    EXPECT_EQ(taps_, 0);
    EXPECT_EQ(touchesBelow_, 3);
}

TEST_F(MenuTest, ItemsTintReachesItsText) {
    EXPECT_GT(item_->getContentSize().width, 4 * 30.0f);  // four glyphs at the menu font size
    item_->runAction(engine::TintBy::create(0.5f, 0, -255, -255));
    step(0.5f);
    // White plus (0, -255, -255) leaves red.
    EXPECT_EQ(item_->getLabel()->getColor(), engine::Color3B(255, 0, 0));
}

TEST_F(MenuTest, ACallbackMayRemoveTheMenu) {
    item_->setCallback([this](engine::Ref*) {
        ++taps_;
        // Runs while the touch's end is still being delivered to this very menu.
        menu_->removeFromParent();
    });
    tap(Vec2(1600, 900), Vec2(1600, 900));
    stepFrames(1);
    EXPECT_EQ(taps_, 1);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

}  // namespace
