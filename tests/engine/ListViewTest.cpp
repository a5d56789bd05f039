#include "engine/ui/ListView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event/TouchInput.h"
#include "engine/platform/Director.h"
#include "support/Harness.h"

using engine::Layout;
using engine::ListView;
using engine::Ref;
using engine::ScrollView;
using engine::Size;
using engine::Vec2;
using engine::Widget;

namespace {

// A vertical list of 300 x 400 at (100, 100) holding six items of 300 x 100, 10 apart: 650
// high in all, so the inner container's y runs from -250 (top shown) to 0 (bottom shown).
class Lists : public engine_test::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        input = new engine::TouchInput(engine::Director::getInstance()->getEventDispatcher());
        list = ListView::create();
        list->setContentSize(Size(300, 400));
        list->setPosition(Vec2(100, 100));
        list->setItemsMargin(10);
        list->addItemEventListener([this](Ref*, ListView::EventType type) {
            log.push_back(type == ListView::EventType::ON_SELECTED_ITEM_START ? "start" : "end");
        });
        list->addEventListener([this](Ref*, ScrollView::EventType type) {
            if (type == ScrollView::EventType::SCROLLING) {
                ++scrolling;
            } else if (type == ScrollView::EventType::AUTOSCROLL_ENDED) {
                log.push_back("autoscroll ended");
            }
        });
        scene()->addChild(list);
        for (int i = 0; i < 6; ++i) {
            list->pushBackCustomItem(item("item" + std::to_string(i)));
        }
    }
    void TearDown() override {
        delete input;
        HeadlessTest::TearDown();
    }

    Layout* item(const std::string& name) {
        Layout* item = Layout::create();
        item->setName(name);
        item->setContentSize(Size(300, 100));
        return item;
    }

    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const Widget* item : list->getItems()) {
            result.push_back(item->getName());
        }
        return result;
    }

    float innerY() const { return list->getInnerContainerPosition().y; }

    engine::TouchInput* input = nullptr;
    ListView* list = nullptr;
    std::vector<std::string> log;
    int scrolling = 0;
};

TEST_F(Lists, ItemsLineUpFromTheTopWithTheMargin) {
    EXPECT_EQ(list->getInnerContainerSize(), Size(300, 650));
    EXPECT_EQ(innerY(), -250);
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(0, 550));
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(0, 440));
    EXPECT_EQ(list->getItem(5)->getPosition(), Vec2(0, 0));
    // The first item's top edge is at the top of the view.
    EXPECT_EQ(list->getItem(0)->getWorldPosition(), Vec2(100, 400));

    list->insertCustomItem(item("new"), 1);
    list->removeItem(0);
    list->removeLastItem();
    EXPECT_EQ(names(), (std::vector<std::string>{"new", "item1", "item2", "item3", "item4"}));
    EXPECT_EQ(list->getIndex(list->getItem(2)), 2);
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(0, 440));
    EXPECT_EQ(list->getInnerContainerSize(), Size(300, 540));

    // A short list keeps the view's height and its items at the top.
    list->removeAllItems();
    list->pushBackCustomItem(item("only"));
    EXPECT_EQ(list->getInnerContainerSize(), Size(300, 400));
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(0, 300));
    EXPECT_EQ(list->getChildrenCount(), 1u);
}

TEST_F(Lists, AnItemThatRemovesItselfLeavesTheList) {
    list->getItem(1)->removeFromParent();
    stepFrames(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"item0", "item2", "item3", "item4", "item5"}));
    list->refreshView();
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(0, 330));
    EXPECT_EQ(list->getInnerContainerSize(), Size(300, 540));
}

TEST_F(Lists, JumpsGoToPercentsOfTheScrollRange) {
    const std::vector<std::pair<float, float>> cases = {
        {0, -250}, {50, -125}, {100, 0}, {-5, -262.5f}, {56, -110}};
    for (const auto& [percent, y] : cases) {
        SCOPED_TRACE(percent);
        list->jumpToPercentVertical(percent);
        EXPECT_FLOAT_EQ(innerY(), y);
    }
    // Each jump that moved the container was reported; the first found it there already.
    EXPECT_EQ(scrolling, static_cast<int>(cases.size()) - 1);

    list->setDirection(ScrollView::Direction::HORIZONTAL);
    list->jumpToPercentHorizontal(50);
    // 6 x 300 + 5 x 10 = 1850 wide in a view of 300.
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().x, -775);
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(310, 0));
}

