/*
 * Tests the line-up screen by writing player data, building the real screen on it and then
 * touching it at world positions. The fixture holds the shared helpers; data and guide marks go in
 * before open(), because the screen is built from them. Results are read back in three ways: the
 * stored slots, the nodes on the screen and the recorded events. Two tables drive the same path
 * with many inputs, one for where a drag may land and one for when a guide step appears. The
 * remaining tests cover cards, chains, pop-ups, scrolling and leaving.
 */
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/General.h"
#include "data/Lineup.h"
#include "data/User.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "home/BuyYuanbao.h"
#include "home/CoinPop.h"
#include "home/Lineup.h"
#include "home/YuanbaoPop.h"
#include "support/ScreenTest.h"

using engine::Node;
using engine::Vec2;
using M = data::User;

namespace {

// Parallel to BOXES: index 0 is the main slot and 1 to 4 are the assistants. The slot numbers in
// the Drop and GuideCase tables index these arrays, so the order of both must stay the same.
const char* const SLOT_KEYS[] = {MAINGENERALID, ASSISTANT1GENERALID, ASSISTANT2GENERALID,
                                 ASSISTANT3GENERALID, ASSISTANT4GENERALID};
const char* const BOXES[] = {"mainGeneralBox", "assistant1box", "assistant2box", "assistant3box",
                             "assistant4box"};

// A player with owned generals, a line-up and guide marks of the case's choosing; no guide
// unless a case sets its marks. The screen runs at the game's 16:9.
class LineupTest : public screen_test::ScreenTest {
  protected:
    // A test that sets one mark starts with the other four at 0, so a guide step it sees comes
    // from its own setting.
    void SetUp() override {
        ScreenTest::SetUp();
        for (M::NewHandMark m :
             {M::firstlineup, M::issecondlineup, M::ismainend, M::leftcao, M::rightcao}) {
            user()->setNewHandbyMark(m, 0);
        }
    }

    static data::User* user() { return M::getInstance(); }
    static data::General* generals() { return data::General::getInstance(); }
    static data::Lineup* lineup() { return data::Lineup::getInstance(); }

    // Returns the id of the owned copy, not the gid. Slots store these ids, and calling this twice
    // with one gid gives two separate copies.
    static int own(int gid, int level = 1, int soldier = 1) {
        const int id = generals()->UserGeneralPlus(gid, soldier);
        generals()->setGeneralLevel(id, level);
        return id;
    }
    // The main slot has no state, so the array is one off from the slot numbers: ug[0] becomes
    // "ug1_status" and belongs to assistant 1, ug[3] to assistant 4. In the cases 1 means open and
    // 0 closed.
    static void states(std::array<int, 4> ug) {
        for (int k = 1; k <= 4; ++k) {
            lineup()->setUgStatus("ug" + std::to_string(k) + "_status", ug[k - 1]);
        }
    }
    // Takes owned ids in SLOT_KEYS order and writes all five slots, so a 0 empties a slot rather
    // than leaving it as it was.
    static void slots(std::array<int, 5> ids) {
        for (int s = 0; s < 5; ++s) {
            lineup()->setLineup(SLOT_KEYS[s], ids[s]);
        }
    }
    static std::array<int, 5> stored() {
        std::array<int, 5> ids{};
        for (int s = 0; s < 5; ++s) {
            ids[s] = lineup()->getLineup(SLOT_KEYS[s]);
        }
        return ids;
    }

