/*
 * Opens pop-ups over a bare node that takes the place of the battle layer, so whatever a pop-up
 * opens next is found among that node's children. BuyLing leads to Buy15YuanBao when yuanbao is
 * short, and that one leads back to BuyLing whether its pack is bought or cancelled. GAME_GOON
 * must come only when this chain ends, so the tests check the recorded events in the middle of it
 * as well as at the end. The network prompt and the slot unlock are tested on their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PopUpTest.h"
#include "core/EventNames.h"
#include "data/Goods.h"
#include "data/User.h"
#include "home/Buy15YuanBao.h"
#include "home/BuyLing.h"
#include "home/BuyYuanbao.h"
#include "home/NetworkConnect.h"
#include "home/UnlockGeneral.h"

using data::User;
using engine::Node;
using popup_test::CLICK;
using popup_test::PopUpTest;
using popup_test::TIPS;

namespace {

// The pop-ups of a paused battle, opened over a battle layer.
class OpenerlessPopUps : public PopUpTest {
  protected:
    void SetUp() override {
        PopUpTest::SetUp();
        battle = engine::Node::create();
        scene()->addChild(battle);
        // Both events are recorded from the start, so an empty record means that neither was sent,
        // and one list shows their order.
        events.listen(GAME_GOON);
        events.listen(BUY_LING_SUCCESS);
    }
    // The one child of the battle layer of that kind, at z 100, dropped in.
    template <class T>
    T* theOne() {
        // Gathers every match instead of stopping at the first, so a pop-up opened twice fails the
        // test. The half second lets the drop finish before a tap, and keep holds the pop-up so
        // that its parent can be read after it has closed.
        std::vector<T*> found;
        for (Node* child : battle->getChildren()) {
            if (auto* pop = dynamic_cast<T*>(child)) {
                found.push_back(pop);
            }
        }
        EXPECT_EQ(found.size(), 1u);
        if (found.size() != 1) {
            return nullptr;
        }
        EXPECT_EQ(found[0]->getLocalZOrder(), 100);
        step(0.5f);
        return keep(found[0]);
    }
    static User* user() { return User::getInstance(); }
    static int tokens() { return data::Goods::getInstance()->getGoodsNumByGoodsid(5); }

    Node* battle = nullptr;
};

TEST_F(OpenerlessPopUps, TokensBoughtForExactlyTheirPriceResumeTheBattle) {
    // 200 is the price itself, so the purchase must go through and leave 0.
    user()->setYuanbaoNum(200);
    BuyLing* pop = open(BuyLing::create(), battle);
    EXPECT_EQ(pop->getTag(), PAUSE_EXEMPT_TAG);
    tap(in(pop, "okbutton"));
    EXPECT_EQ(user()->getYuanbao(), 0);
    EXPECT_EQ(tokens(), 25);
    // The battle resumes before the success is announced.
    EXPECT_EQ(events.names(), (std::vector<std::string>{GAME_GOON, BUY_LING_SUCCESS}));
    step(0.5f);
    EXPECT_EQ(pop->getParent(), nullptr);
}

TEST_F(OpenerlessPopUps, TokensThatCannotBePaidForAreNotGivenButTheBattleResumes) {
    // 500 covers the price of 200, so the purchase gets as far as the payment, and it is the
    // refused write that fails. GAME_GOON still comes, since without it the battle would stay
    // paused, but BUY_LING_SUCCESS does not.
    user()->setYuanbaoNum(500);
    BuyLing* pop = open(BuyLing::create(), battle);
    refuseWrites("user", "UPDATE OF yuanbao");
    tap(in(pop, "okbutton"));
    allowWrites();
    EXPECT_EQ(user()->getYuanbao(), 500);
    EXPECT_EQ(tokens(), 0);
    EXPECT_EQ(events.names(), std::vector<std::string>{GAME_GOON});
}

TEST_F(OpenerlessPopUps, ShortOfYuanbaoThePackIsOfferedAndThenTheTokensAgain) {
    // One short of the price of 200.
    user()->setYuanbaoNum(199);
    BuyLing* first = open(BuyLing::create(), battle);
    tap(in(first, "okbutton"));
    step(0.5f);
    EXPECT_EQ(first->getParent(), nullptr);
    // The battle must not resume yet, because the offer of the pack is still to come.
    EXPECT_TRUE(events.records().empty());
    EXPECT_EQ(user()->getYuanbao(), 199);

    Buy15YuanBao* pack = theOne<Buy15YuanBao>();
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->getTag(), PAUSE_EXEMPT_TAG);
    tap(in(pack, "okbutton"));
    EXPECT_EQ(user()->getYuanbao(), 199 + 335);
    // Replaced at once, without its closing slide.
    EXPECT_EQ(pack->getParent(), nullptr);

    BuyLing* again = theOne<BuyLing>();
    ASSERT_NE(again, nullptr);
    tap(in(again, "okbutton"));
    // 199 + 335 = 534 pays for the tokens and leaves 334.
    EXPECT_EQ(user()->getYuanbao(), 199 + 335 - 200);
    EXPECT_EQ(tokens(), 25);
    EXPECT_EQ(events.names(), (std::vector<std::string>{GAME_GOON, BUY_LING_SUCCESS}));
}

TEST_F(OpenerlessPopUps, EveryCancelEndsInTheBattleResuming) {
    user()->setYuanbaoNum(0);
    BuyLing* direct = open(BuyLing::create(), battle);
    tap(in(direct, "cancelbutton"));
    EXPECT_EQ(events.names(), std::vector<std::string>{GAME_GOON});
    step(0.5f);
    EXPECT_EQ(direct->getParent(), nullptr);

    // Cleared so that the one GAME_GOON expected below belongs to the second chain alone.
    events.clear();
    BuyLing* shortOne = open(BuyLing::create(), battle);
    tap(in(shortOne, "okbutton"));
    Buy15YuanBao* pack = theOne<Buy15YuanBao>();
    ASSERT_NE(pack, nullptr);
    tap(in(pack, "cancelbutton"));
    // Cancelling the pack does not end the chain: the tokens are offered again, and only
    // cancelling those resumes the battle.
    EXPECT_TRUE(events.records().empty());
    EXPECT_EQ(user()->getYuanbao(), 0);
    BuyLing* again = theOne<BuyLing>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(pack->getParent(), nullptr);
    tap(in(again, "cancelbutton"));
    EXPECT_EQ(events.names(), std::vector<std::string>{GAME_GOON});
    EXPECT_EQ(tokens(), 0);
}

TEST_F(OpenerlessPopUps, TheNetworkPromptRetriesWithASoundAndCancelCloses) {
    NetworkConnect* pop = open(NetworkConnect::create(), battle);
    tap(in(pop, "retrybutton"));
    // Long enough for a closing slide to finish, so a parent that is still the battle shows that
    // the retry leaves the prompt open.
    step(0.5f);
    EXPECT_EQ(pop->getParent(), battle);
    EXPECT_EQ(played(CLICK), 1);
    tap(in(pop, "cancelbutton"));
    step(0.5f);
    EXPECT_EQ(pop->getParent(), nullptr);
    EXPECT_EQ(played(CLICK), 2);
}

TEST_F(OpenerlessPopUps, UnlockingASlotBuysNothingAndShortOfYuanbaoOffersTheShop) {
    events.listen(BUY_GOODS_OVER);
    // 1000 is the least that counts as enough. The unlock then sends BUY_GOODS_OVER with an empty
    // map and takes no yuanbao; with 999 it opens the shop prompt instead.
    user()->setYuanbaoNum(1000);
    UnlockGeneral* affordable = open(UnlockGeneral::create(), battle);
    tap(in(affordable, "Button_1"));
    ASSERT_EQ(events.of(BUY_GOODS_OVER).size(), 1u);
    EXPECT_TRUE(events.of(BUY_GOODS_OVER)[0].value.asVariantMap().empty());
    EXPECT_EQ(user()->getYuanbao(), 1000);
    step(0.5f);
    EXPECT_EQ(affordable->getParent(), nullptr);

    // Forgets the sounds of the first pop-up, so the list below holds those of the second alone.
    audio()->clearRequests();
    user()->setYuanbaoNum(999);
    UnlockGeneral* shortOne = open(UnlockGeneral::create(), battle);
    tap(in(shortOne, "Button_1"));
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{CLICK, TIPS}));
    std::vector<Node*> prompts;
    for (Node* child : battle->getChildren()) {
        if (dynamic_cast<BuyYuanbao*>(child)) {
            prompts.push_back(child);
        }
    }
    ASSERT_EQ(prompts.size(), 1u);
    // The prompt goes above the unlock pop-up, which stays open at 100 beneath it. The prompt is
    // therefore closed first, and then the unlock by a tap on its board.
    EXPECT_EQ(prompts[0]->getLocalZOrder(), 400);
    step(0.5f);
    EXPECT_EQ(shortOne->getParent(), battle);

    tap(in(prompts[0], "cancelbuttonjia"));
    step(0.5f);
    tap(in(shortOne, "Image_6"));
    step(0.5f);
    EXPECT_EQ(shortOne->getParent(), nullptr);
}

TEST_F(OpenerlessPopUps, EachPopUpIsDrawnWithItsButtonsOnItsBand) {
    BuyLing* tokens = open(BuyLing::create(), battle);
    expectDrawnApart(tokens, "BuyLing", "Image_1", {"okbutton", "cancelbutton"});
    // Removed before the next one opens, so that it cannot show in the next screenshot.
    tokens->removeFromParent();
    Buy15YuanBao* pack = open(Buy15YuanBao::create(), battle);
    expectDrawnApart(pack, "Buy15YuanBao", "Image_1", {"okbutton", "cancelbutton"});
    pack->removeFromParent();
    NetworkConnect* network = open(NetworkConnect::create(), battle);
    expectDrawnApart(network, "NetworkConnect", "Image_2", {"retrybutton", "cancelbutton"});
    network->removeFromParent();
    UnlockGeneral* unlock = open(UnlockGeneral::create(), battle);
    expectDrawnApart(unlock, "UnlockGeneral", "Image_6", {"Button_1"});
}

}  // namespace
