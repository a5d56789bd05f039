/*
 * Buys and sells through the shops and prompts and checks what each tap leaves behind: balances,
 * owned items, events, sounds, analytics and whether the pop-up is still open. Most purchases are
 * tried with exactly the price, with too little, and with a database that refuses a write, where
 * nothing may be given. Tables of cases hold functions, so that a pop-up is created only when its
 * turn comes and after its balance is set. StaminaPopUp adds a fixed clock, which must be moved
 * separately from the scene's own time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PopUpTest.h"
#include "core/Clock.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "core/PopBase.h"
#include "data/Chariot.h"
#include "data/General.h"
#include "data/Goods.h"
#include "data/User.h"
#include "engine/scene/Label.h"
#include "engine/ui/Text.h"
#include "home/Buy15YuanBao.h"
#include "home/BuyChariot.h"
#include "home/BuyCoin.h"
#include "home/BuyLing.h"
#include "home/BuyTili.h"
#include "home/BuyYuanbao.h"
#include "home/CoinPop.h"
#include "home/GeneralPop.h"
#include "home/SaleGeneral.h"
#include "home/YuanbaoPop.h"

using data::User;
using engine::Node;
using popup_test::CLICK;
using popup_test::PopUpTest;
using popup_test::TIPS;

namespace {

class PurchasePopUps : public PopUpTest {
  protected:
    static User* user() { return User::getInstance(); }

    // Keeps the order of the calls and their arguments, so comparing the whole list also catches a
    // call reported twice.
    std::vector<umeng::MobClickCpp::Call> analyticsNamed(const std::string& name) const {
        std::vector<umeng::MobClickCpp::Call> found;
        for (const auto& call : analytics()) {
            if (call.name == name) {
                found.push_back(call);
            }
        }
        return found;
    }
    // Recognises the toast of a successful purchase by its text among the direct children. The
    // tests count right after the tap, before any time passes.
    static int toasts(Node* pop) {
        int found = 0;
        for (Node* child : pop->getChildren()) {
            auto* label = dynamic_cast<engine::Label*>(child);
            found += label && label->getString() == "购买成功";
        }
        return found;
    }
};

// Two taps on a confirm during one slide act as one: the pop-up stops taking touches when it
// starts to leave.
TEST_F(PurchasePopUps, AConfirmTappedTwiceDuringTheSlideActsOnce) {
    // Each balance is chosen so that acting twice would give other numbers than acting once.
    struct Case {
        const char* popUp;
        const char* button;
        std::function<PopBase*()> open;
        std::function<void()> expectOnce;
    };
    int soldId = 0;
    const Case cases[] = {
        {"BuyTili", "Button_1",
         [] {
             // 200 would pay for two purchases at 80: one leaves 120 and 10 + 120 = 130 stamina,
             // two would leave 40 and 250. The recovery clock is restarted so that no recovered
             // point disturbs the sum.
             user()->setYuanbaoNum(200);
             user()->setFoldNum(10);
             user()->setRecoveryFoldTime();
             return BuyTili::create();
         },
         [] {
             EXPECT_EQ(user()->getYuanbao(), 120);
             EXPECT_EQ(user()->getFold(), 130);
         }},
        {"GeneralPop", "buybutton",
         [] {
             // One purchase at 50 leaves 150 and one general; a second would leave 100 and two.
             user()->setYuanbaoNum(200);
             return GeneralPop::create(5);
         },
         [this] {
             EXPECT_EQ(user()->getYuanbao(), 150);
             EXPECT_EQ(data::General::getInstance()->getGeneralNumbyGid(5), 1);
             EXPECT_EQ(recorded(FLASHSALE_OVER), 1);
         }},
        {"SaleGeneral", "quedingjia",
         [&soldId] {
             user()->setGold(0);
             // SaleGeneral is given the number returned for the general just added, not the 5 that
             // names his kind.
             soldId = data::General::getInstance()->UserGeneralPlus(5);
             return SaleGeneral::create(soldId);
         },
         [this] {
             EXPECT_EQ(user()->getGold(), 500);
             EXPECT_EQ(recorded(AFTER_SALE_GENERAL), 1);
         }},
        {"BuyLing", "okbutton",
         [] {
             // Enough for two purchases at 200, so 300 left and 25 tokens show that just one was
             // made.
             user()->setYuanbaoNum(500);
             return BuyLing::create();
         },
         [this] {
             EXPECT_EQ(user()->getYuanbao(), 300);
             EXPECT_EQ(data::Goods::getInstance()->getGoodsNumByGoodsid(5), 25);
             EXPECT_EQ(recorded(GAME_GOON), 1);
             EXPECT_EQ(recorded(BUY_LING_SUCCESS), 1);
         }},
        {"BuyCoin", "Button_1", [] { return BuyCoin::create(2); },
         [this] { EXPECT_EQ(recorded(JINBI_GOUMAI_TIAOZHUAN), 1); }},
        {"BuyYuanbao", "okbuttonjia", [] { return BuyYuanbao::create(3); },
         [this] { EXPECT_EQ(recorded(YUANBAO_GOUMAI_TIAOZHUAN), 1); }},
        {"Buy15YuanBao cancel", "cancelbutton", [] { return Buy15YuanBao::create(); },
         [this] {
             // Cancelling the pack offers the tokens again, so a cancel that acted twice would
             // leave two BuyLing in the scene.
             int offers = 0;
             for (Node* child : scene()->getChildren()) {
                 offers += dynamic_cast<BuyLing*>(child) != nullptr;
             }
             EXPECT_EQ(offers, 1);
         }},
    };
    events.listen(FLASHSALE_OVER, AFTER_SALE_GENERAL, GAME_GOON, BUY_LING_SUCCESS,
                  JINBI_GOUMAI_TIAOZHUAN, YUANBAO_GOUMAI_TIAOZHUAN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popUp);
        // The listeners stay for the whole table, so the record is emptied for each case to make
        // its counts start at 0.
        events.clear();
        PopBase* pop = open(c.open());
        Node* button = in(pop, c.button);
        // Two taps come before any time passes and a third 0.1 s later, while the pop-up is
        // sliding. The button can still be used because open keeps the pop-up alive.
        tap(button);
        tap(button);
        step(0.1f);
        tap(button);
        step(0.5f);
        EXPECT_EQ(pop->getParent(), nullptr);
        c.expectOnce();
        // Clears what a case leaves open, such as the token offer that follows a cancelled pack.
        scene()->removeAllChildren();
    }
}

TEST_F(PurchasePopUps, TheGoldShopSellsAPackForExactlyItsPriceAndStaysOpen) {
    user()->setYuanbaoNum(50);
    // Starting from 7 shows that the 10000 are added to the gold and do not replace it.
    user()->setGold(7);
    events.listen(YUANBAO_BUZU);
    CoinPop* shop = open(CoinPop::create(40));
    Node* picture = in(shop, "goumai1button");

    // "goumai1jia" takes the touch while "goumai1button" is the picture that grows, so the scale
    // is read from one node and the touch aimed at the other.
    touches().began(1, worldCentre(in(shop, "goumai1jia")));
    EXPECT_FLOAT_EQ(picture->getScale(), 1.1f);
    touches().ended(1, worldCentre(in(shop, "goumai1jia")));

    EXPECT_FLOAT_EQ(picture->getScale(), 1.0f);
    EXPECT_EQ(user()->getYuanbao(), 0);
    EXPECT_EQ(user()->getGold(), 10007);
    EXPECT_EQ(toasts(shop), 1);
    EXPECT_EQ(analyticsNamed("buy"),
              (std::vector<umeng::MobClickCpp::Call>{{"buy", {"COIN_TEN_THOUSAND", "1", "50"}}}));
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{CLICK});
    EXPECT_TRUE(events.of(YUANBAO_BUZU).empty());
    // Twice as long as the wait used for a closing slide, so the shop would be gone by now if the
    // purchase closed it.
    step(1);
    EXPECT_EQ(shop->getParent(), scene());
}

TEST_F(PurchasePopUps, TheGoldShopShortOfYuanbaoSendsItsNumberAndChangesNothing) {
    // One short of the price of 50.
    user()->setYuanbaoNum(49);
    user()->setGold(7);
    events.listen(YUANBAO_BUZU);
    CoinPop* shop = open(CoinPop::create(11));

    tap(in(shop, "goumai1jia"));

    ASSERT_EQ(events.of(YUANBAO_BUZU).size(), 1u);
    // The event carries the number the shop was created with, here 11.
    EXPECT_EQ(events.of(YUANBAO_BUZU)[0].value.asInt(), 11);
    EXPECT_EQ(user()->getYuanbao(), 49);
    EXPECT_EQ(user()->getGold(), 7);
    EXPECT_EQ(toasts(shop), 0);
    EXPECT_TRUE(analyticsNamed("buy").empty());
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{TIPS});
    EXPECT_EQ(shop->getParent(), scene());
}

TEST_F(PurchasePopUps, TheGoldShopCreditsNothingWhenThePriceCannotBeTaken) {
    user()->setYuanbaoNum(50);
    user()->setGold(7);
    CoinPop* shop = open(CoinPop::create(40));
    // Only the yuanbao column refuses writes. Gold could still be stored, so the unchanged 7 shows
    // that the credit depends on the payment.
    refuseWrites("user", "UPDATE OF yuanbao");

    tap(in(shop, "goumai1jia"));

    allowWrites();
    EXPECT_EQ(user()->getYuanbao(), 50);
    EXPECT_EQ(user()->getGold(), 7);
    EXPECT_EQ(toasts(shop), 0);
    EXPECT_TRUE(analyticsNamed("buy").empty());
}

TEST_F(PurchasePopUps, TheShopsCloseOnTheirBackgroundOutsideTheBoard) {
    const std::function<PopBase*()> shops[] = {[] { return CoinPop::create(40); },
                                               [] { return YuanbaoPop::create(); }};
    for (const auto& create : shops) {
        PopBase* shop = open(create());
        // The board swallows; the background around it closes the shop.
        tapAt(engine::Vec2(20, 20));
        step(0.5f);
        EXPECT_EQ(shop->getParent(), nullptr);
    }
    // One click for each of the two shops.
    EXPECT_EQ(played(CLICK), 2);
}

TEST_F(PurchasePopUps, EachYuanbaoPackIsCreditedAndReportedAsAPayment) {
    user()->setYuanbaoNum(10);
    YuanbaoPop* shop = open(YuanbaoPop::create());

    tap(in(shop, "goumai1jia"));
    // The same pack is bought twice in a row to show that the shop goes on selling: 10 + 75 + 75 +
    // 335 = 495, with one payment reported and one toast shown for each tap.
    tap(in(shop, "goumai1jia"));
    tap(in(shop, "goumai3jia"));

    EXPECT_EQ(user()->getYuanbao(), 10 + 75 + 75 + 335);
    EXPECT_EQ(
        analyticsNamed("pay"),
        (std::vector<umeng::MobClickCpp::Call>{
            {"pay", {"5", "1", "75"}}, {"pay", {"5", "1", "75"}}, {"pay", {"15", "1", "335"}}}));
    EXPECT_EQ(toasts(shop), 3);
    EXPECT_EQ(shop->getParent(), scene());
}

// The next pop-up opens while the prompt slides away.
TEST_F(PurchasePopUps, TheShortagePromptsSendTheirNumberThenSlideOut) {
    struct Case {
        const custom::EventName<int>* event;
        const char* button;
        const char* effect;
        std::function<PopBase*()> open;
    };
    const Case cases[] = {
        {&JINBI_GOUMAI_TIAOZHUAN, "Button_1", CLICK, [] { return BuyCoin::create(5); }},
        {&YUANBAO_GOUMAI_TIAOZHUAN, "okbuttonjia", TIPS, [] { return BuyYuanbao::create(5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event->text());
        audio()->clearRequests();
        PopBase* prompt = open(c.open());
        // A value the resting prompt cannot have, so the check for 0 below fails if the event
        // never comes.
        float heightWhenSent = -1;
        ASSERT_EQ(prompt->getPositionY(), 0.0f);
        // Looks at the prompt at the very moment of sending: it must still rest at height 0 with
        // no action running, which proves that the event goes out before the slide starts.
        auto* listener = custom::listen(*c.event, [&](int source) {
            EXPECT_EQ(source, 5);
            heightWhenSent = prompt->getPositionY();
            EXPECT_EQ(prompt->getNumberOfRunningActions(), 0u);
        });
        tap(in(prompt, c.button));
        // The listener refers to local variables of this pass of the loop, so it must be gone
        // before they are.
        custom::centralDispatcher()->removeEventListener(listener);
        EXPECT_EQ(heightWhenSent, 0.0f);
        EXPECT_GT(prompt->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{c.effect});
        step(0.5f);
        EXPECT_EQ(prompt->getParent(), nullptr);
    }
}

TEST_F(PurchasePopUps, TheShortagePromptsCancelWithoutSending) {
    events.listen(JINBI_GOUMAI_TIAOZHUAN);
    events.listen(YUANBAO_GOUMAI_TIAOZHUAN);
    BuyCoin* gold = open(BuyCoin::create(2));
    tap(in(gold, "Button_2"));
    BuyYuanbao* yuanbao = open(BuyYuanbao::create(2));
    tap(in(yuanbao, "cancelbuttonjia"));
    // The gold prompt has already had its half second while the other was opening; this one is for
    // the yuanbao prompt.
    step(0.5f);
    EXPECT_EQ(gold->getParent(), nullptr);
    EXPECT_EQ(yuanbao->getParent(), nullptr);
    EXPECT_TRUE(events.records().empty());
    // Both cancels play the click, although confirming the yuanbao prompt plays the tips sound.
    EXPECT_EQ(played(CLICK), 2);
}

TEST_F(PurchasePopUps, EachPopUpIsDrawnWithItsButtonsOnItsBoard) {
    struct Case {
        const char* name;
        std::function<PopBase*()> open;
        const char* board;
        // A list does not own its strings' array. The braces of the table keep the arrays alive as
        // long as the table itself, so a Case must not be copied to outlive it.
        std::initializer_list<const char*> pictures;
    };
    // Half of the 120 at which stamina is full, so BuyTili is drawn with its countdown.
    user()->setFoldNum(60);
    user()->setRecoveryFoldTime();
    // The names are those of the pictures, which can differ from the nodes that take the touch:
    // BuyCoin draws "okbutton" but is tapped on "Button_1".
    const Case cases[] = {
        {"BuyCoin", [] { return BuyCoin::create(2); }, "Image_1", {"okbutton", "cancelbutton"}},
        {"BuyYuanbao",
         [] { return BuyYuanbao::create(2); },
         "Image_2",
         {"okbutton", "cancelbutton"}},
        {"CoinPop",
         [] { return CoinPop::create(40); },
         "Image_1",
         {"goumai1button", "goumai2button"}},
        {"YuanbaoPop",
         [] { return YuanbaoPop::create(); },
         "Image_1",
         {"goumai1button", "goumai2button", "goumai3button"}},
        {"BuyTili", [] { return BuyTili::create(); }, "Image_1", {"okbutton"}},
        {"BuyChariot", [] { return BuyChariot::create(2); }, "Image_6", {"goumai", "cancel"}},
        {"GeneralPop", [] { return GeneralPop::create(13); }, "Image_1", {"icon", "buybutton"}},
    };
    for (const Case& c : cases) {
        PopBase* pop = open(c.open());
        expectDrawnApart(pop, c.name, c.board, c.pictures);
        pop->removeFromParent();
    }
}

// --- Stamina

class StaminaPopUp : public PurchasePopUps {
  protected:
    // With the time fixed, the seconds left depend only on the elapsed time a test asks for.
    static constexpr int64_t NOW = 1700000000;
    void SetUp() override {
        PurchasePopUps::SetUp();
        custom::Clock::setFixed(NOW);
    }
    // Stamina `fold`, its recovery clock `elapsed` seconds old.
    static void stamina(int fold, int64_t elapsed) {
        // The recovery clock is stored as the current time, so the clock is set back for that one
        // call and then returned to NOW. With 297 elapsed, 3 of the 300 seconds to the next point
        // remain.
        user()->setFoldNum(fold);
        custom::Clock::setFixed(NOW - elapsed);
        user()->setRecoveryFoldTime();
        custom::Clock::setFixed(NOW);
    }
    static bool shown(Node* pop, const char* name) {
        return seekChildByName(pop, name)->isVisible();
    }
};

TEST_F(StaminaPopUp, CountsTheMinutesToFullAndTheTimeToTheNextPoint) {
    // The texts of the mode that a case does not use are null, and the loop reads them only in
    // their own mode.
    struct Case {
        int fold;
        int64_t elapsed;
        const char* toFull;
        bool minutesMode;
        const char* minutes;
        const char* seconds;
        const char* secondsOnly;
    };
    // A point takes 300 s and stamina is full at 120, so the minutes to full are (120 - fold) * 5:
    // 5 for 119, 600 for 0 and 350 for 50. Time already elapsed does not shorten them. The next
    // point is 300 - elapsed away: 240 leaves exactly 60 s, still shown as 1 minute and 0 seconds,
    // while 241 leaves 59 and switches to seconds alone.
    const Case cases[] = {
        {119, 0, "5", true, "5", "0", nullptr},
        {0, 240, "600", true, "1", "0", nullptr},
        {50, 241, "350", false, nullptr, nullptr, "59"},
        {50, 299, "350", false, nullptr, nullptr, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fold);
        SCOPED_TRACE(c.elapsed);
        stamina(c.fold, c.elapsed);
        BuyTili* pop = open(BuyTili::create());
        EXPECT_FALSE(shown(pop, "Text_11"));
        EXPECT_TRUE(shown(pop, "Node_1"));
        EXPECT_EQ(textOf(pop, "time3"), c.toFull);
        // The two groups of nodes exclude each other, so both are checked in either mode.
        for (const char* name : {"time1", "time2", "Text_13", "Text_15"}) {
            EXPECT_EQ(shown(pop, name), c.minutesMode) << name;
        }
        for (const char* name : {"time4", "Text_17"}) {
            EXPECT_EQ(shown(pop, name), !c.minutesMode) << name;
        }
        if (c.minutesMode) {
            EXPECT_EQ(textOf(pop, "time1"), c.minutes);
            EXPECT_EQ(textOf(pop, "time2"), c.seconds);
        } else {
            EXPECT_EQ(textOf(pop, "time4"), c.secondsOnly);
        }
    }
}

TEST_F(StaminaPopUp, FullStaminaShowsTheFullLineAtSetUpAndAtEveryRefresh) {
    // Above the full 120, which bought stamina can reach.
    stamina(200, 0);
    BuyTili* pop = open(BuyTili::create());
    for (int second = 0; second < 3; ++second) {
        EXPECT_TRUE(shown(pop, "Text_11")) << second;
        EXPECT_FALSE(shown(pop, "Node_1")) << second;
        // The clock is moved before the scene, so that the refresh run by the step already sees
        // the new second.
        custom::Clock::advance(1);
        step(1);
    }
    // The refreshes neither add a point nor cut the value down to 120.
    EXPECT_EQ(user()->getFold(), 200);
}

// The countdown follows the stored recovery clock, so the point arrives as it wraps.
TEST_F(StaminaPopUp, ThePointArrivesWhenTheCountdownWraps) {
    // 3 s remain, so the countdown goes 2, 1 and then wraps. Opening takes half a second of scene
    // time but none of the fixed clock.
    stamina(50, 297);
    BuyTili* pop = open(BuyTili::create());
    custom::Clock::advance(1);
    step(1.0f);
    EXPECT_EQ(textOf(pop, "time4"), "2");
    custom::Clock::advance(1);
    step(1.0f);
    EXPECT_EQ(textOf(pop, "time4"), "1");
    EXPECT_EQ(user()->getFold(), 50);
    custom::Clock::advance(1);
    step(1.0f);
    // At 300 s elapsed the point is added and the countdown starts again at 5 minutes and 0
    // seconds. The time to full drops to (120 - 51) * 5 = 345.
    EXPECT_EQ(user()->getFold(), 51);
    EXPECT_EQ(textOf(pop, "time1"), "5");
    EXPECT_EQ(textOf(pop, "time2"), "0");
    EXPECT_EQ(textOf(pop, "time3"), "345");
}

TEST_F(StaminaPopUp, BuysForExactlyEightyYuanbaoAndRefusesSeventyNine) {
    events.listen(BUY_FOLD_FAILED);
    stamina(30, 0);
    user()->setYuanbaoNum(79);
    BuyTili* shortPop = open(BuyTili::create());
    tap(in(shortPop, "Button_1"));
    EXPECT_EQ(recorded(BUY_FOLD_FAILED), 1);
    EXPECT_EQ(user()->getYuanbao(), 79);
    EXPECT_EQ(user()->getFold(), 30);
    step(0.5f);
    // A refused purchase leaves the pop-up open, while the successful one below closes it.
    EXPECT_EQ(shortPop->getParent(), scene());
    shortPop->removeFromParent();

    user()->setYuanbaoNum(80);
    BuyTili* pop = open(BuyTili::create());
    tap(in(pop, "Button_1"));
    EXPECT_EQ(user()->getYuanbao(), 0);
    // 30 + 120 = 150: bought stamina may go past the full 120.
    EXPECT_EQ(user()->getFold(), 150);
    // Still the 1 from the first pop-up, since the record was not cleared in between.
    EXPECT_EQ(recorded(BUY_FOLD_FAILED), 1);
    step(0.5f);
    EXPECT_EQ(pop->getParent(), nullptr);
}

TEST_F(StaminaPopUp, GivesNoStaminaWhenThePriceCannotBeTaken) {
    stamina(30, 0);
    user()->setYuanbaoNum(100);
    BuyTili* pop = open(BuyTili::create());
    // Stamina could still be stored, so the unchanged 30 shows that it is given only once the
    // price is taken.
    refuseWrites("user", "UPDATE OF yuanbao");
    tap(in(pop, "Button_1"));
    allowWrites();
    EXPECT_EQ(user()->getYuanbao(), 100);
    EXPECT_EQ(user()->getFold(), 30);
}

// --- Chariot and flash-sale general

TEST_F(PurchasePopUps, AChariotBoughtForExactlyItsPriceIsMarkedForTheSortie) {
    const int price = data::Chariot::getInstance()->getChariotByCid(2)["price"].asInt();
    // With a price of 0 the balance checks below would prove nothing.
    ASSERT_GT(price, 0);
    user()->setYuanbaoNum(price);
    // Neither flag takes this value here, so it shows up if the announcement never comes.
    int sortieWhenAnnounced = -1;
    int boughtWhenAnnounced = -1;
    // Reads both flags during the announcement, because whoever hears it may rely on them. They
    // must be set before BUY_GOODS_OVER is sent, not merely by the end of the tap.
    auto* listener = custom::listen(BUY_GOODS_OVER, [&](const engine::VariantMap&) {
        sortieWhenAnnounced = user()->getUserChuzhengBuyChariot();
        boughtWhenAnnounced = data::Chariot::getInstance()->getSelectedChariotBuyOrnot(2);
    });
    BuyChariot* pop = open(BuyChariot::create(2));
    tap(in(pop, "Button_1"));
    custom::centralDispatcher()->removeEventListener(listener);

    EXPECT_EQ(user()->getYuanbao(), 0);
    EXPECT_TRUE(data::Chariot::getInstance()->isHaveChariotByCid(2));
    EXPECT_EQ(sortieWhenAnnounced, 1);
    EXPECT_EQ(boughtWhenAnnounced, 1);
    EXPECT_EQ(user()->getUserChuzhengBuyChariot(), 1);
    step(0.5f);
    EXPECT_EQ(pop->getParent(), nullptr);
}

TEST_F(PurchasePopUps, AChariotPurchaseShortOfYuanbaoSendsSevenAndLeavesAtOnce) {
    const int price = data::Chariot::getInstance()->getChariotByCid(2)["price"].asInt();
    user()->setYuanbaoNum(price - 1);
    events.listen(YUANBAO_BUZU);
    BuyChariot* pop = open(BuyChariot::create(2));
    tap(in(pop, "Button_1"));
    ASSERT_EQ(events.of(YUANBAO_BUZU).size(), 1u);
    // BuyChariot sends 7, not the chariot's number 2.
    EXPECT_EQ(events.of(YUANBAO_BUZU)[0].value.asInt(), 7);
    // Checked without a step: here the pop-up leaves at once instead of sliding out.
    EXPECT_EQ(pop->getParent(), nullptr);
    EXPECT_EQ(user()->getYuanbao(), price - 1);
    EXPECT_FALSE(data::Chariot::getInstance()->isHaveChariotByCid(2));
    EXPECT_EQ(data::Chariot::getInstance()->getSelectedChariotBuyOrnot(2), 0);
    EXPECT_EQ(user()->getUserChuzhengBuyChariot(), 0);
}

TEST_F(PurchasePopUps, ARefusedChariotPurchaseLeavesBothFlagsDown) {
    const int price = data::Chariot::getInstance()->getChariotByCid(2)["price"].asInt();
    user()->setYuanbaoNum(price);
    BuyChariot* pop = open(BuyChariot::create(2));
    // The payment itself is allowed and only storing the chariot fails. The full price must still
    // be there afterwards, and neither flag may be left set for a chariot that is not owned.
    refuseWrites("user_chariot", "INSERT");
    tap(in(pop, "Button_1"));
    allowWrites();
    EXPECT_EQ(user()->getYuanbao(), price);
    EXPECT_FALSE(data::Chariot::getInstance()->isHaveChariotByCid(2));
    EXPECT_EQ(data::Chariot::getInstance()->getSelectedChariotBuyOrnot(2), 0);
    EXPECT_EQ(user()->getUserChuzhengBuyChariot(), 0);
}

TEST_F(PurchasePopUps, TheFlashSaleGeneralShowsHisOfferAndSellsForExactlyItsPrice) {
    engine::VariantMap general = data::General::getInstance()->getGeneralByGID(13);
    engine::VariantMap prices = general["fragmentprice"].asVariantMap();
    // The price comes from the general's own data, so the test follows a change to it.
    const int price = prices["flashsale"].asInt();
    ASSERT_GT(price, 0);
    user()->setYuanbaoNum(price);
    GeneralPop* pop = open(GeneralPop::create(13));
    EXPECT_EQ(textOf(pop, "name"), general["name"].asString());
    EXPECT_EQ(textOf(pop, "gold"), std::to_string(price));

    std::vector<std::string> order;
    // Notes in one line the balance, the number owned and whether the pop-up is moving when the
    // sale is announced. The expected text means that he is paid for and granted first, then
    // announced, and that the slide starts last. A list of one also shows that the event came
    // once.
    auto* listener = custom::listen(FLASHSALE_OVER, [&] {
        order.push_back("sale over: " + std::to_string(user()->getYuanbao()) + " yuanbao, " +
                        std::to_string(data::General::getInstance()->getGeneralNumbyGid(13)) +
                        " owned, " + (pop->getNumberOfRunningActions() ? "sliding" : "still"));
    });
    tap(in(pop, "buybutton"));
    custom::centralDispatcher()->removeEventListener(listener);
    EXPECT_EQ(order, std::vector<std::string>{"sale over: 0 yuanbao, 1 owned, still"});
    step(0.5f);
    EXPECT_EQ(pop->getParent(), nullptr);
}

TEST_F(PurchasePopUps, TheFlashSaleGivesNoGeneralWhenThePriceCannotBeTaken) {
    user()->setYuanbaoNum(1000);
    events.listen(FLASHSALE_OVER);
    GeneralPop* pop = open(GeneralPop::create(13));
    // Only taking the price is refused; the general could still be stored, so 0 owned shows that
    // he waits for the payment.
    refuseWrites("user", "UPDATE OF yuanbao");
    tap(in(pop, "buybutton"));
    allowWrites();
    EXPECT_EQ(user()->getYuanbao(), 1000);
    EXPECT_EQ(data::General::getInstance()->getGeneralNumbyGid(13), 0);
    EXPECT_TRUE(events.records().empty());
}

TEST_F(PurchasePopUps, TheFlashSaleShortOfYuanbaoSendsFiftyAndStaysOpen) {
    user()->setYuanbaoNum(0);
    events.listen(YUANBAO_BUZU);
    events.listen(FLASHSALE_OVER);
    GeneralPop* pop = open(GeneralPop::create(13));
    tap(in(pop, "buybutton"));
    ASSERT_EQ(events.of(YUANBAO_BUZU).size(), 1u);
    // GeneralPop sends 50 with the shortage event, not the general's number 13.
    EXPECT_EQ(events.of(YUANBAO_BUZU)[0].value.asInt(), 50);
    EXPECT_TRUE(events.of(FLASHSALE_OVER).empty());
    EXPECT_EQ(data::General::getInstance()->getGeneralNumbyGid(13), 0);
    // The click comes before the tips sound here, whereas the gold shop plays tips alone when
    // yuanbao is short.
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{CLICK, TIPS}));
    step(0.5f);
    EXPECT_EQ(pop->getParent(), scene());
}

}  // namespace