    // Each call builds a new screen and points `screen` at it. The half second it steps counts
    // towards any delay the screen started while building, which timed tests have to add in.
    Lineup* open() {
        screen = Lineup::create();
        scene()->addChild(screen);
        step(0.5f);
        return screen;
    }
    Node* node(const std::string& name) const { return seekChildByName(screen, name); }
    engine::ListView* list() const {
        return seekChildByNameWithRetType<engine::ListView>(screen, "ListView");
    }
    // Card nodes share their names, so the search has to start at one list item; a search from the
    // screen could not tell the cards apart.
    Node* cardNode(int index, const std::string& name) const {
        return seekChildByName(list()->getItem(index), name);
    }
    std::string text(Node* n) const {
        auto* label = dynamic_cast<engine::Text*>(n);
        return label ? label->getString() : "<none>";
    }
    // Looks at direct children only, which is where the screen puts its passing messages. The
    // strings come in child order, and text inside the layout is not picked up.
    std::vector<std::string> labels() const {
        std::vector<std::string> found;
        for (Node* child : screen->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) {
                found.push_back(label->getString());
            }
        }
        return found;
    }
    // Also counts classes derived from T, since it relies on dynamic_cast; the comparison adds 0
    // or 1 per direct child.
    template <class T>
    int childrenOf() const {
        int count = 0;
        for (Node* child : screen->getChildren()) {
            count += dynamic_cast<T*>(child) != nullptr;
        }
        return count;
    }
    // A drag from one world point to another, in the screen's own steps.
    void dragBetween(const Vec2& from, const Vec2& to) {
        // One finger throughout: the id 1 must match in all four calls. The halfway point gives
        // the screen a real movement before the finger reaches its target.
        touches().began(1, from);
        touches().moved(1, (from + to) * 0.5f);
        touches().moved(1, to);
        touches().ended(1, to);
    }
    void dragCard(int index, const std::string& box) {
        dragBetween(worldCentre(list()->getItem(index)), worldCentre(node(box)));
    }

    // Points into the scene without owning the screen. Once the screen has been left through the
    // back button it must not be used until open() sets it again.
    Lineup* screen = nullptr;
};

// --- the list

TEST_F(LineupTest, SparesOfOneGeneralMakeOneStackedCardBesideTheLineupCopy) {
    // Four copies of gid 7 become two cards: the level 5 copy in the main slot has its own, and
    // the spares at levels 3, 9 and 2 share one.
    const int main = own(7, 5);
    own(7, 3);
    const int best = own(7, 9);
    own(7, 2);
    slots({main, 0, 0, 0, 0});
    open();

    ASSERT_EQ(list()->getItems().size(), 2u);
    EXPECT_TRUE(cardNode(0, "chuzheng")->isVisible());
    EXPECT_FALSE(cardNode(0, "diejia")->isVisible());
    EXPECT_EQ(text(cardNode(0, "level")), "5");
    EXPECT_FALSE(cardNode(1, "chuzheng")->isVisible());
    Node* stack = cardNode(1, "diejia");
    EXPECT_TRUE(stack->isVisible());
    const engine::Color3B quality = hexToColor3BByLevel(generals()->getGeneralQuality(7));
    EXPECT_EQ(stack->getColor().r, quality.r);
    EXPECT_EQ(stack->getColor().g, quality.g);
    EXPECT_EQ(stack->getColor().b, quality.b);
    // The stack shows its strongest spare, level 9. That copy was added between the other two, so
    // taking the first or last spare would fail here.
    EXPECT_EQ(text(cardNode(1, "level")), std::to_string(generals()->getGeneralLevel(best)));
}

TEST_F(LineupTest, CardsShowLineupMembersFirstThenDescendingGid) {
    const int a = own(3);
    const int b = own(20);
    const int c = own(11);
    const int main = own(1);
    // The expected gids are 1, 11, 20, 3. Sorting by gid alone would give 20, 11, 3, 1, so the two
    // line-up members must be moved to the front first.
    slots({main, c, 0, 0, 0});
    states({1, 0, 0, 0});
    open();

    std::vector<std::string> names;
    for (size_t i = 0; i < list()->getItems().size(); ++i) {
        names.push_back(text(cardNode(static_cast<int>(i), "nameText")));
    }
    auto name = [](int id) {
        return generals()->getGeneralByGID(generals()->getGidbyID(id))["name"].asString();
    };
    EXPECT_EQ(names, (std::vector<std::string>{name(main), name(c), name(b), name(a)}));
}

