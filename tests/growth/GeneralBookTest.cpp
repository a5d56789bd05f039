/*
 * Checks the generals' catalogue: its grid of fragment icons, the balance bar and buy buttons, the
 * numbered purchase events it answers, the scroll indicator, and how the hub opens it. Tests fill
 * the fragment table first and then open the book, because the grid is checked against the rows
 * present at that moment. Later changes are made through a sale or the user data and must show
 * without reopening. The parameterised suites cover grid sizes and events, and the pop-ups they
 * look for are direct children of the book.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/Event.h"
#include "core/EventNames.h"
#include "data/User.h"
#include "engine/ui/ImageView.h"
#include "growth/BookFixture.h"
#include "growth/Improvepower.h"
#include "growth/SalePop.h"
#include "home/BuyTili.h"
#include "home/BuyYuanbao.h"
#include "home/CoinPop.h"
#include "home/YuanbaoPop.h"

namespace {

using engine::Node;
using growth_test::GID_Q1;

class GeneralBookTest : public growth_test::BookFixture {};

// Fragment rows as the player holds them: {gid, count}; a count of 0 is a row emptied by use.
using Held = std::vector<std::pair<int, int>>;

// Adds to whatever is held already. For a count of 0 it inserts 5 and takes 5 away, which leaves a
// row with nothing in it; such a row still gets an icon, unlike a general that never had one.
void hold(const Held& rows) {
    for (const auto& [gid, count] : rows) {
        data::Fragment::getInstance()->insertFragment(gid, count == 0 ? 5 : count);
        if (count == 0) {
            data::Fragment::getInstance()->insertFragment(gid, -5);
        }
    }
}

// Generals 1 to count with 3 fragments each, so the highest gid equals the number of rows.
Held generals(int count) {
    Held rows;
    for (int gid = 1; gid <= count; ++gid) {
        rows.emplace_back(gid, 3);
    }
    return rows;
}

// Expected grid for n fragment rows: n / 7 + 1 list rows, with n % 7 icons in the last. So 7 gives
// a second, empty row, 8 puts one icon there, and 0 leaves a single empty row.
struct GridCase {
    const char* name;
    Held held;
    size_t rows;
    size_t iconsInLastRow;
    // Icon 0, the highest gid.
    std::string firstCount;
    // Whether icon 0 wears its mask, as it should when its count is 0.
    bool firstMasked;
};

void PrintTo(const GridCase& c, std::ostream* os) {
    *os << c.name;
}

class GeneralBookGridTest : public growth_test::BookFixture,
                            public ::testing::WithParamInterface<GridCase> {};

TEST_P(GeneralBookGridTest, OneIconPerFragmentRowSevenToARowAndOneRowMore) {
    const GridCase& c = GetParam();
    hold(c.held);
    openBook();
    ASSERT_EQ(list()->getItems().size(), c.rows);
    EXPECT_EQ(list()->getItems().back()->getChildrenCount(), c.iconsInLastRow);
    // The text for an empty catalogue shows only without fragment rows; a row emptied by use
    // counts as a row and hides it.
    EXPECT_EQ(shown(book, "Text_1"), c.held.empty());
    // The one list row has no icons in this case, so the checks on icon 0 cannot be made.
    if (c.held.empty()) {
        return;
    }
    Node* first = icon(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(textIn(first, "hadfragment"), c.firstCount);
    EXPECT_EQ(shown(first, "zhezhao"), c.firstMasked);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GeneralBookGridTest,
    ::testing::Values(GridCase{"none", {}, 1, 0, "", false},
                      GridCase{"seven", generals(7), 2, 0, "3", false},
                      GridCase{"eight", generals(8), 2, 1, "3", false},
                      GridCase{"emptied", {{GID_Q1, 0}}, 1, 1, "0", true},
                      GridCase{"beyondWhatIsShown", {{GID_Q1, 12000}}, 1, 1, "9999", false}),
    [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

TEST_F(GeneralBookTest, IconsShowTheirGeneralHighestGidFirstInColumnsOf157) {
    hold(generals(8));
    openBook();
    data::General* all = data::General::getInstance();
    for (int i = 0; i < 8; ++i) {
        // Eight rows put gid 8 on icon 0 and gid 1 on icon 7.
        const int gid = 8 - i;
        engine::VariantMap general = all->getGeneralByGID(gid);
        Node* shownIcon = icon(i);
        ASSERT_NE(shownIcon, nullptr) << i;
        EXPECT_EQ(textIn(shownIcon, "nameText"), general["name"].asString()) << i;
        EXPECT_EQ(textIn(shownIcon, "requiredfragment"),
                  general["fragmentprice"].asVariantMap().at("requirefragment").asString());
        auto* frame = dynamic_cast<engine::ImageView*>(shownIcon);
        ASSERT_NE(frame, nullptr);
        EXPECT_NE(frame->getTextureFile().find(
                      general["generalcoefficient"].asVariantMap().at("gbwaikuang").asString()),
                  std::string::npos);
        const int quality = general["quality"].asInt();
        for (int k = 1; k <= 5; ++k) {
            auto* star = seekChildByNameWithRetType<engine::ImageView>(shownIcon,
                                                                       "star" + std::to_string(k));
            // The first stars up to the quality are lit and the rest dark: quality 2 lights stars
            // 1 and 2 and leaves 3 to 5 on "hei1".
            EXPECT_NE(star->getTextureFile().find(k <= quality ? "star1" : "hei1"),
                      std::string::npos)
                << i << " star " << k;
        }
    }
    // Neighbours lie one icon width plus 27 apart, so the seventh icon is six such steps from the
    // first.
    EXPECT_FLOAT_EQ(icon(1)->getPositionX() - icon(0)->getPositionX(),
                    icon(0)->getContentSize().width + 27);
    EXPECT_FLOAT_EQ(icon(6)->getPositionX() - icon(0)->getPositionX(),
                    6 * (icon(0)->getContentSize().width + 27));
    EXPECT_FLOAT_EQ(icon(7)->getPositionX(), icon(0)->getPositionX()) << "a new row, column 1";
    // Positions are relative to the icon's own list row, so the first icon of row 1 has the same
    // coordinates as that of row 0.
    EXPECT_FLOAT_EQ(icon(7)->getPositionY(), icon(0)->getPositionY());
    EXPECT_EQ(list()->getItem(1)->getTag(), 1);
}

TEST_F(GeneralBookTest, AnIconFollowsASaleUncappedAndTheGoldCounterToo) {
    // More than the 9,999 at which a newly opened grid stops counting. The detail shows the full
    // 12,000, and after one fragment is sold the icon takes the real 11,999 as well.
    hold({{GID_Q1, 12000}});
    const int gold = data::User::getInstance()->getGold();
    openBook();
    GeneralBookPop* pop = openIcon(0);
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(effectsPlayed().back(), "tips.mp3");
    EXPECT_EQ(textIn(pop, "hadfragment"), "12000");
    tap(seekChildByName(pop, "maichujia"));
    SalePop* sale = child<SalePop>(pop);
    ASSERT_NE(sale, nullptr);
    step(0.5f);
    tap(seekChildByName(sale, "addjia"));
    tap(seekChildByName(sale, "quedingjia"));
    EXPECT_EQ(held(GID_Q1), 11999);
    EXPECT_EQ(textIn(icon(0), "hadfragment"), "11999");
    EXPECT_FALSE(shown(icon(0), "zhezhao"));
    EXPECT_EQ(textIn(pop, "hadfragment"), "11999");
    // One fragment of this general sells for 50 gold, and the bar must show it while the detail is
    // still open.
    EXPECT_EQ(textIn(book, "tujiancoin"), std::to_string(gold + 50));
}

TEST_F(GeneralBookTest, TheBarFollowsTheBalances) {
    data::User* user = data::User::getInstance();
    openBook();
    EXPECT_EQ(textIn(book, "tujiancoin"), std::to_string(user->getGold()));
    EXPECT_EQ(textIn(book, "tujiantili"), std::to_string(user->getFold()));
    EXPECT_EQ(textIn(book, "tujianyuanbao"), std::to_string(user->getYuanbao()));
    // No frame is stepped between these changes and the checks, so the labels have to follow at
    // once. The expected texts come from the user data, which makes the starting balances
    // irrelevant.
    user->goldPlus(7);
    user->yuanbaoPlus(3);
    user->FoldPlus(2);
    EXPECT_EQ(textIn(book, "tujiancoin"), std::to_string(user->getGold()));
    EXPECT_EQ(textIn(book, "tujiantili"), std::to_string(user->getFold()));
    EXPECT_EQ(textIn(book, "tujianyuanbao"), std::to_string(user->getYuanbao()));
}

// The node that takes the touch and the picture that grows under it are separate, so a case names
// both, along with a test for the shop that must open.
struct ButtonCase {
    const char* area;
    const char* picture;
    std::function<bool(Node* book)> opened;
};

TEST_F(GeneralBookTest, BuyButtonsPlayTheTipAndOpenTheirShops) {
    const ButtonCase cases[] = {
        {"addcoinjia", "addcoin",
         [](Node* b) {
             auto* pop = child<CoinPop>(b);
             return pop && pop->getLocalZOrder() == 100;
         }},
        {"addtilijia", "addtili",
         [](Node* b) {
             Node* pop = b->getChildByName("buytili");
             return dynamic_cast<BuyTili*>(pop) && pop->getLocalZOrder() == 2;
         }},
        {"addyuanbaojia", "addyuanbao",
         [](Node* b) {
             auto* pop = child<YuanbaoPop>(b);
             return pop && pop->getLocalZOrder() == 2;
         }},
    };
    for (const ButtonCase& c : cases) {
        openBook();
        Node* area = seekChildByName(book, c.area);
        // Press and release are sent apart to catch the picture at 1.1 in between and back at 1.0
        // afterwards.
        touches().began(1, worldCentre(area));
        EXPECT_FLOAT_EQ(seekChildByName(book, c.picture)->getScale(), 1.1f) << c.area;
        touches().ended(1, worldCentre(area));
        EXPECT_FLOAT_EQ(seekChildByName(book, c.picture)->getScale(), 1.0f) << c.area;
        EXPECT_EQ(effectsPlayed().back(), "tips.mp3") << c.area;
        EXPECT_TRUE(c.opened(book)) << c.area;
        // Takes the opened shop away with its parent, so that it cannot cover the buttons of the
        // next catalogue.
        book->removeFromParent();
    }
}

TEST_F(GeneralBookTest, BackLeavesTheHub) {
    openBook();
    events.listen(GOTO_MAIN, CLOSE_QIANGHUA_DILAN);
    tap(seekChildByName(book, "GoBackButtonjia"));
    EXPECT_EQ(effectsPlayed().back(), "noname.wav");
    // The order counts: the main screen is asked for first, then the hub's bar is closed.
    EXPECT_EQ(events.names(), (std::vector<std::string>{"GOTO_MAIN", "CLOSE_QIANGHUA_DILAN"}));
}

template <class Pop>
int popsAt100(Node* parent) {
    int count = 0;
    for (Node* node : parent->getChildren()) {
        // Both conditions must hold for the same node; the bool adds 1 or 0.
        count += dynamic_cast<Pop*>(node) && node->getLocalZOrder() == 100;
    }
    return count;
}

struct NumberCase {
    const char* name;
    std::function<void()> send;
    // Counts the pop-up that should answer at depth 100; null when none should.
    int (*answer)(Node* book);
};

void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.name;
}

class GeneralBookNumbersTest : public growth_test::BookFixture,
                               public ::testing::WithParamInterface<NumberCase> {};

TEST_P(GeneralBookNumbersTest, OnlyTheCataloguesNumberIsAnswered) {
    const NumberCase& c = GetParam();
    openBook();
    c.send();
    int answers = 0;
    // Counts whatever lies at depth 100, of any type, so that a wrong pop-up fails the test too;
    // the type is checked after that.
    for (Node* node : book->getChildren()) {
        answers += node->getLocalZOrder() == 100;
    }
    EXPECT_EQ(answers, c.answer ? 1 : 0);
    if (c.answer) {
        EXPECT_EQ(c.answer(book), 1);
    }
}

// The catalogue answers the number 13. The same events with 11 or 4 belong to others, and a failed
// stamina purchase must be ignored when the catalogue has not opened the stamina shop itself.
INSTANTIATE_TEST_SUITE_P(
    Events, GeneralBookNumbersTest,
    ::testing::Values(
        NumberCase{"yuanbaoShortInItsGoldShop", [] { custom::send(YUANBAO_BUZU, 13); },
                   popsAt100<BuyYuanbao>},
        NumberCase{"yuanbaoShortElsewhere", [] { custom::send(YUANBAO_BUZU, 11); }, nullptr},
        NumberCase{"yuanbaoPromptConfirmed", [] { custom::send(YUANBAO_GOUMAI_TIAOZHUAN, 13); },
                   popsAt100<YuanbaoPop>},
        NumberCase{"anotherPromptConfirmed", [] { custom::send(YUANBAO_GOUMAI_TIAOZHUAN, 4); },
                   nullptr},
        NumberCase{"anotherStaminaPurchaseFailed", [] { custom::send(BUY_FOLD_FAILED); }, nullptr}),
    [](const ::testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.name); });

TEST_F(GeneralBookTest, ItsOwnStaminaPurchaseShortOfYuanbaoOpensOneYuanbaoShop) {
    // With no yuanbao the purchase must fail. This time the stamina shop is the catalogue's own,
    // so the failure has to be answered, and by one shop rather than several.
    data::User::getInstance()->setYuanbaoNum(0);
    openBook();
    tap(seekChildByName(book, "addtilijia"));
    step(0.5f);
    tap(seekChildByName(book->getChildByName("buytili"), "Button_1"));
    EXPECT_EQ(popsAt100<YuanbaoPop>(book), 1);
}

TEST_F(GeneralBookTest, TheIndicatorFollowsTheRowsWithinItsRange) {
    // Fifty rows make 50 / 7 + 1 = 8 list rows, enough for the list to scroll.
    hold(generals(50));
    openBook();
    Node* indicator = seekChildByName(book, "xiahuatiao");
    const engine::Vec2 start = indicator->getPosition();
    // The first row's place on screen serves as the measure of scrolling: it rises as the list
    // moves down.
    const float rowAtStart = worldPosition(list()->getItem(0)).y;

    list()->jumpToPercentVertical(50);
    const float travel = worldPosition(list()->getItem(0)).y - rowAtStart;
    ASSERT_GT(travel, 0);
    // The indicator sinks by 0.67 of the distance the rows rise, so 100 units of scrolling lower
    // it by 67.
    EXPECT_FLOAT_EQ(indicator->getPositionY(), start.y - travel * 0.67f);
    EXPECT_FLOAT_EQ(indicator->getPositionX(), start.x);
    const float halfway = indicator->getPositionY();

    list()->jumpToBottom();
    // Where the same rule would put the indicator at the end of the list. That is below 180, and
    // such a place is skipped rather than clamped, so the indicator keeps the last position it was
    // given.
    const float lowest = start.y - (worldPosition(list()->getItem(0)).y - rowAtStart) * 0.67f;
    ASSERT_LT(lowest, 180) << "the bottom lies beyond the range";
    EXPECT_FLOAT_EQ(indicator->getPositionY(), halfway) << "left at its last place";

    // Back inside the range, the position is worked out from the scroll again and returns exactly
    // to the start.
    list()->jumpToTop();
    EXPECT_FLOAT_EQ(indicator->getPositionY(), start.y);

    // A finger that scrolls the list from an icon opens nothing.
    drag(icon(8), worldCentre(icon(8)) + engine::Vec2(0, 300));
    // Gives a pop-up time to appear, so that its absence below means something. The lower
    // indicator shows that the drag did scroll the list.
    step(0.5f);
    EXPECT_LT(indicator->getPositionY(), start.y);
    EXPECT_EQ(child<GeneralBookPop>(book), nullptr);
}

TEST_F(GeneralBookTest, TheHubsFourthTabOpensTheCatalogue) {
    hold(generals(9));
    auto* hub = Improvepower::create();
    scene()->addChild(hub);
    step(0.5f);
    tap(seekChildByName(hub, "button_4_jia"));
    step(1.0f);
    auto* opened = dynamic_cast<GeneralBook*>(hub->getChildByName("generalbook"));
    ASSERT_NE(opened, nullptr);
    // The hub's other page must be gone, not merely hidden behind the catalogue.
    EXPECT_EQ(hub->getChildByName("generaldev"), nullptr);
    for (Node* node : hub->getChildren()) {
        EXPECT_NE(node->getLocalZOrder(), 1000) << "the cover is lifted";
    }
    // The hub made this catalogue, not openBook(), so the fixture's pointer has to be set before
    // icon() can search it.
    book = opened;
    EXPECT_EQ(textIn(icon(0), "nameText"),
              data::General::getInstance()->getGeneralByGID(9)["name"].asString());
    screenshot("GeneralBook");
}

}  // namespace
