/*
 * Checks the shop frame and its tabs, the purchases made in them, the separate item tab, and the
 * way from the home screen into the shop and back. ShopTest switches tabs by tapping and compares
 * the tab the frame calls open with the tabs still attached to it; a replaced tab slides out
 * first, so time has to be stepped before one remains. The gold and yuanbao tables extend that
 * fixture and check balance, reports and toasts together. The item tab is added to the scene by
 * itself, and the last test starts from the home fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventNames.h"
#include "core/LayerBase.h"
#include "core/UIHelpers.h"
#include "data/Goods.h"
#include "home/BuyYuanbao.h"
#include "home/HomeFixture.h"
#include "home/YuanbaoPop.h"
#include "shop/Chariot.h"
#include "shop/Coin.h"
#include "shop/Prop.h"
#include "shop/Shop.h"
#include "shop/ShopFixture.h"
#include "shop/Yuanbao.h"

namespace {

using engine::Node;
using Call = umeng::MobClickCpp::Call;

class ShopTest : public shop_test::ShopFixture {
  protected:
    void open() { shop = show(Shop::create()); }
    Node* find(const std::string& name) const { return seekChildByName(shop, name); }
    // Button 1 belongs to the yuanbao tab, 2 to the gold tab and 3 to the chariot tab.
    void tapTab(int n) { tap(find("button_" + std::to_string(n) + "_jia")); }
    // The tabs still in the frame, sliding or not.
    std::vector<LayerBase*> tabs() const { return childrenOf<LayerBase>(shop); }
    bool tabTakesTouches(int n) const {
        return static_cast<engine::Widget*>(find("button_" + std::to_string(n) + "_jia"))
            ->isTouchEnabled();
    }

    Shop* shop = nullptr;
};

TEST_F(ShopTest, OpensOnTheYuanbaoTabWhoseButtonAloneTakesNoTouch) {
    // Listening has to start before the shop is built, since the event is sent while it opens.
    events.listen(LOAD_INTERFACE_OVER);
    open();
    EXPECT_EQ(events.of(LOAD_INTERFACE_OVER).size(), 1u);
    ASSERT_EQ(tabs().size(), 1u);
    EXPECT_NE(dynamic_cast<Yuanbao*>(tabs()[0]), nullptr);
    EXPECT_EQ(tabs()[0]->getName(), "yuanbao");
    EXPECT_EQ(shop->openTab(), tabs()[0]);
    EXPECT_FALSE(tabTakesTouches(1));
    EXPECT_TRUE(tabTakesTouches(2));
    EXPECT_TRUE(tabTakesTouches(3));
    // The open tab's button shows its off picture and hides its on picture; for the other buttons
    // it is the reverse.
    EXPECT_FALSE(find("button_1_on")->isVisible());
    EXPECT_TRUE(find("button_1_off")->isVisible());
    EXPECT_TRUE(find("button_2_on")->isVisible());
    EXPECT_FALSE(find("button_3_off")->isVisible());
}

TEST_F(ShopTest, EachTabButtonOpensItsTabUnderItsNameAndSendsTheOpenOneAway) {
    // The order starts with 3 because the yuanbao tab is already open and its button takes no
    // touch. Ending with 1 makes each case a real switch.
    const struct {
        int button;
        const char* name;
    } cases[] = {{3, "chariot"}, {2, "coin"}, {1, "yuanbao"}};
    open();
    for (const auto& c : cases) {
        tapTab(c.button);
        EXPECT_EQ(effectsPlayed().back(), "windows.wav");
        step(0.5f);
        ASSERT_EQ(tabs().size(), 1u) << c.name;
        EXPECT_EQ(tabs()[0]->getName(), c.name);
        EXPECT_EQ(shop->openTab(), tabs()[0]);
        EXPECT_FALSE(tabTakesTouches(c.button)) << c.name;
        screenshot(std::string("ShopTab_") + c.name);
    }
}

TEST_F(ShopTest, QuickSwitchesLeaveExactlyTheLastTabOpen) {
    open();
    // The taps follow each other by 0.1 s, so earlier tabs can still be sliding when the next one
    // is asked for. The last tap returns to the kind of tab the shop opened with, and the full
    // second then lets the slides end.
    tapTab(3);
    step(0.1f);
    tapTab(2);
    step(0.1f);
    tapTab(1);
    step(1.0f);
    ASSERT_EQ(tabs().size(), 1u);
    EXPECT_NE(dynamic_cast<Yuanbao*>(tabs()[0]), nullptr);
    EXPECT_EQ(shop->openTab(), tabs()[0]);
    // Position 0 shows that the last tab came to rest in the frame and was not left part of the
    // way in.
    EXPECT_FLOAT_EQ(tabs()[0]->getPositionX(), 0.0f);
}

TEST_F(ShopTest, BackClosesTheWholeShopAfterItsSlide) {
    open();
    events.listen(CLOSE_DILAN, GOTO_MAIN);
    tap(find("gobackjia"));
    // Comparing the whole list fixes the order as well: CLOSE_DILAN goes out before GOTO_MAIN.
    EXPECT_EQ(events.names(), (std::vector<std::string>{"CLOSE_DILAN", "GOTO_MAIN"}));
    EXPECT_EQ(effectsPlayed().back(), "noname.wav");
    EXPECT_EQ(scene()->getChildrenCount(), 1u) << "still sliding out";
    step(0.5f);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

// The gold tab inside the frame: short of yuanbao the frame switches to its yuanbao tab.
struct GoldCase {
    const char* button;
    int balance;
    int gold;   // gained
    int price;  // taken; 0 when short
    std::vector<Call> reports;
};

void PrintTo(const GoldCase& c, std::ostream* os) {
    *os << c.button << " at " << c.balance;
}

class GoldTabTest : public ShopTest, public testing::WithParamInterface<GoldCase> {};

TEST_P(GoldTabTest, ABalanceShortOfThePriceSwitchesToYuanbaoElseTheDeskPaysForTheGold) {
    const GoldCase& c = GetParam();
    yuanbao(c.balance);
    open();
    tapTab(2);
    step(0.5f);
    Coin* coin = dynamic_cast<Coin*>(shop->openTab());
    ASSERT_NE(coin, nullptr);
    // The tab switch happened after show() had cleared the calls, so they are cleared again to
    // leave only those of the purchase.
    umeng::MobClickCpp::clearCalls();
    events.listen(YUANBAO_SHAO);
    // Unlike the yuanbao balance, the gold is not set by the test, so the gain is measured from
    // what the user already has.
    const int gold0 = gold();
    tap(seekChildByName(coin, c.button));
    EXPECT_EQ(gold(), gold0 + c.gold);
    EXPECT_EQ(yuanbao(), c.balance - c.price);
    EXPECT_EQ(reports(), c.reports);
    // A price of 0 marks the short cases, where the balance is one under the price: 49 against 50,
    // or 449 against 450.
    if (c.price == 0) {
        EXPECT_EQ(events.of(YUANBAO_SHAO).size(), 1u);
        EXPECT_EQ(effectsPlayed().back(), "tips.mp3");
        // `coin` is not used after this step, because the frame replaces that tab and it may be
        // gone by then.
        step(0.5f);
        ASSERT_EQ(tabs().size(), 1u);
        EXPECT_NE(dynamic_cast<Yuanbao*>(tabs()[0]), nullptr);
        EXPECT_FALSE(tabTakesTouches(1));
        EXPECT_TRUE(tabTakesTouches(2));
        return;
    }
    EXPECT_TRUE(events.records().empty());
    EXPECT_EQ(toasts(coin), std::vector<std::string>{"购买成功"});
    EXPECT_EQ(shop->openTab(), coin);
}

// Each pack is tried one yuanbao below its price and exactly at it. At 450 the second pack takes
// the whole balance and adds 100000 gold, and both reports carry the 450 paid, not the gold
// gained.
INSTANTIATE_TEST_SUITE_P(
    Packs, GoldTabTest,
    testing::Values(GoldCase{"goumai1jia", 49, 0, 0, {}},
                    GoldCase{"goumai1jia",
                             50,
                             10000,
                             50,
                             {{"buy", {"COIN_TEN_THOUSAND", "1", "50"}},
                              {"eventWithAttributesString", {"get_gold", "", "50"}}}},
                    GoldCase{"goumai2jia", 449, 0, 0, {}},
                    GoldCase{"goumai2jia",
                             450,
                             100000,
                             450,
                             {{"buy", {"COIN_HUNDRED_THOUSAND", "1", "450"}},
                              {"eventWithAttributesString", {"get_gold", "", "450"}}}}));

TEST_F(ShopTest, AGoldPackTheDeskCannotStoreIsNeitherShownNorReported) {
    // 500 covers the pack's price of 450, so a shortage cannot be what stops the purchase; only
    // the refused update of the user row can.
    yuanbao(500);
    Coin* coin = show(Coin::create());
    refuseWrites("user", "UPDATE");
    tap(seekChildByName(coin, "goumai2jia"));
    allowWrites();
    EXPECT_EQ(yuanbao(), 500);
    EXPECT_TRUE(toasts(coin).empty());
    EXPECT_TRUE(reports().empty());
}

struct YuanbaoCase {
    const char* button;
    int credited;
    Call report;
};

void PrintTo(const YuanbaoCase& c, std::ostream* os) {
    *os << c.button;
}

class YuanbaoTabTest : public ShopTest, public testing::WithParamInterface<YuanbaoCase> {};

// Pressing twice shows that the button stays usable and that each press credits in full: with the
// pack of 75, a balance of 10 becomes 85 and then 160. The event carries the new total, so the
// second one holds 160 and not 75.
TEST_P(YuanbaoTabTest, EveryPressCreditsThePackAndReportsItsPayment) {
    const YuanbaoCase& c = GetParam();
    yuanbao(10);
    Yuanbao* tab = show(Yuanbao::create());
    events.listen(YUANBAO_CHANGE);
    tap(seekChildByName(tab, c.button));
    EXPECT_EQ(yuanbao(), 10 + c.credited);
    tap(seekChildByName(tab, c.button));
    EXPECT_EQ(yuanbao(), 10 + 2 * c.credited);
    EXPECT_EQ(reports(), (std::vector<Call>{c.report, c.report}));
    ASSERT_EQ(events.of(YUANBAO_CHANGE).size(), 2u);
    EXPECT_EQ(events.of(YUANBAO_CHANGE)[1].value.asInt(), 10 + 2 * c.credited);
    EXPECT_EQ(toasts(tab), (std::vector<std::string>{"购买成功", "购买成功"}));
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"noname.wav", "noname.wav"}));
}

INSTANTIATE_TEST_SUITE_P(
    Packs, YuanbaoTabTest,
    testing::Values(YuanbaoCase{"goumai1jia", 75, {"pay", {"5", "1", "75"}}},
                    YuanbaoCase{"goumai2jia", 195, {"pay", {"10", "1", "195"}}},
                    YuanbaoCase{"goumai3jia", 335, {"pay", {"15", "1", "335"}}}));

// The item tab no screen opens.
class PropTest : public ShopTest {
  protected:
    // Unlike show(), this steps a single frame and leaves the recorded analytics calls in place.
    Prop* openProp() {
        Prop* prop = Prop::create();
        EXPECT_NE(prop, nullptr);
        scene()->addChild(prop);
        stepFrames(1);
        return prop;
    }
};

TEST_F(PropTest, ShortOfYuanbaoItPromptsWithItsNumberAndItNeverClaimsAPurchase) {
    // Three of goods 5 are stored before the tab is built, and that is the count its label must
    // start with.
    data::Goods::getInstance()->UserGoodsPlus(5, 3);
    yuanbao(199);
    Prop* prop = openProp();
    EXPECT_EQ(textOf(prop, "propnumber"), "3");
    screenshot("ShopItemTab");
    events.listen(HIDE_DILAN, BUY_GOODS_OVER);

    tap(seekChildByName(prop, "goumai2jia"));
    EXPECT_EQ(events.names(), std::vector<std::string>{"HIDE_DILAN"});
    ASSERT_EQ(childrenOf<BuyYuanbao>(prop).size(), 1u);
    EXPECT_EQ(childrenOf<BuyYuanbao>(prop)[0]->getLocalZOrder(), 1);
    step(0.5f);
    // The prompt is cancelled and given time to leave, so that it cannot cover the button tapped
    // next.
    tap(seekChildByName(childrenOf<BuyYuanbao>(prop)[0], "cancelbuttonjia"));
    step(0.5f);

    // The records are cleared so that the names below belong to the next tap alone. That tap sends
    // BUY_GOODS_OVER, yet the balance, the stored goods and the shown count must all stay as they
    // were.
    events.clear();
    tap(seekChildByName(prop, "goumai1jia"));
    EXPECT_EQ(events.names(), std::vector<std::string>{"BUY_GOODS_OVER"});
    EXPECT_EQ(yuanbao(), 199);
    EXPECT_EQ(data::Goods::getInstance()->getGoodsNumByGoodsid(5), 3);
    EXPECT_TRUE(toasts(prop).empty());
    EXPECT_EQ(textOf(prop, "propnumber"), "3");
}

TEST_F(PropTest, TheCountFollowsOnlyASuccessfulPurchaseAndOnlyNumberEightOpensTheShop) {
    Prop* prop = openProp();
    // Both messages carry the same 9 and differ only in their result, so the label moving from 0
    // to 9 on the second shows that the result is checked before the number is used.
    custom::send(BUY_GOODS_OVER, engine::VariantMap{{"result", "fail"}, {"num", 9}});
    EXPECT_EQ(textOf(prop, "propnumber"), "0");
    custom::send(BUY_GOODS_OVER, engine::VariantMap{{"result", "success"}, {"num", 9}});
    EXPECT_EQ(textOf(prop, "propnumber"), "9");

    // 7 is the number the chariot tab answers to, so the item tab must leave it alone.
    custom::send(YUANBAO_GOUMAI_TIAOZHUAN, 7);
    EXPECT_TRUE(childrenOf<YuanbaoPop>(prop).empty());
    custom::send(YUANBAO_GOUMAI_TIAOZHUAN, 8);
    ASSERT_EQ(childrenOf<YuanbaoPop>(prop).size(), 1u);
    EXPECT_EQ(childrenOf<YuanbaoPop>(prop)[0]->getLocalZOrder(), 100);
}

class ShopFromHomeTest : public home_test::HomeFixture {};

TEST_F(ShopFromHomeTest, TheHomeTabOpensTheShopAndItsBackButtonReturns) {
    useVisible(Visible::GAME);
    open();
    tap("button_1_jia");
    step(0.9f);
    auto* shop = dynamic_cast<Shop*>(home->getChildByName("shop"));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getLocalZOrder(), 1);
    for (Node* child : home->getChildren()) {
        EXPECT_NE(child->getLocalZOrder(), 1000) << "its LOAD_INTERFACE_OVER removed the cover";
    }
    screenshot("ShopFromHome");
    // Listening starts only now, so a GOTO_MAIN sent while the shop was opening would not be
    // counted. The event comes with the tap, whereas the shop leaves the home screen only after
    // its slide.
    events.listen(GOTO_MAIN);
    tap(seekChildByName(shop->openTab(), "gobackjia"));
    EXPECT_EQ(events.of(GOTO_MAIN).size(), 1u);
    step(0.5f);
    EXPECT_EQ(home->getChildByName("shop"), nullptr);
}

}  // namespace