TEST_F(LineupTest, ACardShowsItsQualityStarsAndTheFigureAtItsScale) {
    // A quality-3 general; soldier 5 is "qibing_b.csb", soldier 1 any other.
    int gid = 13;
    // Stops the test if the game data gives gid 13 another quality, because the star check below
    // expects three lit and two dark.
    ASSERT_EQ(generals()->getGeneralQuality(gid), 3);
    const int main = own(gid, 1, 5);
    // Not in the line-up, so it becomes card 1. Its soldier 1 figure is drawn at 0.5, while
    // soldier 5 on card 0 is drawn at 0.4.
    own(gid - 1, 1, 1);
    slots({main, 0, 0, 0, 0});
    open();

    for (int k = 1; k <= 5; ++k) {
        auto* star = dynamic_cast<engine::ImageView*>(cardNode(0, "star" + std::to_string(k)));
        ASSERT_NE(star, nullptr);
        EXPECT_EQ(star->getTextureFile(), k <= 3 ? "star1.png" : "hei1.png") << k;
    }
    ASSERT_EQ(cardNode(0, "soldiertype")->getChildrenCount(), 1u);
    EXPECT_FLOAT_EQ(cardNode(0, "soldiertype")->getChildren()[0]->getScale(), 0.4f);
    EXPECT_FLOAT_EQ(cardNode(1, "soldiertype")->getChildren()[0]->getScale(), 0.5f);
}

TEST_F(LineupTest, TheSlotsShowLevelsWithTheirOwnPrefixes) {
    const int main = own(1, 12);
    const int second = own(2, 7);
    slots({main, second, 0, 0, 0});
    states({1, 1, 0, 0});
    open();

    // The assistant's prefix starts with a space and the main general's does not; the strings are
    // compared exactly.
    EXPECT_EQ(text(node("maingenerallv")), "LV.12");
    EXPECT_EQ(text(node("assistant1lv")), " LV.7");
    EXPECT_TRUE(node("assistant1")->isVisible());
    // Slot 2 is open but holds nobody, so being open is not enough to show the figure or the name.
    EXPECT_FALSE(node("assistant2")->isVisible());
    EXPECT_FALSE(node("assistant2name")->isVisible());
}

// --- drops

struct Drop {
    const char* what;
    int from;  // -2: the guide handle; -1: the card of entry `card`; 0 to 4: that slot's general
    int card;  // entry dragged from the list
    int to;    // 0 to 4: that box; -1: outside every box
    std::array<int, 4> ug;  // slot states
    int leftcao, rightcao;
    std::array<int, 5> after;  // indexes into the owned generals (0 empty, k the k-th)
    bool toast;
};
// GoogleTest finds this overload by argument type and prints the case's name on failure instead of
// the raw bytes of the struct.
void PrintTo(const Drop& d, std::ostream* os) {
    *os << d.what;
}

// Owned generals 1 to 4 by index; the line-up before each case: main 1, assistant 1 holds 2.
class LineupDrops : public LineupTest, public ::testing::WithParamInterface<Drop> {};

// The rules the table pins down: a card already in the line-up changes nothing wherever it is
// dropped; a free card replaces a filled slot or fills an open one; the main slot may be swapped
// but never emptied; an assistant dropped outside leaves its slot. Closed slots refuse everything,
// and guide marks narrow the choice further.
TEST_P(LineupDrops, WriteWhatTheRulesAllow) {
    const Drop& c = GetParam();
    // Index 0 holds id 0 so that a 0 in `after` means an empty slot. The braces evaluate left to
    // right, so indexes 1 to 4 are gids 1, 2, 20 and 30 in that order.
    std::array<int, 5> owned{0, own(1), own(2), own(20), own(30)};
    // With states {1, 0, 0, 1}, a drop on box 4 reads the last entry and is accepted, while box 2
    // reads the second entry and is refused.
    states(c.ug);
    slots({owned[1], owned[2], 0, 0, 0});
    user()->setNewHandbyMark(M::leftcao, c.leftcao);
    user()->setNewHandbyMark(M::rightcao, c.rightcao);
    open();
    events.listen(SET_LINEUP_SUCCESS, NEWHAND_NOT_GUIDE_MAIN);

    const Vec2 target = c.to < 0 ? Vec2(640, 900) : worldCentre(node(BOXES[c.to]));
    // The handle's -2 has to be tested before the general `< 0` branch, which would otherwise take
    // it for a list card.
    if (c.from == -2) {
        dragBetween(worldCentre(node("Image_23")), target);
    } else if (c.from < 0) {
        dragBetween(worldCentre(list()->getItem(c.card)), target);
    } else {
        dragBetween(worldCentre(node(BOXES[c.from])), target);
    }
    step(0.1f);

    // Turns table indexes into ids: {4, 2, 0, 0, 0} expects the gid 30 copy in the main slot, the
    // gid 2 copy as assistant 1 and three empty slots.
    std::array<int, 5> expected{};
    for (int s = 0; s < 5; ++s) {
        expected[s] = owned[c.after[s]];
    }
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(labels().size(), c.toast ? 1u : 0u);
    // The message is still up 0.1 s after the drop and has to be gone 2.6 s later. Only drops that
    // would empty the main slot raise it.
    if (c.toast) {
        EXPECT_EQ(labels().at(0), "移动失败，主将不能为空.");
        step(2.6f);
        EXPECT_TRUE(labels().empty());
    }
    // The dragged picture is a temporary copy, and it must go whether the drop was accepted or
    // refused.
    EXPECT_EQ(screen->getChildByName("itemCopy"), nullptr);
    EXPECT_EQ(screen->getChildByName("mainGeneralCopy"), nullptr);
}

