/*
 * Covers four offer screens opened over the home scene: daily login rewards, the two-tier charge
 * bonus, the novice pack and code exchange. Each test prepares the stored state, shows the screen
 * through the fixture, taps a claim or feeds in a reply, and compares balances with values read
 * beforehand. Several tests tap twice or build the screen again, which shows that the taken state
 * lives in the stored data and not just in the widgets. Tests that depend on time or chance fix
 * the clock or script the random numbers.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Clock.h"
#include "core/DBSqlite.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "core/LibDate.h"
#include "core/Random.h"
#include "core/UIHelpers.h"
#include "data/Exchange.h"
#include "data/Fragment.h"
#include "data/General.h"
#include "data/Huodong.h"
#include "data/LoginReward.h"
#include "data/User.h"
#include "engine/ui/ListView.h"
#include "home/HomeFixture.h"
#include "shop/ChargeBenefit.h"
#include "shop/Exchange.h"
#include "shop/LoginReward.h"
#include "shop/NoviceBag.h"

namespace {

using engine::Node;

class OffersTest : public home_test::HomeFixture {
  protected:
    // The home scene first, then the screen `make` builds on it, as the home opens it.
    template <class Make>
    auto show(Make make, int depth) {
        if (!home) {
            open();
        }
        // The return type follows from what make builds, so callers get their own screen type
        // without a cast.
        auto* screen = make();
        home->addChild(screen, depth);
        step(0.5f);
        return screen;
    }
    static bool visible(Node* root, const char* name) {
        return seekChildByName(root, name)->isVisible();
    }
};

TEST_F(OffersTest, AClaimCreditsAtTheTapOnceAndStampsTheOpeningDate) {
    custom::Clock::setFixed(1'800'000'000);  // 2027-01-15
    data::LoginReward* rewards = data::LoginReward::getInstance();
    rewards->setparaDate(2);
    rewards->setisRevOrnot(3, 0);
    // Read before the clock moves on. The claim is pressed 86400 seconds later, yet it must store
    // this date, so the screen has to keep the day it was opened on.
    const std::string opened = custom::LibDate().date("", true);
    const int gold = data::User::getInstance()->getGold();
    const int yuanbao = data::User::getInstance()->getYuanbao();
    engine::VariantMap row = rewards->getRowLoginReward(3).asVariantMap();
    ::LoginReward* screen = show([] { return ::LoginReward::create(); }, 2);
    events.listen(LINGQU_OVER);
    custom::Clock::advance(86400);  // pressed the next day
    // List items count from 0, so item 2 is the row for day 3. The node is held so that both taps
    // reach the same claim.
    Node* claim = seekChildByName(
        seekChildByNameWithRetType<engine::ListView>(screen, "ListView")->getItem(2), "keyilingqu");
    tap(claim);
    tap(claim);
    EXPECT_EQ(rewards->getisRevOrnot(3), 1);
    EXPECT_EQ(rewards->getparaDate(), 3);
    EXPECT_EQ(rewards->getgetDateTime(), opened);
    EXPECT_EQ(events.of(LINGQU_OVER).size(), 1u);
    screen->moveOut();
    step(0.1f);
    // Compared after closing, so a second payment made while the screen moves out would show up
    // here too.
    EXPECT_EQ(data::User::getInstance()->getGold(), gold + row["jinbi"].asInt());
    EXPECT_EQ(data::User::getInstance()->getYuanbao(), yuanbao + row["yuanbao"].asInt());
}

TEST_F(OffersTest, ARowWithoutAGeneralGivesNoFragmentAndNoDraw) {
    data::LoginReward* rewards = data::LoginReward::getInstance();
    rewards->setisRevOrnot(1, 0);  // day 1: gold and yuanbao only
    ::LoginReward* screen = show([] { return ::LoginReward::create(); }, 2);
    // Scripted once the screen is open, so draws made while building it cannot use up the 7. If
    // the claim drew a number, the 7 would be gone when the test asks for it.
    custom::Random::script({7});
    Node* row = seekChildByNameWithRetType<engine::ListView>(screen, "ListView")->getItem(0);
    EXPECT_FALSE(visible(row, "generalicon"));
    tap(seekChildByName(row, "keyilingqu"));
    EXPECT_EQ(rewards->getisRevOrnot(1), 1);
    EXPECT_EQ(custom::Random::next(), 7) << "no draw was taken";
}

TEST_F(OffersTest, TierTwoTakenFirstPaysBothTiersOnceAndStaysTakenThatDay) {
    data::Huodong* offers = data::Huodong::getInstance();
    const int yuanbao = data::User::getInstance()->getYuanbao();
    ChargeBenefit* pop = show([] { return ChargeBenefit::create(); }, 100);
    // Only the second tier is pressed, but the first is paid along with it. The repeated tap must
    // add nothing to that sum.
    tap(seekChildByName(pop, "Button_2"));
    tap(seekChildByName(pop, "Button_2"));
    EXPECT_EQ(data::User::getInstance()->getYuanbao(),
              yuanbao + offers->getChongZhiFulili1() + offers->getChongZhiFulili2());
    EXPECT_TRUE(visible(pop, "yilingqu1"));
    EXPECT_TRUE(visible(pop, "yilingqu2"));
    pop->removeFromParent();
    ChargeBenefit* again = show([] { return ChargeBenefit::create(); }, 100);
    EXPECT_FALSE(visible(again, "Button_1"));
    EXPECT_FALSE(visible(again, "Button_2"));
}

TEST_F(OffersTest, TierOneAloneIsStampedSoARestartTheSameSecondKeepsItTaken) {
    // With the clock fixed, the claim's stamp and the time passed to the reset below fall in the
    // same second. The reset must then report false and leave the tier taken.
    custom::Clock::setFixed(1'800'000'000);
    data::Huodong* offers = data::Huodong::getInstance();
    ChargeBenefit* pop = show([] { return ChargeBenefit::create(); }, 100);
    tap(seekChildByName(pop, "Button_1"));
    EXPECT_EQ(offers->getChongZhiFuli1RevOrnot(), 1);
    EXPECT_FALSE(offers->resetChongZhiFuliOnNewDay(custom::LibDate().datetime("", "", "", true)));
    EXPECT_EQ(offers->getChongZhiFuli1RevOrnot(), 1);
}

TEST_F(OffersTest, AClockSetBackLeavesTheTiersUnbound) {
    // A stored stamp far ahead of the current time looks like a clock that was set back. The tap
    // on tier one must then pay nothing.
    data::Huodong::getInstance()->setChongZhiFuliTime("29991231235959");
    const int yuanbao = data::User::getInstance()->getYuanbao();
    ChargeBenefit* pop = show([] { return ChargeBenefit::create(); }, 100);
    tap(seekChildByName(pop, "Button_1"));
    EXPECT_EQ(data::User::getInstance()->getYuanbao(), yuanbao);
}

TEST_F(OffersTest, TheNovicePackIsTakenOnce) {
    data::Huodong* offers = data::Huodong::getInstance();
    const int gid = offers->getXinshouGid();
    const int gold = data::User::getInstance()->getGold();
    NoviceBag* pop = show([] { return NoviceBag::create(); }, 100);
    tap(seekChildByName(pop, "Button_1"));
    tap(seekChildByName(pop, "Button_1"));
    // An absolute count, unlike the gold check, so it relies on the user starting without this
    // general.
    EXPECT_EQ(data::General::getInstance()->getGeneralNumbyGid(gid), 1);
    EXPECT_EQ(data::User::getInstance()->getGold(), gold + offers->getXinshouCoin());
    pop->removeFromParent();
    NoviceBag* again = show([] { return NoviceBag::create(); }, 100);
    EXPECT_TRUE(visible(again, "Button_3"));
    EXPECT_FALSE(visible(again, "Button_1"));
}

TEST_F(OffersTest, AnExchangeReplyWithItemsCreditsThemAndClosesWithoutItemsStaysOpen) {
    show([] { return ::Exchange::create(); }, 100);
    const int gold = data::User::getInstance()->getGold();
    const int yuanbao = data::User::getInstance()->getYuanbao();
    // The reply goes straight to the callback, so no request is sent. The adjacent literals join
    // into one JSON text, in which each index is a string while num is a number.
    data::Exchange::getInstance()->updateUserExchangeCallback(
        R"({"code": 0, "msg": "兑换成功", "data": {"content": [)"
        R"({"type": "other", "key": "other_index_1", "index": "1", "name": "金币", "num": 500},)"
        R"({"type": "other", "key": "other_index_2", "index": "2", "name": "元宝", "num": 50}]}})");
    EXPECT_EQ(data::User::getInstance()->getGold(), gold + 500);
    EXPECT_EQ(data::User::getInstance()->getYuanbao(), yuanbao + 50);
    // The received items are cleared once credited, so they cannot be credited again from this
    // list.
    EXPECT_TRUE(data::Exchange::getInstance()->getExchangeVec().empty());
    step(0.5f);
    int open = 0;
    // The closed screen may already be freed, so the test searches the home scene's children
    // instead of keeping a pointer to it.
    for (Node* child : home->getChildren()) {
        open += dynamic_cast<::Exchange*>(child) != nullptr;
    }
    EXPECT_EQ(open, 0) << "closed";

    ::Exchange* second = show([] { return ::Exchange::create(); }, 100);
    // A non-zero code with no data part: nothing to credit, and the screen must remain a child of
    // the home scene.
    data::Exchange::getInstance()->updateUserExchangeCallback(
        R"({"code": 2, "msg": "兑换码已使用"})");
    step(0.5f);
    EXPECT_EQ(second->getParent(), home) << "stays open for another try";
}

}  // namespace

namespace {

class OffersScreenshotTest : public OffersTest {};

TEST_F(OffersScreenshotTest, TheLoginRewardsAndTheChargeBonusRead) {
    useVisible(Visible::GAME);
    data::LoginReward::getInstance()->setisRevOrnot(2, 0);
    show([] { return ::LoginReward::create(); }, 2);
    screenshot("LoginReward");
    // Both screens share one home scene, and depth 100 places the bonus above the login rewards at
    // depth 2, which are still open.
    show([] { return ChargeBenefit::create(); }, 100);
    const screen_test::Screenshot shot = screenshot("ChargeBenefit");
    EXPECT_GT(shot.width, 0);
}

}  // namespace
