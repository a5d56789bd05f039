/*
 * Drives the general development screen through taps and events, then reads the result from its
 * widgets, the shared data objects and the recorded analytics. The tests put generals in the
 * player's possession before openDevelop builds the screen, then tap and step the clock so that
 * pop-ups and animations can finish. Rows are looked up by player-general id, since folding,
 * unfolding and selling change which nodes stand for a general. The upgrade cases run one test
 * body over a table of levels and balances, and the last test only takes pictures.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/Event.h"
#include "data/NumericalHelp.h"
#include "data/User.h"
#include "engine/scene/ParticleSystem.h"
#include "growth/GrowthFixture.h"
#include "home/BuyCoin.h"
#include "home/BuyYuanbao.h"
#include "home/CoinPop.h"
#include "home/SaleGeneral.h"
#include "home/YuanbaoPop.h"

namespace {

using engine::Node;
using growth_test::QUALITY_1_GID;

class GeneralDevelopTest : public growth_test::GrowthFixture {
  protected:
    // Sells general `id` through the sale pop-up, as its sale button and confirmation would.
    void sell(int id) {
        // Calls the screen directly rather than tapping the row's own button, so it works for a
        // general whatever its row looks like. The half-second steps on both sides let the pop-up
        // appear and then the sale finish.
        dev->saleGeneral(id);
        step(0.5f);
        Node* pop = nullptr;
        // Keeps the last match, so with several sale pop-ups the one added latest is tapped.
        for (Node* child : dev->getChildren()) {
            pop = dynamic_cast<SaleGeneral*>(child) ? child : pop;
        }
        // ASSERT leaves only this helper, not the test that called it; the caller's own checks on
        // the rows must show that the sale took place.
        ASSERT_NE(pop, nullptr);
        tap(seekChildByName(pop, "quedingjia"));
        step(0.5f);
    }
    // The entry of the list holding general `id`'s row.
    Node* entryOf(int id) const {
        // Climbs from the row to the direct child of the list's inner container. A whole row sits
        // right under its entry and a small row one level deeper, so the same walk serves both; an
        // id without a row gives null.
        Node* row = rowOf(id);
        while (row && row->getParent() != list()->getInnerContainer()) {
            row = row->getParent();
        }
        return row;
    }
    // "consume_gold" reports to the analytics.
    int goldReports() const {
        int count = 0;
        for (const auto& call : analytics()) {
            // The empty check comes before args[0] is read, and the resulting bool adds 0 or 1.
            count += call.name == "eventWithAttributesString" && !call.args.empty() &&
                     call.args[0] == "consume_gold";
        }
        return count;
    }
    // A small row hangs under another node named "item", a whole row under the list entry. Null
    // counts as not small, so a test expecting false must first check that the row exists.
    static bool isSmallRow(Node* row) { return row && row->getParent()->getName() == "item"; }
};

TEST_F(GeneralDevelopTest, DuplicatesOutsideTheLineupStackIntoOneRowThatUnfoldsAndFolds) {
    const int main = ownInLineup(MAINGENERALID, QUALITY_1_GID, 20);
    std::vector<int> stack;
    // Levels rise with the index: stack.front() is level 1 and stack.back() level 5, the one that
    // tags the folded row.
    for (int level = 1; level <= 5; ++level) {
        stack.push_back(own(QUALITY_1_GID, level));
    }
    openDevelop();
    // Six generals make two entries: the lineup member and the stack of five, although all share
    // one gid.
    ASSERT_EQ(list()->getItems().size(), 2u);
    Node* member = rowOf(main);
    ASSERT_NE(member, nullptr);
    EXPECT_TRUE(shown(member, "chuzhenging"));
    EXPECT_FALSE(shown(member, "salesbutton"));
    EXPECT_FALSE(shown(member, "zhankai"));

    Node* folded = rowOf(stack.back());
    ASSERT_NE(folded, nullptr) << "the stack's row shows its highest level";
    EXPECT_EQ(textIn(folded, "level"), "LV.5");
    EXPECT_TRUE(shown(folded, "diejia"));
    EXPECT_TRUE(shown(folded, "zhankai"));
    EXPECT_FALSE(shown(folded, "salesbutton"));

    tap(seekChildByName(folded, "zhankai"));
    Node* entry = entryOf(stack.back());
    // Five small rows of 140 make 700, which leaves 110 for the rest of the entry. After one sale,
    // 4 x 140 + 110 gives the 670 expected below.
    EXPECT_FLOAT_EQ(entry->getContentSize().height, 810);
    for (int id : stack) {
        ASSERT_TRUE(isSmallRow(rowOf(id))) << id;
        EXPECT_TRUE(shown(rowOf(id), "salesbutton")) << id;
    }
    // stack[3] is level 4 and stack[2] level 3, so the positive difference puts the higher level
    // above.
    EXPECT_FLOAT_EQ(rowOf(stack[3])->getPositionY() - rowOf(stack[2])->getPositionY(), 140)
        << "rows 140 apart, highest level on top";
    EXPECT_EQ(rowOf(main)->getParent(), list()->getItem(0)) << "the member stays apart";

    sell(stack.front());
    EXPECT_EQ(rowOf(stack.front()), nullptr);
    ASSERT_TRUE(isSmallRow(rowOf(stack[1]))) << "four left, still unfolded";
    EXPECT_FLOAT_EQ(entryOf(stack[1])->getContentSize().height, 670);
    EXPECT_TRUE(shown(rowOf(main), "chuzhenging")) << "a sale never pulls the member in";

    list()->jumpToBottom();
    tap(seekChildByName(entryOf(stack[1]), "fold"));
    // Looked up again instead of reusing `folded`, which was taken before the entry was unfolded,
    // shortened and folded.
    Node* again = rowOf(stack.back());
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(isSmallRow(again));
    EXPECT_EQ(textIn(again, "level"), "LV.5");
    EXPECT_EQ(list()->getItems().size(), 2u);
}

TEST_F(GeneralDevelopTest, SellingTheSecondToLastOfAStackLeavesAWholeRowWithASaleButton) {
    // The folded row carries the id of the highest level, so the unfold button is reached through
    // the level 5 general; rowOf(sold) finds a row only once the stack is unfolded.
    const int kept = own(QUALITY_1_GID, 5);
    const int sold = own(QUALITY_1_GID, 3);
    openDevelop();
    tap(seekChildByName(rowOf(kept), "zhankai"));
    ASSERT_TRUE(isSmallRow(rowOf(sold)));
    // Taken before the sale because the test fixes no price, only that the balance rises.
    const int gold = data::User::getInstance()->getGold();
    sell(sold);
    EXPECT_GT(data::User::getInstance()->getGold(), gold);
    Node* row = rowOf(kept);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(isSmallRow(row));
    EXPECT_TRUE(shown(row, "salesbutton"));
    EXPECT_FALSE(shown(row, "diejia"));
    // One plain row of 140: the extra 110 of an unfolded entry is gone as well, so the stack has
    // really become a single row.
    EXPECT_FLOAT_EQ(entryOf(kept)->getContentSize().height, 140);
}

TEST_F(GeneralDevelopTest, SellingTheSelectedGeneralShowsTheMainGeneral) {
    // The general in the main slot is the one the selection falls back to. Different gids and
    // levels, 3 at 12 against 5 at 7, let the panel's texts tell which of the two is shown.
    const int main = ownInLineup(MAINGENERALID, 3, 12);
    const int sold = own(5, 7);
    openDevelop();
    tap(rowOf(sold));
    EXPECT_EQ(data::General::getInstance()->getSelectedGeneral(), sold);
    EXPECT_TRUE(shown(rowOf(sold), "xuanzhongtu"));
    sell(sold);
    EXPECT_EQ(rowOf(sold), nullptr);
    EXPECT_EQ(data::General::getInstance()->getSelectedGeneral(), main);
    EXPECT_EQ(text("Generalname"),
              data::General::getInstance()->getGeneralByGID(3)["name"].asString());
    EXPECT_EQ(text("GeneralLevel"), "12");
}

TEST_F(GeneralDevelopTest, TheSoldRowGoesEvenWhenAnotherWasTouchedMeanwhile) {
    const int main = ownInLineup(MAINGENERALID, 3, 12);
    const int sold = own(5, 7);
    const int other = own(6, 2);
    openDevelop();
    // Selects `other` first, so the selection and the general for sale differ. The sale has to go
    // by the id it was started with; going by the selection would remove the wrong row.
    tap(rowOf(other));
    // Uses the row's real button, unlike sell(), so the button's sound and its link to the pop-up
    // are covered too.
    tap(seekChildByName(rowOf(sold), "salesbutton"));
    EXPECT_EQ(effectsPlayed().back(), "tips.mp3");
    step(0.5f);
    for (Node* child : dev->getChildren()) {
        if (dynamic_cast<SaleGeneral*>(child)) {
            tap(seekChildByName(child, "quedingjia"));
        }
    }
    step(0.5f);
    EXPECT_EQ(rowOf(sold), nullptr);
    EXPECT_NE(rowOf(other), nullptr);
    EXPECT_NE(rowOf(main), nullptr);
    // Three different gids gave three entries, and one is sold.
    EXPECT_EQ(list()->getItems().size(), 2u);
    EXPECT_EQ(data::General::getInstance()->getSelectedGeneral(), other);

    // The id was removed above, so a late or repeated notice must find no row and leave the other
    // two alone.
    custom::send(AFTER_SALE_GENERAL, sold);
    EXPECT_EQ(list()->getItems().size(), 2u) << "an id no longer listed changes nothing";
}

// One press of an upgrade button: `direct` picks the direct button, otherwise the one-level
// button. A levelAfter equal to level means the press is refused, and goldAfter must then equal
// gold.
struct UpgradeCase {
    const char* name;
    int level;
    int gold;
    bool direct;
    int levelAfter;
    int goldAfter;
};

// GoogleTest finds this overload by the parameter's namespace and prints the case name in messages
// instead of the struct's raw bytes.
void PrintTo(const UpgradeCase& c, std::ostream* os) {
    *os << c.name;
}

class GeneralUpgradeTest : public GeneralDevelopTest,
                           public ::testing::WithParamInterface<UpgradeCase> {};

// One quality-1 general, the stored selection, no row touched.
TEST_P(GeneralUpgradeTest, PaysOnceWhatThePanelShowsOrPromptsAndChangesNothing) {
    const UpgradeCase& c = GetParam();
    const int id = own(QUALITY_1_GID, c.level);
    data::General::getInstance()->setSelectedGeneral(id);
    data::User::getInstance()->setGold(c.gold);
    openDevelop();
    // Read before the tap, because a paid upgrade refreshes the panel for the new level.
    const std::string price = text(c.direct ? "directdegreecointext" : "onedegreecointext");
    tap(node(c.direct ? "directdegree" : "uponedegree"));
    step(0.5f);

    // The whole expectation hangs on this: a changed level means one gold report and no prompt, an
    // unchanged one means a BuyCoin prompt and no report.
    const bool paid = c.levelAfter != c.level;
    EXPECT_EQ(data::General::getInstance()->getGeneralLevel(id), c.levelAfter);
    EXPECT_EQ(data::User::getInstance()->getGold(), c.goldAfter);
    EXPECT_EQ(childrenOf<BuyCoin>(dev), paid ? 0 : 1);
    EXPECT_EQ(goldReports(), paid ? 1 : 0);
    if (paid) {
        // Ties the label to the charge: in the 5000 gold case 5000 - 3980 = 1020 must be the text
        // read before the tap.
        EXPECT_EQ(std::to_string(c.gold - c.goldAfter), price) << "the price shown is taken";
        EXPECT_EQ(text("GeneralLevel"), std::to_string(c.levelAfter));
        EXPECT_EQ(textIn(rowOf(id), "level"), "LV." + std::to_string(c.levelAfter));
        EXPECT_EQ(text("coinnumber"), std::to_string(c.goldAfter));
        EXPECT_EQ(childrenOf<engine::ParticleSystem>(dev), 1);
    }
}

// From level 9 both buttons lead to 10 and cost 212. From level 1 the direct button takes the sum
// of nine steps, 1020, so 1019 is refused although it far exceeds the 212 of the last step. 211
// misses one level by one, and 19652 pays exactly for the step from 99 to 100. Case names become
// test name suffixes, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeneralUpgradeTest,
    ::testing::Values(UpgradeCase{"OneLevelAtNineCosts212", 9, 212, false, 10, 0},
                      UpgradeCase{"DirectAtNineCosts212", 9, 212, true, 10, 0},
                      UpgradeCase{"DirectFromOneToTenTakes1020Once", 1, 5000, true, 10, 3980},
                      UpgradeCase{"DirectShortOfTheSumButNotOfTheTarget", 1, 1019, true, 1, 1019},
                      UpgradeCase{"OneLevelShortByOne", 9, 211, false, 9, 211},
                      UpgradeCase{"OneLevelFrom99", 99, 19652, false, 100, 0}),
    [](const ::testing::TestParamInfo<UpgradeCase>& info) { return std::string(info.param.name); });

TEST_F(GeneralDevelopTest, AtTheHighestLevelThePanelShowsFullLevelAndNoButtons) {
    const int id = own(QUALITY_1_GID, 99);
    data::General::getInstance()->setSelectedGeneral(id);
    // Covers the 19652 that the last step costs, so the tap below cannot end in a prompt.
    data::User::getInstance()->setGold(100000);
    openDevelop();
    // At level 99 the panel still offers a step and shows the level it leads to; the full-level
    // state appears only after the tap.
    EXPECT_EQ(text("degree"), "100");
    EXPECT_TRUE(shown(dev, "uponedegree"));
    EXPECT_FALSE(shown(dev, "manji"));
    tap(node("uponedegree"));
    EXPECT_TRUE(shown(dev, "manji"));
    for (const char* name : {"uponedegree", "directdegree", "onedegreecointext",
                             "directdegreecointext", "Image_9", "Image_10"}) {
        EXPECT_FALSE(shown(dev, name)) << name;
    }
}

// The three counts are the pop-ups of each kind expected on the screen after the event is sent
// with `source`.
struct SourceCase {
    const char* name;
    int source;
    int coinPops, yuanbaoPrompts, yuanbaoShops;
};

TEST_F(GeneralDevelopTest, OnlyItsOwnSourceNumbersOpenAPopUp) {
    const SourceCase cases[] = {
        {"YuanbaoShortFromTheGoldButton", 11, 0, 1, 0},
        {"YuanbaoShortFromAnUpgrade", 2, 0, 0, 1},
        {"YuanbaoShortElsewhere", 12, 0, 0, 0},
        {"YuanbaoShortAtHome", 0, 0, 0, 0},
    };
    for (const SourceCase& c : cases) {
        // Opens a fresh screen for each case, so pop-ups left by the previous one are not counted.
        openDevelop();
        custom::send(YUANBAO_BUZU, c.source);
        EXPECT_EQ(childrenOf<CoinPop>(dev), c.coinPops) << c.name;
        EXPECT_EQ(childrenOf<BuyYuanbao>(dev), c.yuanbaoPrompts) << c.name;
        EXPECT_EQ(childrenOf<YuanbaoPop>(dev), c.yuanbaoShops) << c.name;
    }
    openDevelop();
    // Both numbers go to the same open screen, so the count covers the pair: just one of them may
    // open the gold shop.
    custom::send(JINBI_GOUMAI_TIAOZHUAN, 2);
    custom::send(JINBI_GOUMAI_TIAOZHUAN, 3);
    EXPECT_EQ(childrenOf<CoinPop>(dev), 1);
    custom::send(YUANBAO_GOUMAI_TIAOZHUAN, 11);
    custom::send(YUANBAO_GOUMAI_TIAOZHUAN, 2);
    EXPECT_EQ(childrenOf<YuanbaoPop>(dev), 1);
}

TEST_F(GeneralDevelopTest, AFailedStaminaPurchaseOpensTheShopOnlyForItsOwnPopUp) {
    openDevelop();
    // Sent twice on purpose: without the stamina pop-up the failure is ignored, and once "buytili"
    // is on the screen the same event opens the shop.
    custom::send(BUY_FOLD_FAILED);
    EXPECT_EQ(childrenOf<YuanbaoPop>(dev), 0);
    tap(node("addtilijia"));
    EXPECT_NE(dev->getChildByName("buytili"), nullptr);
    custom::send(BUY_FOLD_FAILED);
    EXPECT_EQ(childrenOf<YuanbaoPop>(dev), 1);
}

TEST_F(GeneralDevelopTest, TheCurrencyBarFollowsTheBalances) {
    data::User::getInstance()->setGold(321);
    openDevelop();
    EXPECT_EQ(text("coinnumber"), "321");
    data::User::getInstance()->yuanbaoPlus(75);
    // The expected text is read back from the data because this test sets no starting yuanbao; the
    // change comes while the screen is open, so the label must follow it live.
    EXPECT_EQ(text("wujiangyuanbao"), std::to_string(data::User::getInstance()->getYuanbao()));
    tap(node("addcoinjia"));
    EXPECT_EQ(childrenOf<CoinPop>(dev), 1);
}

TEST_F(GeneralDevelopTest, Screenshot) {
    ownInLineup(MAINGENERALID, 3, 12);
    for (int level = 1; level <= 5; ++level) {
        own(QUALITY_1_GID, level);
    }
    own(growth_test::QUALITY_2_GID, 30);
    own(5, 7);
    data::User::getInstance()->setGold(123456);
    openDevelop();
    tap(rowOf(list()->getItem(1)->getTag()));
    screenshot("GeneralDevelop");
    // Searches the third entry for the unfold button, so the picture depends on the stack being
    // listed there.
    tap(seekChildByName(list()->getItem(2), "zhankai"));
    step(FRAME);
    screenshot("GeneralDevelopUnfolded");
}

}  // namespace