// Entries: 0 main (1), 1 assistant 1 (2), 2 general 4 (gid 30), 3 general 3 (gid 20).
INSTANTIATE_TEST_SUITE_P(
    Table, LineupDrops,
    ::testing::Values(
        Drop{"member card on main", -1, 1, 0, {1, 1, 1, 1}, 0, 0, {1, 2, 0, 0, 0}, false},
        Drop{
            "member card on open empty slot", -1, 0, 3, {1, 1, 1, 1}, 0, 0, {1, 2, 0, 0, 0}, false},
        Drop{"free card replaces main", -1, 2, 0, {1, 1, 1, 1}, 0, 0, {4, 2, 0, 0, 0}, false},
        Drop{"free card replaces assistant", -1, 3, 1, {1, 1, 0, 0}, 0, 0, {1, 3, 0, 0, 0}, false},
        Drop{"free card on closed slot", -1, 2, 2, {1, 0, 0, 0}, 0, 0, {1, 2, 0, 0, 0}, false},
        Drop{"free card on open slot 4", -1, 2, 4, {1, 0, 0, 1}, 0, 0, {1, 2, 0, 0, 4}, false},
        Drop{"main outside", 0, 0, -1, {1, 1, 1, 1}, 0, 0, {1, 2, 0, 0, 0}, true},
        Drop{"main on empty assistant", 0, 0, 2, {1, 1, 1, 1}, 0, 0, {1, 2, 0, 0, 0}, true},
        Drop{"main swaps with assistant", 0, 0, 1, {1, 1, 1, 1}, 0, 0, {2, 1, 0, 0, 0}, false},
        Drop{"assistant to main swaps", 1, 0, 0, {1, 1, 1, 1}, 0, 0, {2, 1, 0, 0, 0}, false},
        Drop{"assistant to open empty slot", 1, 0, 3, {1, 1, 1, 1}, 0, 0, {1, 0, 0, 2, 0}, false},
        Drop{"assistant to closed slot", 1, 0, 3, {1, 1, 0, 0}, 0, 0, {1, 2, 0, 0, 0}, false},
        Drop{"assistant outside empties", 1, 0, -1, {1, 1, 1, 1}, 0, 0, {1, 0, 0, 0, 0}, false},
        Drop{"leftcao 1: slot drag waits", 1, 0, -1, {1, 1, 1, 1}, 1, 0, {1, 2, 0, 0, 0}, false},
        Drop{"leftcao 2: list drop on main waits",
             -1,
             2,
             0,
             {1, 1, 1, 1},
             2,
             0,
             {1, 2, 0, 0, 0},
             false},
        Drop{"leftcao 1: list drop on assistant 1",
             -1,
             2,
             1,
             {1, 1, 1, 1},
             1,
             0,
             {1, 4, 0, 0, 0},
             false},
        Drop{"rightcao 2: main accepts", -2, 2, 0, {1, 1, 1, 1}, 0, 2, {4, 2, 0, 0, 0}, false},
        Drop{"rightcao 2: assistant 1 refuses",
             -2,
             2,
             1,
             {1, 1, 1, 1},
             0,
             2,
             {1, 2, 0, 0, 0},
             false},
        Drop{"rightcao 2: assistant 2 refuses",
             -2,
             2,
             2,
             {1, 1, 1, 1},
             0,
             2,
             {1, 2, 0, 0, 0},
             false}));