TEST_F(Lists, AnAttenuatedScrollSlowsDownAndEndsOnTarget) {
    list->scrollToPercentVertical(50, 0.5f, true);
    EXPECT_TRUE(list->isAutoScrolling());
    step(0.25f);
    // Past the even pace at half time.
    EXPECT_GT(innerY(), -187.5f);
    EXPECT_LT(innerY(), -125.0f);
    step(0.25f);
    EXPECT_FLOAT_EQ(innerY(), -125);
    EXPECT_FALSE(list->isAutoScrolling());
    EXPECT_EQ(log, std::vector<std::string>{"autoscroll ended"});
    EXPECT_GT(scrolling, 10);
}

TEST_F(Lists, ATouchOnAnItemSelectsIt) {
    // Items that take touches themselves, and items that leave them to the list.
    for (bool itemsTakeTouches : {true, false}) {
        SCOPED_TRACE(itemsTakeTouches);
        for (Widget* each : list->getItems()) {
            each->setTouchEnabled(itemsTakeTouches);
        }
        log.clear();
        // Item 2 spans y 330 to 430 in the inner container, world 180 to 280.
        input->began(1, Vec2(200, 200));
        EXPECT_EQ(list->getCurSelectedIndex(), 2);
        EXPECT_EQ(list->getTouchBeganPosition(), Vec2(200, 200));
        input->ended(1, Vec2(200, 200));
        EXPECT_EQ(log, (std::vector<std::string>{"start", "end"}));
    }

    // Not without the list's own touch.
    list->setTouchEnabled(false);
    log.clear();
    input->began(1, Vec2(200, 300));
    input->ended(1, Vec2(200, 300));
    EXPECT_TRUE(log.empty());
}

TEST_F(Lists, ADragScrollsAndTakesTheTouchFromTheItem) {
    Widget* first = list->getItem(0);
    first->setTouchEnabled(true);
    std::vector<std::string> itemLog;
    first->addTouchEventListener([&](Ref*, Widget::TouchEventType type) {
        itemLog.push_back(std::to_string(static_cast<int>(type)));
    });
    input->began(1, Vec2(200, 450));
    input->moved(1, Vec2(200, 455));
    // Within the few units a tap may wobble: nothing scrolls.
    EXPECT_EQ(innerY(), -250);
    input->moved(1, Vec2(200, 475));
    input->moved(1, Vec2(200, 525));
    EXPECT_EQ(innerY(), -180);
    // Dragged up past the bottom the view stops at its edge.
    input->moved(1, Vec2(200, 900));
    EXPECT_EQ(innerY(), 0);
    input->ended(1, Vec2(200, 900));
    EXPECT_EQ(itemLog, (std::vector<std::string>{"0", "1", "1", "1", "1", "3"}));
    EXPECT_EQ(log, std::vector<std::string>{"start"});
}

TEST_F(Lists, ItemsScrolledOutOfTheViewTakeNoTouches) {
    Widget* fourth = list->getItem(3);
    fourth->setTouchEnabled(true);
    bool touched = false;
    fourth->addTouchEventListener([&](Ref*, Widget::TouchEventType) { touched = true; });
    // Item 3 spans world y 70 to 170; the view starts at y 100.
    input->began(1, Vec2(200, 80));
    input->ended(1, Vec2(200, 80));
    EXPECT_FALSE(touched);
    input->began(1, Vec2(200, 150));
    input->ended(1, Vec2(200, 150));
    EXPECT_TRUE(touched);
}

using ScrollViews = engine_test::HeadlessTest;

TEST_F(ScrollViews, ChildrenLiveInTheInnerContainerWhichScrollsBothWays) {
    ScrollView* view = ScrollView::create();
    view->setContentSize(Size(200, 100));
    view->setDirection(ScrollView::Direction::BOTH);
    view->setInnerContainerSize(Size(600, 300));
    scene()->addChild(view);
    // Shown from the top-left corner.
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -200));

    engine::Node* row = engine::Node::create();
    row->setName("row");
    view->addChild(row);
    EXPECT_EQ(row->getParent(), view->getInnerContainer());
    EXPECT_EQ(view->getChildByName("row"), row);
    EXPECT_EQ(view->getChildrenCount(), 1u);

    view->scrollToPercentHorizontal(100, 0.2f, false);
    step(0.1f);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, -200);
    step(0.1f);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, -400);
    view->jumpToPercentBothDirection(Vec2(50, 100));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-200, 0));

    // A taller inner container keeps the top edge where it was; one smaller than the view grows
    // to the view's size.
    view->jumpToTop();
    view->setInnerContainerSize(Size(600, 500));
    EXPECT_EQ(view->getInnerContainerPosition().y, -400);
    view->setInnerContainerSize(Size(50, 50));
    EXPECT_EQ(view->getInnerContainerSize(), Size(200, 100));

    view->removeAllChildren();
    EXPECT_EQ(view->getChildrenCount(), 0u);
    EXPECT_EQ(view->getInnerContainer()->getParent(), view);
}

}  // namespace
