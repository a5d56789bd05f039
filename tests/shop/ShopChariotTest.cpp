/*
 * Drives the shop's chariot tab and its skill preview through taps in a running scene, then checks
 * the balance, the chariot records, the widgets, the sounds and the analytics calls. The tab
 * fixture reads prices and ownership from the data singleton, so the expectations follow the
 * stored rows instead of repeating them. The buying cases set a balance before the tab opens, tap
 * a card's button and split into a short and a paid path. The preview tests reuse the same tab: a
 * card tap opens the popup, and its demonstration button spawns named items that are counted
 * against frames and seconds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/DBSqlite.h"
#include "core/EventNames.h"
#include "core/Random.h"
#include "core/UIHelpers.h"
#include "data/Chariot.h"
#include "engine/platform/Director.h"
#include "home/BuyYuanbao.h"
#include "home/YuanbaoPop.h"
#include "shop/Chariot.h"
#include "shop/Checkskill.h"
#include "shop/ShopFixture.h"

namespace {

using engine::Node;
using engine::Vec2;
using Call = umeng::MobClickCpp::Call;

class ChariotTabTest : public shop_test::ShopFixture {
  protected:
    // show() steps half a second and clears the recorded analytics calls, so rows and balances the
    // tab should find when it is built have to be set before this.
    void open() { tab = show(::Chariot::create()); }
    Node* find(const std::string& name) const { return seekChildByName(tab, name); }
    static int price(int cid) {
        return data::Chariot::getInstance()->getChariotByCid(cid)["price"].asInt();
    }
    static bool owned(int cid) { return data::Chariot::getInstance()->isHaveChariotByCid(cid); }
    // The bought mark is read apart from ownership because the two can differ: one test below owns
    // a chariot while its mark stays 0.
    static int flag(int cid) {
        return data::Chariot::getInstance()->getSelectedChariotBuyOrnot(cid);
    }

    ::Chariot* tab = nullptr;
};

// One purchase attempt: the button to tap, the mark that takes its place and the item name
// expected in the report. `handler` is the tab's callback for that button, kept so that it can
// still be called once the button takes no touches.
struct BuyCase {
    int cid;
    const char* button;
    const char* mark;
    const char* item;
    int shortBy;  // 1: one yuanbao less than the price, 0: the price
    void (::Chariot::*handler)(engine::Ref*, engine::Widget::TouchEventType);
};

// GoogleTest finds this through the namespace of its argument, so it has to stay in the same
// namespace as BuyCase; otherwise a failure would print the raw bytes of the struct.
void PrintTo(const BuyCase& c, std::ostream* os) {
    *os << c.item << (c.shortBy ? " short by 1" : " at its price");
}

class ChariotBuyTest : public ChariotTabTest, public testing::WithParamInterface<BuyCase> {};

TEST_P(ChariotBuyTest, ShortOpensThePromptElseThePriceIsTakenOnceAndTheMarkReplacesTheButton) {
    const BuyCase& c = GetParam();
    const int cost = price(c.cid);
    // With shortBy 1 the balance is one under the price and nothing may be taken; with 0 it equals
    // the price, so paying leaves exactly 0.
    yuanbao(cost - c.shortBy);
    open();
    auto* button = static_cast<engine::Widget*>(find(c.button));
    ASSERT_TRUE(button->isVisible());
    tap(button);
    if (c.shortBy) {
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"tips.mp3"});
        EXPECT_EQ(yuanbao(), cost - 1);
        EXPECT_FALSE(owned(c.cid));
        EXPECT_EQ(flag(c.cid), 0);
        EXPECT_TRUE(reports().empty());
        auto prompts = childrenOf<BuyYuanbao>(tab);
        ASSERT_EQ(prompts.size(), 1u);
        EXPECT_EQ(prompts[0]->getLocalZOrder(), ::Chariot::PROMPT_DEPTH);
        // Its confirmation carries the tab's number, which the tab answers with the shop.
        step(0.5f);
        tap(seekChildByName(prompts[0], "okbuttonjia"));
        ASSERT_EQ(childrenOf<YuanbaoPop>(tab).size(), 1u);
        return;
    }
    // Comparing the whole list also shows that the shortage sound was not played on the paid path.
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"noname.wav"});
    EXPECT_EQ(yuanbao(), 0);
    EXPECT_TRUE(owned(c.cid));
    EXPECT_EQ(flag(c.cid), 1);
    EXPECT_TRUE(find(c.mark)->isVisible());
    EXPECT_FALSE(button->isVisible());
    EXPECT_FALSE(button->isTouchEnabled());
    EXPECT_EQ(toasts(tab), std::vector<std::string>{"购买成功"});
    const std::string paid = std::to_string(cost);
    EXPECT_EQ(reports(),
              (std::vector<Call>{{"buy", {c.item, "1", paid}},
                                 {"eventWithAttributesString", {"consume_yuanbao", "", paid}}}));

    // The button is gone; a touch reaching the handler all the same is refused.
    yuanbao(cost);
    // The first purchase's reports are dropped so that the check below sees only what the direct
    // call makes. The balance has just been refilled, so a lack of yuanbao cannot be the reason
    // for the refusal.
    umeng::MobClickCpp::clearCalls();
    (tab->*c.handler)(button, engine::Widget::TouchEventType::ENDED);
    EXPECT_EQ(yuanbao(), cost);
    EXPECT_TRUE(reports().empty());
    // The one text left is from the first purchase; a second success would have added another.
    EXPECT_EQ(toasts(tab).size(), 1u);
}

// A chariot's mark is numbered one below its id, so chariot 2 has yigoumai1 and chariot 6 has
// yigoumai5. Each chariot runs twice, one yuanbao short and at its exact price.
INSTANTIATE_TEST_SUITE_P(
    Chariots, ChariotBuyTest,
    testing::Values(
        BuyCase{2, "zhuqueButton", "yigoumai1", "ZHUQUE", 1, &::Chariot::buyzhuqueCallback},
        BuyCase{2, "zhuqueButton", "yigoumai1", "ZHUQUE", 0, &::Chariot::buyzhuqueCallback},
        BuyCase{6, "guitouButton", "yigoumai5", "GUITOU", 1, &::Chariot::buyguitouCallback},
        BuyCase{6, "guitouButton", "yigoumai5", "GUITOU", 0, &::Chariot::buyguitouCallback}));

// Inserting only the ownership row leaves the bought mark at 0, so the button is still visible and
// can be tapped. The balance must then still be 5000, which rules out a payment that is kept
// although the purchase was refused.
TEST_F(ChariotTabTest, APurchaseTheDataModelRefusesMarksShowsAndReportsNothing) {
    // Owned already but not marked: the desk refuses to own it twice.
    db()->query("INSERT INTO `user_chariot` (`uid`, `cid`) VALUES (10001, 3)");
    yuanbao(5000);
    open();
    tap(find("xuanwuButton"));
    EXPECT_EQ(yuanbao(), 5000);
    EXPECT_EQ(flag(3), 0);
    EXPECT_FALSE(find("yigoumai2")->isVisible());
    EXPECT_TRUE(find("xuanwuButton")->isVisible());
    EXPECT_TRUE(toasts(tab).empty());
    EXPECT_TRUE(reports().empty());
}

TEST_F(ChariotTabTest, ShowsTheBoughtMarksAndEachCardsNameAndPrice) {
    // Chariot 4 is marked before the tab is built; the loop expects its mark shown and its button
    // hidden, and the reverse for the other four.
    data::Chariot::getInstance()->setSelectedChariotBuyOrnot(4, 1);
    open();
    const char* buttons[] = {"zhuqueButton", "xuanwuButton", "qinglongButton", "baihuButton",
                             "guitouButton"};
    for (int n = 0; n < 5; ++n) {
        // Cards count from 1 and their chariots from 2: n = 2 gives card 3, chariot 4 and
        // qinglongButton.
        const int cid = n + 2;
        SCOPED_TRACE(cid);
        const std::string card = std::to_string(n + 1);
        EXPECT_EQ(find("yigoumai" + card)->isVisible(), cid == 4);
        EXPECT_EQ(find(buttons[n])->isVisible(), cid != 4);
        EXPECT_EQ(textOf(tab, "name" + card),
                  data::Chariot::getInstance()->getChariotByCid(cid)["name"].asString());
        EXPECT_EQ(textOf(tab, "price" + card), std::to_string(price(cid)));
    }
    screenshot("ShopChariotTab");
}

TEST_F(ChariotTabTest, OnlyTheTabsSourceNumberOpensTheYuanbaoShop) {
    open();
    // The event reaches the tab whatever number it carries. Sending 6 first shows that the tab
    // compares the number before it opens anything.
    custom::send(YUANBAO_GOUMAI_TIAOZHUAN, 6);
    EXPECT_TRUE(childrenOf<YuanbaoPop>(tab).empty());
    custom::send(YUANBAO_GOUMAI_TIAOZHUAN, 7);
    ASSERT_EQ(childrenOf<YuanbaoPop>(tab).size(), 1u);
    EXPECT_EQ(childrenOf<YuanbaoPop>(tab)[0]->getLocalZOrder(), ::Chariot::SHOP_DEPTH);
}

// The preview, opened from its card.
class CheckskillTest : public ChariotTabTest {
  protected:
    // The card backgrounds are numbered one below the chariot id, so chariot 4 is reached through
    // beijing3. A missing preview comes back as nullptr, because a fatal ASSERT cannot be used in
    // a function that returns a value; callers have to assert on the result themselves.
    Checkskill* preview(int cid) {
        open();
        tap(find("beijing" + std::to_string(cid - 1)));
        auto previews = childrenOf<Checkskill>(tab);
        EXPECT_EQ(previews.size(), 1u);
        step(0.5f);
        return previews.empty() ? nullptr : previews[0];
    }
    // The demonstration's items: the effect layouts' roots.
    static std::vector<Node*> items(Checkskill* pop, const char* effect) {
        std::vector<Node*> found;
        // Only direct children are compared, so nodes nested inside an effect layout are not
        // counted as further items.
        for (Node* child : pop->getChildren()) {
            if (child->getName() == effect) {
                found.push_back(child);
            }
        }
        return found;
    }
    void look(Checkskill* pop) { tap(seekChildByName(pop, "lookskilljia")); }
};

TEST_F(CheckskillTest, ACardOpensItsChariotsPreviewAndTheBackgroundClosesIt) {
    Checkskill* pop = preview(4);
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->getLocalZOrder(), ::Chariot::PREVIEW_DEPTH);
    EXPECT_EQ(effectsPlayed().front(), "tips.mp3");
    engine::VariantMap row = data::Chariot::getInstance()->getChariotByCid(4);
    EXPECT_EQ(textOf(pop, "chariotname"), row["name"].asString());
    EXPECT_EQ(textOf(pop, "des1"), row["putonggongji"].asString());
    EXPECT_EQ(textOf(pop, "des2"), row["zhancheji"].asString());
    Node* iconbox = seekChildByName(pop, "iconbox");
    ASSERT_EQ(iconbox->getChildrenCount(), 1u);
    EXPECT_EQ(iconbox->getChildren().front()->getName(), "qinglong5");
    EXPECT_FALSE(seekChildByName(iconbox, "wujiang")->isVisible());

    // A press and release on one point of the background, followed by time for the closing to
    // finish before the preview is expected to be gone.
    touches().began(1, Vec2(20, 20));
    touches().ended(1, Vec2(20, 20));
    step(0.5f);
    EXPECT_TRUE(childrenOf<Checkskill>(tab).empty());
}

// What one chariot's demonstration should do. With `holdsTaps` a second tap one frame later makes
// nothing; without it the second tap adds `perTap` more, so 5 items become 10.
struct DemonstrationCase {
    int cid;
    const char* effect;
    int perTap;      // items made by a tap, first burst
    bool holdsTaps;  // the button takes no touch for 1.3 s
    float lifetime;  // from the tap until the last item has gone
};

void PrintTo(const DemonstrationCase& c, std::ostream* os) {
    *os << "chariot " << c.cid;
}

class DemonstrationTest : public CheckskillTest,
                          public testing::WithParamInterface<DemonstrationCase> {};

TEST_P(DemonstrationTest, TheButtonIgnoresTapsWhileBurstsFallAndEveryItemGoesAfterItsLifetime) {
    const DemonstrationCase& c = GetParam();
    Checkskill* pop = preview(c.cid);
    ASSERT_NE(pop, nullptr);
    look(pop);
    stepFrames(1);
    EXPECT_EQ(items(pop, c.effect).size(), static_cast<size_t>(c.perTap));
    look(pop);
    stepFrames(1);
    if (!c.holdsTaps) {
        EXPECT_EQ(items(pop, c.effect).size(), 2u * c.perTap);
    } else {
        EXPECT_EQ(items(pop, c.effect).size(), static_cast<size_t>(c.perTap));
        // The two steps bracket the hold: about 1.2 s after the first tap the button must still be
        // closed, and 0.15 s later, at about 1.35 s, it must be open again.
        step(1.2f);
        EXPECT_FALSE(
            static_cast<engine::Widget*>(seekChildByName(pop, "lookskilljia"))->isTouchEnabled());
        step(0.15f);
        EXPECT_TRUE(
            static_cast<engine::Widget*>(seekChildByName(pop, "lookskilljia"))->isTouchEnabled());
        // This is the first tap accepted since the hold began, so the lifetime is measured from
        // here. With 1.4 s, items must remain at about 1.3 s and be gone at about 1.5 s.
        look(pop);
        stepFrames(1);
        step(c.lifetime - 0.1f);
        EXPECT_FALSE(items(pop, c.effect).empty()) << "the last burst is still there";
        step(0.2f);
        EXPECT_TRUE(items(pop, c.effect).empty());
        return;
    }
    // Both taps came within a frame of each other, so one bracket serves both. With 1.25 s, all
    // ten items are still there at about 1.15 s and none at about 1.35 s.
    step(c.lifetime - 0.1f);
    EXPECT_EQ(items(pop, c.effect).size(), 2u * c.perTap);
    step(0.2f);
    EXPECT_TRUE(items(pop, c.effect).empty());
}

// Chariots 2 to 4 take the path with the hold, 5 and 6 the path where both taps count.
INSTANTIATE_TEST_SUITE_P(Chariots, DemonstrationTest,
                         testing::Values(DemonstrationCase{2, "tianhuo", 6, true, 1.4f},
                                         DemonstrationCase{3, "bingshuang", 6, true, 1.4f},
                                         DemonstrationCase{4, "leidian", 6, true, 1.4f},
                                         DemonstrationCase{5, "kuangfeng", 5, false, 1.25f},
                                         DemonstrationCase{6, "egui", 5, false, 1.4666667f}));

TEST_F(CheckskillTest, ScriptedDrawsPlaceEachItemInOrderHalfAScreenAboveItsPointInRadians) {
    const float h = engine::Director::getInstance()->getVisibleSize().height;
    // Falling fire lands on its point; wind stays where it appears.
    const struct {
        int cid;
        const char* effect;
        Vec2 offset;
    } cases[] = {{2, "tianhuo", Vec2(800, 200)}, {5, "kuangfeng", Vec2(800, 120)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cid);
        // Each case opens a new tab, so the previous one leaves the scene first and cannot take
        // touches meant for the new one.
        scene()->removeAllChildren();
        Checkskill* pop = preview(c.cid);
        ASSERT_NE(pop, nullptr);
        // The draws are used in pairs, an angle and then a distance, reduced by 360 and 400: the
        // first item gets 1 and 200, the second 363 - 360 = 3 and 450 - 400 = 50. The angle goes
        // into cos and sin as it is. For chariot 2 the first point is therefore about (908.06,
        // 368.29) and the second about (750.50, 207.06). The script is set only now so that
        // nothing drawn while opening can use it up.
        custom::Random::script({1, 200, 360 + 3, 400 + 50});
        look(pop);
        stepFrames(1);
        std::vector<Node*> made = items(pop, c.effect);
        ASSERT_GE(made.size(), 2u);
        const Vec2 first(200 * std::cos(1.0f) + c.offset.x, 200 * std::sin(1.0f) + c.offset.y);
        const Vec2 second(50 * std::cos(3.0f) + c.offset.x, 50 * std::sin(3.0f) + c.offset.y);
        if (c.cid == 5) {
            EXPECT_NEAR(made[0]->getPositionX(), first.x, 0.01f);
            EXPECT_NEAR(made[0]->getPositionY(), first.y + h / 2, 0.01f);
            EXPECT_NEAR(made[1]->getPositionX(), second.x, 0.01f);
            EXPECT_NEAR(made[1]->getPositionY(), second.y + h / 2, 0.01f);
            continue;
        }
        // One frame into its fall.
        EXPECT_NEAR(made[0]->getPositionX(), first.x, 0.01f);
        // One frame of falling may cost less than a twentieth of the screen height, so the item
        // must still be close to its start half a screen up.
        EXPECT_GT(made[0]->getPositionY(), first.y + h / 2 - h / 20);
        // Half a second completes the fall: y has dropped by h / 2 to the point itself, while x
        // has not changed.
        step(0.5f);
        EXPECT_NEAR(made[0]->getPositionX(), first.x, 0.01f);
        EXPECT_NEAR(made[0]->getPositionY(), first.y, 0.01f);
        EXPECT_NEAR(made[1]->getPositionY(), second.y, 0.01f);
    }
}

TEST_F(CheckskillTest, ClosingDuringTheBurstsStopsTheRestAndKeepsTheButtonUntouchable) {
    Checkskill* pop = preview(3);
    ASSERT_NE(pop, nullptr);
    // Closing can take the preview off the tab and with it the last reference, so the test holds
    // its own until it has read the children and the button.
    pop->retain();
    look(pop);
    stepFrames(1);
    pop->closeCallback(nullptr, engine::Widget::TouchEventType::ENDED);
    step(0.3f);
    // Six is the first burst alone; any later burst would raise the count.
    EXPECT_EQ(items(pop, "bingshuang").size(), 6u) << "no second burst";
    EXPECT_FALSE(
        static_cast<engine::Widget*>(seekChildByName(pop, "lookskilljia"))->isTouchEnabled());
    pop->release();
}

TEST_F(CheckskillTest, TheDemonstrationReadsRightInTheWindow) {
    Checkskill* pop = preview(2);
    ASSERT_NE(pop, nullptr);
    screenshot("ChariotSkillPreview");
    look(pop);
    step(0.45f);
    screenshot("ChariotSkillDemonstration");
}

}  // namespace