// With leftcao at 1, a free card dropped on assistant 1 takes the mark straight to 3, sends one
// event and puts up the closing mask, "clipping1".
TEST_F(LineupTest, TheGuidedDropsMoveTheMarksOn) {
    const int main = own(1);
    const int second = own(2);
    own(20);
    slots({main, second, 0, 0, 0});
    states({1, 1, 0, 0});
    user()->setNewHandbyMark(M::leftcao, 1);
    open();
    events.listen(NEWHAND_NOT_GUIDE_MAIN);

    // Entries 0 and 1 are the two line-up members, so entry 2 is the free gid 20; a member's card
    // would be refused.
    dragCard(2, "assistant1box");
    EXPECT_EQ(user()->getNewHandbyMark(M::leftcao), 3);
    EXPECT_EQ(events.of(NEWHAND_NOT_GUIDE_MAIN).size(), 1u);
    EXPECT_NE(screen->getChildByName("clipping1"), nullptr);
}

TEST_F(LineupTest, TheThirdStepsDropOnMainStartsTheFourth) {
    const int main = own(1);
    // Seven generals in all, because the fourth step is not built with fewer than six and has to
    // follow directly on the third here.
    for (int gid : {2, 3, 4, 5, 6, 8}) {
        own(gid);
    }
    slots({main, 0, 0, 0, 0});
    // Assistant 2 is the fourth step's target, so its slot must already be open when the third
    // step ends.
    states({1, 1, 0, 0});
    user()->setNewHandbyMark(M::rightcao, 2);
    open();
    ASSERT_NE(screen->getChildByName("clopping"), nullptr);
    events.listen(NEWHAND_NOT_GUIDE_MAIN);

    tap(node("Image_23"));  // picks up entry 2, drops it where it began: refused
    EXPECT_EQ(stored()[0], main);
    // The cards run gid 1, 8, 6 and on down, so the handle over entry 2 carries gid 6 into the
    // main slot and rightcao moves from 2 to 3.
    dragBetween(worldCentre(node("Image_23")), worldCentre(node("mainGeneralBox")));
    EXPECT_NE(stored()[0], main);
    EXPECT_EQ(user()->getNewHandbyMark(M::rightcao), 3);
    EXPECT_EQ(events.of(NEWHAND_NOT_GUIDE_MAIN).size(), 1u);
    EXPECT_NE(screen->getChildByName("clopping"), nullptr);  // the fourth step's
}

// --- guide

struct GuideCase {
    const char* what;
    int first, second, mainEnded, leftcao, rightcao;
    int generals;  // owned, the first in the main slot
    std::array<int, 4> ug;
    int target;  // the slot whose box the mask opens; -1 no step
};
void PrintTo(const GuideCase& c, std::ostream* os) {
    *os << c.what;
}
class LineupGuide : public LineupTest, public ::testing::WithParamInterface<GuideCase> {};

// Each step needs its marks, enough cards and an open target. The first needs two generals, the
// second assistant slot 1 open, the third three generals, the fourth six generals and slot 2 open.
// The first two also need ismainend set, and when both of their marks are set the first step wins.
TEST_P(LineupGuide, AStepIsBuiltOnlyWhenItCanBeCompleted) {
    const GuideCase& c = GetParam();
    int main = 0;
    for (int g = 1; g <= c.generals; ++g) {
        const int id = own(g);
        // Keeps the first id and ignores later ones, which works because 0 stands for no general.
        main = main ? main : id;
    }
    slots({main, 0, 0, 0, 0});
    states(c.ug);
    user()->setNewHandbyMark(M::firstlineup, c.first);
    user()->setNewHandbyMark(M::issecondlineup, c.second);
    user()->setNewHandbyMark(M::ismainend, c.mainEnded);
    user()->setNewHandbyMark(M::leftcao, c.leftcao);
    user()->setNewHandbyMark(M::rightcao, c.rightcao);
    open();

    // A step comes as a whole: the mask, the "zhuanzhe" node and a list that no longer takes
    // touches. Without a step the list must stay usable.
    const bool built = c.target >= 0;
    auto* mask = dynamic_cast<engine::ClippingNode*>(screen->getChildByName("clopping"));
    EXPECT_EQ(mask != nullptr, built);
    EXPECT_EQ(screen->getChildByName("zhuanzhe") != nullptr, built);
    EXPECT_EQ(list()->isTouchEnabled(), !built);
    if (mask) {
        // The hole is the first child of the mask's stencil. The box centre is converted into the
        // screen's space before comparing, with 1 unit allowed for rounding.
        const Vec2 hole = mask->getStencil()->getChildren().at(0)->getPosition();
        const Vec2 box = screen->convertToNodeSpace(worldCentre(node(BOXES[c.target])));
        EXPECT_NEAR(hole.x, box.x, 1);
        EXPECT_NEAR(hole.y, box.y, 1);
    }
}

// Most refusing rows sit beside an accepted one and differ from it in one condition, such as three
// generals against two for the third step. A new condition is best added as such a pair.
INSTANTIATE_TEST_SUITE_P(
    Table, LineupGuide,
    ::testing::Values(
        GuideCase{"first", 1, 1, 1, 1, 0, 2, {0, 0, 0, 0}, 0},
        GuideCase{"first without its card", 1, 1, 1, 1, 0, 1, {0, 0, 0, 0}, -1},
        GuideCase{"second", 0, 1, 1, 1, 0, 2, {1, 0, 0, 0}, 1},
        GuideCase{"second before slot 1 opens", 0, 1, 1, 1, 0, 2, {0, 0, 0, 0}, -1},
        GuideCase{"first and second need the main guide", 1, 1, 0, 0, 0, 3, {1, 1, 0, 0}, -1},
        GuideCase{"third", 0, 0, 0, 0, 2, 3, {0, 0, 0, 0}, 0},
        GuideCase{"third without its card", 0, 0, 0, 0, 2, 2, {0, 0, 0, 0}, -1},
        GuideCase{"fourth", 0, 0, 0, 0, 3, 6, {1, 1, 0, 0}, 2},
        GuideCase{"fourth without its card", 0, 0, 0, 0, 3, 5, {1, 1, 0, 0}, -1},
        GuideCase{"fourth with slot 2 closed", 0, 0, 0, 0, 3, 6, {1, 0, 0, 0}, -1},
        GuideCase{"no marks", 0, 0, 1, 0, 0, 6, {1, 1, 1, 1}, -1}));

TEST_F(LineupTest, TheFourthStepJumpsTheListHalfWayAfterASecond) {
    const int main = own(1);
    for (int g = 2; g <= 9; ++g) {
        own(g);
    }
    slots({main, 0, 0, 0, 0});
    states({1, 1, 0, 0});
    user()->setNewHandbyMark(M::rightcao, 3);
    open();
    const Vec2 top = list()->getInnerContainerPosition();
    // open() has already used 0.5 s, so this reaches 0.9 s and the list must not have moved. The
    // next 0.2 s passes the one second mark, and the jump must have happened.
    step(0.4f);
    EXPECT_EQ(list()->getInnerContainerPosition().y, top.y);
    step(0.2f);
    EXPECT_NE(list()->getInnerContainerPosition().y, top.y);
}

TEST_F(LineupTest, ADragStepLetsOnlyTheHandleThroughAndTheClosingStepOnlyTheBackButton) {
    const int main = own(1);
    own(7);
    slots({main, 0, 0, 0, 0});
    // These two marks and the second general are what the first step needs; its target is the main
    // box.
    user()->setNewHandbyMark(M::firstlineup, 1);
    user()->setNewHandbyMark(M::ismainend, 1);
    open();
    events.listen(NEWHAND_SECOND_BATTLE, GOTO_MAIN);
    screenshot("LineupGuide");

    // The plus button lies outside the hole, so the mask must swallow this tap and no pop-up may
    // open.
    tap(node("addcoinjia"));
    EXPECT_EQ(childrenOf<CoinPop>(), 0);
    dragBetween(worldCentre(node("Image_23")), worldCentre(node("mainGeneralBox")));
    EXPECT_EQ(user()->getNewHandbyMark(M::firstlineup), 0);
    EXPECT_NE(stored()[0], main);
    // Finishing the drag swaps one mask for the other: "clopping" for the drag step goes, and
    // "clipping1" for the closing step comes.
    EXPECT_EQ(screen->getChildByName("clopping"), nullptr);
    ASSERT_NE(screen->getChildByName("clipping1"), nullptr);
    EXPECT_TRUE(cardNode(0, "chuzheng")->isVisible()) << "the new main general, at once";
    // The former main general is now a spare, so its card drops to second place and loses the
    // line-up sign.
    EXPECT_FALSE(cardNode(1, "chuzheng")->isVisible());
    screenshot("LineupGuideBack");

    tap(node("addcoinjia"));
    EXPECT_EQ(childrenOf<CoinPop>(), 0);
    // Holds the scene across the tap, which takes the screen away, so that the lookups below still
    // have a live scene to search. The matching release follows them.
    scene()->retain();
    Node* parent = screen->getParent();
    tap(node("gobackButtonjia"));
    EXPECT_EQ(events.names(), (std::vector<std::string>{"NEWHAND_SECOND_BATTLE", "GOTO_MAIN"}));
    EXPECT_EQ(parent->getChildByName("Lineup"), nullptr);
    EXPECT_EQ(seekChildByName(scene(), "zhenrong2"), nullptr);
    scene()->release();
    // The screen is gone after the back tap, so the pointer is cleared rather than left dangling.
    screen = nullptr;
}

// The second battle event goes out when leftcao is 2 or rightcao is 4. Marks of 3 and 3 or none at
// all send just GOTO_MAIN, which leaving sends in each case.
TEST_F(LineupTest, TheBackButtonReportsTheGuideByTheMarks) {
    struct Case {
        int leftcao, rightcao;
        bool reports;
    };
    for (const Case& c :
         {Case{2, 0, true}, Case{0, 4, true}, Case{3, 3, false}, Case{0, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.leftcao) + "/" + std::to_string(c.rightcao));
        user()->setNewHandbyMark(M::leftcao, c.leftcao);
        user()->setNewHandbyMark(M::rightcao, c.rightcao);
        open();
        // Drops what earlier rounds recorded, so the counts of 1 and 0 below belong to this
        // round's tap.
        events.clear();
        events.listen(NEWHAND_SECOND_BATTLE, GOTO_MAIN);
        tap(node("gobackButtonjia"));
        EXPECT_EQ(events.of(NEWHAND_SECOND_BATTLE).size(), c.reports ? 1u : 0u);
        EXPECT_EQ(events.of(GOTO_MAIN).size(), 1u);
        events.stopListening();
        step(FRAME);
    }
}

// --- screen

TEST_F(LineupTest, ChainsOneAndTwoShowTheirHintAboveThemAndFade) {
    // No slot state is set here, and all four chains are expected to hang over their slots.
    open();
    for (int k = 1; k <= 4; ++k) {
        ASSERT_TRUE(node("suolian" + std::to_string(k))->isVisible());
        tap(node("suolian" + std::to_string(k)));
    }
    // Four taps give two hints: chains 3 and 4 stay silent. This is an ASSERT because the position
    // checks below use a label that would otherwise be null.
    ASSERT_EQ(labels(), (std::vector<std::string>{"通关第1章第3关后解锁", "通关第1章第6关后解锁"}));
    Node* label = nullptr;
    for (Node* child : screen->getChildren()) {
        // Keeps the last label among the children. The order checked above makes that the hint of
        // chain 2, which is why its position is compared with "suolian2".
        label = dynamic_cast<engine::Label*>(child) ? child : label;
    }
    const Vec2 chain = worldCentre(node("suolian2"));
    EXPECT_NEAR(label->getPosition().x, chain.x, 1);
    EXPECT_NEAR(label->getPosition().y, chain.y + 110, 1);
    // Brackets the fade: both hints are still there after 2.4 s and both gone 0.2 s later.
    step(2.4f);
    EXPECT_EQ(labels().size(), 2u);
    step(0.2f);
    EXPECT_TRUE(labels().empty());
}

TEST_F(LineupTest, PurchaseEventsOpenTheirPopUpsBySource) {
    open();
    struct Case {
        int source;
        int yuanbaoPops, buyYuanbao;
    };
    for (const Case& c : {Case{10, 0, 1}, Case{1, 1, 0}, Case{2, 0, 0}}) {
        // Counts are taken as differences, so a pop-up left open by an earlier source does not
        // count for the next one.
        const int before = childrenOf<YuanbaoPop>();
        const int shortBefore = childrenOf<BuyYuanbao>();
        custom::send(YUANBAO_BUZU, c.source);
        EXPECT_EQ(childrenOf<YuanbaoPop>() - before, c.yuanbaoPops) << c.source;
        EXPECT_EQ(childrenOf<BuyYuanbao>() - shortBefore, c.buyYuanbao) << c.source;
    }
    // Sources 1 and 10 are both sent, yet one CoinPop is expected in total.
    custom::send(JINBI_GOUMAI_TIAOZHUAN, 1);
    custom::send(JINBI_GOUMAI_TIAOZHUAN, 10);
    EXPECT_EQ(childrenOf<CoinPop>(), 1);
}

TEST_F(LineupTest, ACancelledPlusOrBackTouchLeavesThePictureRaised) {
    open();
    for (const char* name : {"addcoin", "gobackButton"}) {
        // Touches land on the "jia" node, while the picture that grows is the node without that
        // suffix.
        Node* touchArea = node(std::string(name) + "jia");
        touches().began(1, worldCentre(touchArea));
        touches().cancelled(1, worldCentre(touchArea));
        // The press raised the picture to 1.1 and a cancel does not lower it again. It must not
        // act as a click either: no pop-up opens and the screen stays in the scene.
        EXPECT_FLOAT_EQ(node(name)->getScale(), 1.1f) << name;
    }
    EXPECT_EQ(childrenOf<CoinPop>(), 0);
    EXPECT_NE(screen->getParent(), nullptr);
}

TEST_F(LineupTest, TheScrollIndicatorFollowsUntilNearlyTheEnd) {
    const int main = own(1);
    for (int g = 2; g <= 12; ++g) {
        own(g);
    }
    slots({main, 0, 0, 0, 0});
    open();
    Node* indicator = node("xiahuatiao");
    const float start = worldCentre(indicator).y;
    list()->jumpToPercentVertical(40);
    // The handler is called directly with the event, so the check does not depend on the jump
    // itself sending one.
    screen->scrollornot(list(), engine::ScrollView::EventType::SCROLLING);
    EXPECT_TRUE(indicator->isVisible());
    const float moved = worldCentre(indicator).y;
    EXPECT_LT(moved, start);
    list()->jumpToPercentVertical(100);
    screen->scrollornot(list(), engine::ScrollView::EventType::SCROLLING);
    // At 100 percent the indicator keeps the place it got at 40 percent, since it stops following
    // close to the end.
    EXPECT_EQ(worldCentre(indicator).y, moved);
}

TEST_F(LineupTest, TheScrollIndicatorStaysHiddenWithFourCardsOrNothingToScroll) {
    const int main = own(1);
    for (int g = 2; g <= 4; ++g) {
        own(g);
    }
    slots({main, 0, 0, 0, 0});
    open();
    // With four cards the handler must leave the indicator hidden, even when told that the list is
    // scrolling.
    screen->scrollornot(list(), engine::ScrollView::EventType::SCROLLING);
    EXPECT_FALSE(node("xiahuatiao")->isVisible());

    // A fifth card gets past the count limit, so in this half the list's height alone has to keep
    // the indicator hidden. refreshData() is needed to turn the new general into a card.
    own(5);
    screen->refreshData();
    list()->setContentSize(engine::Size(520, 5000));  // five cards fit: the range is not above 0
    screen->scrollornot(list(), engine::ScrollView::EventType::SCROLLING);
    EXPECT_FALSE(node("xiahuatiao")->isVisible());
}

TEST_F(LineupTest, Screenshot) {
    // Chosen to show a varied list in one picture: two line-up members, a stack of two gid 7
    // spares and three single cards with other soldiers.
    const int main = own(1, 15, 7);
    const int second = own(7, 8, 2);
    own(7, 3, 1);
    own(7, 2, 1);
    own(13, 6, 5);
    own(23, 4, 3);
    own(31, 1, 9);
    slots({main, second, 0, 0, 0});
    states({1, 1, 0, 0});
    open();
    step(0.5f);
    const screen_test::Screenshot shot = screenshot("Lineup");
    // Checks that a picture was taken, not what it shows.
    EXPECT_GT(shot.width, 0);
}

}  // namespace
