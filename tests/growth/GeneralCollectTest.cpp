/*
 * Checks the GeneralCollect screen through its node tree, the events it answers and the data
 * singletons behind it. Cases seed skill levels, owned generals, gold and guide marks, open the
 * screen, then tap nodes found by name and read back labels, visibility and added pop-ups. Row
 * states and event source numbers run as parameter tables over a common fixture. The guide has a
 * derived fixture that switches its marks on after the base set-up has cleared one of them. The
 * last fixture starts from the home scene instead and reaches the same screen by tapping through
 * the hub.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/DBSqlite.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/General.h"
#include "data/Lineup.h"
#include "data/Skillenhance.h"
#include "data/User.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "growth/GeneralCollect.h"
#include "home/BuyCoin.h"
#include "home/BuyYuanbao.h"
#include "home/CoinPop.h"
#include "home/HomeFixture.h"
#include "home/SkillenhanceGeneral.h"
#include "home/UpSkillenhance.h"
#include "home/YuanbaoPop.h"
#include "support/ScreenTest.h"

namespace {

using data::Skillenhance;
using data::User;
using engine::Node;
using engine::Vec2;

constexpr int WUSHUANG = 110100;  // level L: gid 11 and others, 2000, 5000, ... gold
constexpr int GUIDED = 111200;    // its level 1 takes one general 7
constexpr int GUIDED_GID = 7;

// The collection on the game's 16:9 area, outside the guide unless a case sets it up.
class GeneralCollectTest : public screen_test::ScreenTest {
  protected:
    // Clearing gamefirstcollect keeps the guide from starting. The guide fixture runs this set-up
    // first and then sets the mark again, so that order matters.
    void SetUp() override {
        ScreenTest::SetUp();
        useVisible(Visible::GAME);
        User::getInstance()->setNewHandbyMark(User::gamefirstcollect, 0);
    }

    // Has to run before list(), row(), child() or toasts(), which read the pointer stored here. A
    // second call replaces the pointer, so cases that loop remove the old screen from its parent
    // before opening the next.
    GeneralCollect* openCollect() {
        screen = GeneralCollect::create();
        scene()->addChild(screen);
        step(FRAME);
        return screen;
    }
    engine::ListView* list() const {
        return seekChildByNameWithRetType<engine::ListView>(screen, "ListView");
    }
    // Position of the skill in getSkillenhanceSeids order, or -1 when the table lacks it. row()
    // uses it as a list index, which holds as long as the list has one item per seid in that same
    // order.
    static int indexOf(int seid) {
        const std::vector<int> seids = Skillenhance::getInstance()->getSkillenhanceSeids();
        for (size_t i = 0; i < seids.size(); ++i) {
            if (seids[i] == seid) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    Node* row(int seid) const { return list()->getItem(indexOf(seid)); }
    // Adds levels rather than assigning one, so the skill ends at the given level when it starts
    // from 0.
    static void setLevel(int seid, int level) {
        for (int i = 0; i < level; ++i) {
            Skillenhance::getInstance()->UpgradeSkillenhance(seid);
        }
    }
    // Each entry adds one copy, and repeats count: {11, 11, 25} gives two of general 11 and one of
    // 25.
    static void own(const std::vector<int>& gids) {
        for (int gid : gids) {
            data::General::getInstance()->UserGeneralPlus(gid, 1);
        }
    }
    static std::string text(Node* root, const std::string& name) {
        auto* label = seekChildByNameWithRetType<engine::Text>(root, name);
        return label ? label->getString() : "<none>";
    }
    // A missing node counts as not shown, so an expected false also holds for a node that does not
    // exist.
    static bool shown(Node* root, const std::string& name) {
        Node* found = seekChildByName(root, name);
        return found && found->isVisible();
    }
    // Searches the screen's direct children and returns the first match, or null. A pop-up nested
    // deeper in the tree would not be found.
    template <class T>
    T* child() const {
        for (Node* node : screen->getChildren()) {
            if (auto* found = dynamic_cast<T*>(node)) {
                return found;
            }
        }
        return nullptr;
    }
    // The floating texts the screen shows.
    std::vector<engine::Label*> toasts() const {
        std::vector<engine::Label*> found;
        for (Node* node : screen->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(node)) {
                found.push_back(label);
            }
        }
        return found;
    }
    // Takes the last label among the screen's children as the newest one.
    std::string lastToast() const {
        const std::vector<engine::Label*> all = toasts();
        return all.empty() ? "<none>" : all.back()->getString();
    }

    // Not owned by the fixture: the screen lives as a child of the scene. After removeFromParent
    // the pointer must not be used until openCollect sets it again.
    GeneralCollect* screen = nullptr;
};

struct RowCase {
    const char* name;
    // Level reached before opening. The row describes the one after it, so 0 shows Lv.1 and 5
    // shows Lv.6, while 6 is the top and stays at Lv.6.
    int level;
    // Content changed before the screen opens.
    const char* sql;
    std::vector<int> owned;
    std::string levelText, summary, cost;
    // Number of member icons visible, at most 6 even when the level asks for more members.
    int slots;
    // Name of the one button, out of the three stacked states, that the row must show.
    const char* button;
    // Slot by slot: the mask shown; empty when the counts are hidden.
    std::vector<bool> masks;
    std::vector<std::string> counts;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of RowCase. Failures then print the case name instead of raw bytes.
void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.name;
}

class GeneralCollectRowTest : public GeneralCollectTest,
                              public testing::WithParamInterface<RowCase> {};

// SecondMemberShort raises the need for general 11 to 2: three owned read "3/2" unmasked, but the
// second member at "0/1" is masked and blocks the activation. SeventhMemberShort adds six members
// to the existing one and owns the first six, so every visible slot is met and the button still
// refuses: the check must cover members beyond the six slots. NoMembers shows that an empty
// requirement list does not count as fulfilled.
const RowCase ROWS[] = {
    {"NotActivated",
     0,
     "",
     {},
     "Lv.1",
     "无双召出的旋风数量+1",
     "2000",
     1,
     "bunengjihuo",
     {true},
     {"0/1"}},
    {"OneLevelShort",
     5,
     "",
     {11, 11, 25, 39, 1, 9, 13},
     "Lv.6",
     "无双召出的旋风数量+3",
     "80000",
     6,
     "keyijihuo",
     {false, false, false, false, false, false},
     {"2/2", "1/1", "1/1", "1/1", "1/1", "1/1"}},
    {"TopLevel",
     6,
     "",
     {11, 11, 25},
     "Lv.6",
     "无双召出的旋风数量+3",
     "80000",
     6,
     "yijihuo",
     {},
     {}},
    {"SecondMemberShort",
     1,
     "UPDATE `skillenhance_general` SET `num` = 2 WHERE `cid` = 110102 AND `gid` = 11",
     {11, 11, 11},
     "Lv.2",
     "无双召出的旋风数量+1",
     "5000",
     2,
     "bunengjihuo",
     {false, true},
     {"3/2", "0/1"}},
    {"SeventhMemberShort",
     0,
     "INSERT INTO `skillenhance_general` (`cid`, `gid`, `num`) VALUES (110101, 2, 1), "
     "(110101, 3, 1), (110101, 4, 1), (110101, 5, 1), (110101, 6, 1), (110101, 7, 1)",
     {11, 2, 3, 4, 5, 6},
     "Lv.1",
     "无双召出的旋风数量+1",
     "2000",
     6,
     "bunengjihuo",
     {false, false, false, false, false, false},
     {"1/1", "1/1", "1/1", "1/1", "1/1", "1/1"}},
    {"NoMembers",
     0,
     "DELETE FROM `skillenhance_general` WHERE `cid` = 110101",
     {},
     "Lv.1",
     "无双召出的旋风数量+1",
     "2000",
     0,
     "bunengjihuo",
     {},
     {}},
};

// Content, level and generals are all in place before the screen opens, because the row is read
// right after the first frame and no event follows to redraw it.
TEST_P(GeneralCollectRowTest, ARowShowsTheNextLevelItsMembersAndWhetherItCanBeActivated) {
    const RowCase& c = GetParam();
    if (*c.sql) {
        ASSERT_TRUE(db()->query(c.sql));
    }
    setLevel(WUSHUANG, c.level);
    own(c.owned);
    openCollect();
    Node* r = row(WUSHUANG);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(text(r, "skillname"), "万夫莫敌");
    EXPECT_EQ(text(r, "skilllevel"), c.levelText);
    EXPECT_EQ(text(r, "skilldes"), c.summary);
    EXPECT_EQ(text(r, "suoxujinbi"), c.cost);
    // Image_6 disappears at level 6, where nothing is left to buy, although the cost label still
    // holds 80000.
    EXPECT_EQ(shown(r, "Image_6"), c.level < 6);
    for (const char* button : {"keyijihuo", "yijihuo", "bunengjihuo"}) {
        EXPECT_EQ(shown(r, button), std::string(button) == c.button) << button;
        auto* widget = seekChildByNameWithRetType<engine::Widget>(r, button);
        // Visibility and touch are checked separately: the ready button takes touches only while
        // it is the one shown, and the other two take none in either state.
        EXPECT_EQ(widget->isTouchEnabled(),
                  std::string(button) == "keyijihuo" && std::string(c.button) == "keyijihuo")
            << button;
    }
    // Node names count slots from 1, so the case's vectors are read at k - 1.
    for (int k = 1; k <= 6; ++k) {
        const std::string n = std::to_string(k);
        SCOPED_TRACE("slot " + n);
        EXPECT_EQ(shown(r, "icon" + n), k <= c.slots);
        if (k > c.slots) {
            continue;
        }
        EXPECT_FALSE(text(r, "generalname" + n).empty());
        // Empty counts stand for hidden numbers, as at the top level. NoMembers has empty counts
        // too, but with 0 slots each pass has already left at the continue.
        const bool counted = !c.counts.empty();
        EXPECT_EQ(shown(r, "hadfragment" + n), counted);
        EXPECT_EQ(shown(r, "fragmentnum" + n), counted);
        // These labels are numbered on from 118: slot 1 is Text_119 and slot 6 is Text_124.
        EXPECT_EQ(shown(r, "Text_" + std::to_string(118 + k)), counted);
        // The test of counted comes first so that masks, empty in the cases without counts, is not
        // indexed.
        EXPECT_EQ(shown(r, "zhezhao" + n), counted && c.masks[static_cast<size_t>(k - 1)]);
        if (counted) {
            // Joins the owned and needed labels, so "3" and "2" compare as "3/2".
            EXPECT_EQ(text(r, "hadfragment" + n) + "/" + text(r, "fragmentnum" + n),
                      c.counts[static_cast<size_t>(k - 1)]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, GeneralCollectRowTest, testing::ValuesIn(ROWS));

TEST_F(GeneralCollectTest, TheListHoldsEverySkillInTableOrderAndReportsItselfBuilt) {
    // Listening has to begin before openCollect, since the event is sent while the screen is being
    // opened and would otherwise be missed.
    events.listen(LOAD_QIANGHUAINTERFACE_OVER);
    // A mix for the picture: ready, at the top level, short.
    own({11});
    setLevel(110200, 6);
    setLevel(110300, 3);
    own({12, 26});
    openCollect();
    const std::vector<int> seids = Skillenhance::getInstance()->getSkillenhanceSeids();
    ASSERT_EQ(list()->getItems().size(), seids.size());
    EXPECT_EQ(indexOf(GUIDED), 11) << "the guide's skill is the twelfth row";
    EXPECT_EQ(text(list()->getItem(11), "skillname"), "箭如雨下");
    EXPECT_EQ(events.of(LOAD_QIANGHUAINTERFACE_OVER).size(), 1u);
    // The guide's copy of the button is part of the screen in every visit and must stay hidden
    // outside the guide.
    EXPECT_FALSE(shown(screen, "keyijihuo_0"));
    screenshot("GeneralCollect");
}

// Gold at the cost opens the upgrade pop-up; a coin short opens the gold prompt.
TEST_F(GeneralCollectTest, TheActivationButtonChecksTheGoldOfTheNextLevel) {
    own({11});
    // Level 1 costs 2000, so the two amounts sit on either side of the limit and show that having
    // exactly the cost is enough. Neither round confirms the upgrade, so the skill is still at
    // level 0 for the second one.
    for (int gold : {2000, 1999}) {
        SCOPED_TRACE(gold);
        User::getInstance()->setGold(gold);
        openCollect();
        tap(seekChildByName(row(WUSHUANG), "keyijihuo"));
        if (gold == 2000) {
            auto* pop = child<UpSkillenhance>();
            ASSERT_NE(pop, nullptr);
            EXPECT_EQ(pop->getLocalZOrder(), 2);
            EXPECT_EQ(effectsPlayed().back(), "tips.mp3");
            EXPECT_EQ(child<BuyCoin>(), nullptr);
        } else {
            // Looked up by name and then cast, which checks both the node name and the type of the
            // prompt.
            auto* prompt = dynamic_cast<BuyCoin*>(screen->getChildByName("shop"));
            ASSERT_NE(prompt, nullptr);
            EXPECT_EQ(prompt->getLocalZOrder(), 2);
            EXPECT_EQ(effectsPlayed().back(), "windows.wav");
            EXPECT_EQ(child<UpSkillenhance>(), nullptr);
            // Its confirmation comes back with the activation's source number.
            step(0.5f);
            tap(seekChildByName(prompt, "Button_1"));
            EXPECT_NE(child<CoinPop>(), nullptr);
        }
        // Removed so the next round does not open a second screen on top of this one.
        screen->removeFromParent();
    }
}

// The single copy of general 11 is enough for the ready button, so the pop-up opens, and the
// refusal comes at the confirmation. 5000 gold covers the cost of 2000, which rules out gold as
// the reason, and the skill must remain at level 0.
TEST_F(GeneralCollectTest, ARefusalNamesTheLineupGeneralThatCannotBeConsumed) {
    data::General* generals = data::General::getInstance();
    // The returned id names this one owned general, unlike 11, which names the kind. Level and
    // lineup are set through the id.
    const int id = generals->UserGeneralPlus(11, 1);
    generals->setGeneralLevel(id, 12);
    data::Lineup::getInstance()->setLineup(MAINGENERALID, id);
    User::getInstance()->setGold(5000);
    openCollect();
    tap(seekChildByName(row(WUSHUANG), "keyijihuo"));
    auto* pop = child<UpSkillenhance>();
    ASSERT_NE(pop, nullptr);
    step(0.5f);
    tap(seekChildByName(pop, "Button_2"));
    EXPECT_EQ(lastToast(),
              "Lv.12" + generals->getGeneralByGID(11)["name"].asString() + " 出征阵容中不可消耗..");
    EXPECT_EQ(Skillenhance::getInstance()->getLevelBySkillSeid(WUSHUANG), 0);

    // Sent directly instead of creating a real shortage, so this part covers just the screen's
    // answer to the event.
    custom::send(UPGRADE_ZUHESKILL_GOLDSHRT);
    EXPECT_EQ(lastToast(), "金币不足!");
}

TEST_F(GeneralCollectTest, AnUpgradeRedrawsTheRowsAndRisesFromTheButtonThatOpenedIt) {
    // 110100 and 110200 both ready; 110200's level 1 takes general 1.
    own({11, 1});
    User::getInstance()->setGold(10000);
    openCollect();
    // This pointer is used again after the upgrade to locate the button, so the case depends on
    // the rows being updated in place and not rebuilt.
    Node* opener = seekChildByName(row(WUSHUANG), "keyijihuo");
    tap(opener);
    UpSkillenhance* pop = child<UpSkillenhance>();
    ASSERT_NE(pop, nullptr);
    pop->removeFromParent();
    // Another row touched since: a member of 110200 opens his card.
    tap(seekChildByName(row(110200), "icon1"));
    SkillenhanceGeneral* card = child<SkillenhanceGeneral>();
    ASSERT_NE(card, nullptr);
    card->removeFromParent();
    // The list's selection has now moved to the other row. A toast placed by the selected index
    // would rise from there, which the position checks at the end would catch.
    EXPECT_EQ(list()->getCurSelectedIndex(), indexOf(110200));

    // Goes straight to the data object because the pop-up is already gone, so the screen has to
    // learn of the upgrade by itself. Passing false charges the level: 10000 - 2000 leaves the
    // 8000 expected in the currency bar.
    Skillenhance::getInstance()->setUpgradeSkillEnhance(WUSHUANG, 110101, false);
    EXPECT_EQ(text(row(WUSHUANG), "skilllevel"), "Lv.2");
    EXPECT_EQ(text(row(WUSHUANG), "hadfragment1"), "0") << "general 11 was consumed";
    EXPECT_TRUE(shown(row(WUSHUANG), "bunengjihuo"));
    EXPECT_TRUE(shown(row(110200), "keyijihuo"));
    EXPECT_EQ(text(screen, "shoujicoin"), "8000");
    ASSERT_EQ(lastToast(), "升级成功.");
    // The label's position is relative to its parent, so it is converted to world space before
    // being compared with the button.
    const Vec2 rise =
        toasts().back()->getParent()->convertToWorldSpace(toasts().back()->getPosition());
    EXPECT_NEAR(rise.x, worldPosition(opener).x, 1.0f);
    // The toast has to be above the button but less than 200 units away, which ties it to the
    // place it started from.
    EXPECT_GT(rise.y, worldPosition(opener).y);
    EXPECT_LT(rise.y, worldPosition(opener).y + 200);
}

TEST_F(GeneralCollectTest, AMemberOpensHisCard) {
    openCollect();
    tap(seekChildByName(row(WUSHUANG), "icon1"));
    SkillenhanceGeneral* card = child<SkillenhanceGeneral>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(text(card, "generalname"),
              data::General::getInstance()->getGeneralByGID(11)["name"].asString());
    EXPECT_EQ(effectsPlayed().back(), "tips.mp3");
}

TEST_F(GeneralCollectTest, TheScrollIndicatorFollowsTheListWithinItsRange) {
    openCollect();
    Node* indicator = seekChildByName(screen, "xiahuatiao");
    const Vec2 start = worldPosition(indicator);
    const float firstRow = worldPosition(list()->getItem(0)).y;
    drag(list(), worldCentre(list()) + Vec2(0, 300));
    // The row's real movement is measured instead of assuming the 300 of the drag. The indicator
    // goes the opposite way at 0.17 of it: rows that move up 200 push it down 34.
    const float moved = worldPosition(list()->getItem(0)).y - firstRow;
    // Without this check a list that did not scroll would satisfy the indicator comparison with a
    // movement of 0.
    ASSERT_GT(moved, 100);
    EXPECT_NEAR(worldPosition(indicator).x, start.x, 0.01f);
    EXPECT_NEAR(worldPosition(indicator).y, start.y - moved * 0.17f, 1.0f);
    // At the bottom of the list the indicator stays above the range's floor.
    for (int i = 0; i < 12; ++i) {
        drag(list(), worldCentre(list()) + Vec2(0, 300));
        step(1.0f);
    }
    EXPECT_GE(worldPosition(indicator).y, 160);
}

// A nullptr in the table becomes an empty std::function for opens, which the test reads as a
// demand that no pop-up appears.
struct NumberCase {
    const char* name;
    std::function<void()> send;
    // The pop-up that opens, none when empty.
    std::function<bool(Node*)> opens;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.name;
}

// Being a function template, is<YuanbaoPop> can be stored directly in NumberCase::opens.
template <class T>
bool is(Node* node) {
    return dynamic_cast<T*>(node) != nullptr;
}

class GeneralCollectNumberTest : public GeneralCollectTest,
                                 public testing::WithParamInterface<NumberCase> {};

TEST_P(GeneralCollectNumberTest, OnlyTheScreensOwnSourceNumbersOpenAPopUp) {
    openCollect();
    // A copy of the child list, so that nodes added by the event can be told apart from those
    // already there.
    const std::vector<Node*> before = screen->getChildren();
    GetParam().send();
    std::vector<Node*> added;
    for (Node* node : screen->getChildren()) {
        if (std::find(before.begin(), before.end(), node) == before.end()) {
            added.push_back(node);
        }
    }
    if (!GetParam().opens) {
        EXPECT_TRUE(added.empty());
        return;
    }
    ASSERT_EQ(added.size(), 1u);
    EXPECT_TRUE(GetParam().opens(added.front()));
    // Order 100 places it above the upgrade pop-up and the gold prompt, which the activation
    // button adds at 2.
    EXPECT_EQ(added.front()->getLocalZOrder(), 100);
}

// Whether a number belongs to this screen depends on the event: YUANBAO_BUZU is answered for 5 and
// 14, YUANBAO_GOUMAI_TIAOZHUAN for 14 but not 5, and JINBI_GOUMAI_TIAOZHUAN for 5 but not 14.
INSTANTIATE_TEST_SUITE_P(
    Numbers, GeneralCollectNumberTest,
    testing::Values(
        NumberCase{"ShortOfYuanbaoForGold", [] { custom::send(YUANBAO_BUZU, 5); }, is<YuanbaoPop>},
        NumberCase{"ShortOfYuanbaoAtTheGoldButton", [] { custom::send(YUANBAO_BUZU, 14); },
                   is<BuyYuanbao>},
        NumberCase{"AnotherScreensShortage", [] { custom::send(YUANBAO_BUZU, 13); }, nullptr},
        NumberCase{"TopUpFromTheGoldButton", [] { custom::send(YUANBAO_GOUMAI_TIAOZHUAN, 14); },
                   is<YuanbaoPop>},
        NumberCase{"AnotherScreensTopUp", [] { custom::send(YUANBAO_GOUMAI_TIAOZHUAN, 5); },
                   nullptr},
        NumberCase{"GoldForTheActivation", [] { custom::send(JINBI_GOUMAI_TIAOZHUAN, 5); },
                   is<CoinPop>},
        NumberCase{"AnotherScreensGold", [] { custom::send(JINBI_GOUMAI_TIAOZHUAN, 14); }, nullptr},
        NumberCase{"StaminaNotBoughtHere", [] { custom::send(BUY_FOLD_FAILED); }, nullptr}));

TEST_F(GeneralCollectTest, TheCurrencyBarFollowsTheBalancesAndOpensTheShops) {
    openCollect();
    // The labels must show the amounts carried by the events; the balances in User are not changed
    // here.
    custom::send(GOLD_CHANGE, 123);
    custom::send(FOLD_CHANGE, 45);
    custom::send(YUANBAO_CHANGE, 67);
    EXPECT_EQ(text(screen, "shoujicoin"), "123");
    EXPECT_EQ(text(screen, "shoujitili"), "45");
    EXPECT_EQ(text(screen, "shoujiyuanbao"), "67");
    tap(seekChildByName(screen, "addtilijia"));
    ASSERT_NE(screen->getChildByName("buytili"), nullptr);
    // The same event opens nothing in the StaminaNotBoughtHere case. Here the screen has its own
    // buytili pop-up open, and that makes it respond.
    custom::send(BUY_FOLD_FAILED);
    EXPECT_NE(child<YuanbaoPop>(), nullptr) << "this screen's own stamina pop-up failed";
}

// The guide, marks 15 and 17 set, with two generals 7 from the guided lottery.
class GeneralCollectGuideTest : public GeneralCollectTest {
  protected:
    void SetUp() override {
        // The base set-up clears gamefirstcollect, so it must run before the marks are set. With 0
        // gold, a successful upgrade also proves that the guided one is free.
        GeneralCollectTest::SetUp();
        User* user = User::getInstance();
        user->setNewHandbyMark(User::gamefirstcollect, 1);
        user->setNewHandbyMark(User::ismainend, 1);
        user->setGold(0);
    }
    // The guide's button belongs to the screen and not to a row; it is laid over the guided row's
    // own button.
    Node* copy() const { return seekChildByName(screen, "keyijihuo_0"); }
    // Whether the whole of a node's box lies in the list's visible box.
    bool inView(Node* node) const {
        // Compares opposite corners in world space, with half a unit of tolerance for rounding.
        // For a list whose lower edge is at 100, a node starting at 99.6 counts as inside and one
        // at 99.4 does not.
        const Vec2 low = list()->convertToWorldSpace(Vec2());
        const Vec2 high = list()->convertToWorldSpace(
            Vec2(list()->getContentSize().width, list()->getContentSize().height));
        const Vec2 bottom = node->convertToWorldSpace(Vec2());
        const Vec2 top = node->convertToWorldSpace(
            Vec2(node->getContentSize().width, node->getContentSize().height));
        return bottom.y >= low.y - 0.5f && top.y <= high.y + 0.5f && bottom.x >= low.x - 0.5f &&
               top.x <= high.x + 0.5f;
    }
};

// Follows the guide's fixed sequence: dialogue at once, veil and button copy after a delay, one
// tap to close the dialogue, a second to open the pop-up, the free upgrade, then the back button
// as the sole way on.
TEST_F(GeneralCollectGuideTest, TheGuideLeadsThroughOneFreeUpgradeAndBackHome) {
    own({GUIDED_GID, GUIDED_GID});
    openCollect();
    Node* dialogue = nullptr;
    for (Node* node : screen->getChildren()) {
        // The dialogue is recognised by its z-order of 20; the conditional keeps the last child
        // that has it.
        dialogue = node->getLocalZOrder() == 20 ? node : dialogue;
    }
    ASSERT_NE(dialogue, nullptr);
    Node* name = seekChildByName(dialogue, "name1");
    Node* middle = seekChildByName(dialogue, "Text_4");
    // Both labels are measured from their centres, so the right edge of the name must meet the
    // left edge of the middle text. A name centred at 100 and 60 wide ends at 130, as does the
    // left side of a 200 wide text centred at 230.
    EXPECT_NEAR(name->getPositionX() + name->getContentSize().width / 2,
                middle->getPositionX() - middle->getContentSize().width / 2, 0.01f)
        << "the name stands left of the middle text";
    // The veil is not there after the first frame; the step of 0.4 seconds below brings it.
    EXPECT_EQ(screen->getChildByName("clippnodelineup"), nullptr);

    step(0.4f);
    auto* veil = dynamic_cast<engine::ClippingNode*>(screen->getChildByName("clippnodelineup"));
    ASSERT_NE(veil, nullptr);
    Node* guided = row(GUIDED);
    EXPECT_TRUE(inView(guided)) << "the jump to 56 % shows the guided row";
    // The stencil's position is local to the clipping node and is converted before being matched
    // with the row.
    const Vec2 hole = veil->convertToWorldSpace(veil->getStencil()->getPosition());
    EXPECT_NEAR(hole.x, worldPosition(guided).x, 0.5f);
    EXPECT_NEAR(hole.y, worldPosition(guided).y, 0.5f);
    EXPECT_EQ(guided->getParent(), list()->getInnerContainer()) << "the row stays in the list";
    ASSERT_TRUE(copy()->isVisible());
    EXPECT_NEAR(worldPosition(copy()).x, worldPosition(seekChildByName(guided, "keyijihuo")).x,
                0.5f);
    EXPECT_NEAR(worldPosition(copy()).y, worldPosition(seekChildByName(guided, "keyijihuo")).y,
                0.5f);
    screenshot("GeneralCollectGuide");

    tap(copy());
    EXPECT_EQ(child<UpSkillenhance>(), nullptr) << "the first tap only closes the dialogue";
    EXPECT_EQ(dialogue->getParent(), nullptr);
    EXPECT_TRUE(screen->getChildByName("finger")->isVisible());
    tap(seekChildByName(screen, "addcoinjia"));
    EXPECT_EQ(child<CoinPop>(), nullptr) << "swallowed beside the button";
    step(0.5f);
    screenshot("GeneralCollectGuideFinger");

    tap(copy());
    UpSkillenhance* pop = child<UpSkillenhance>();
    ASSERT_NE(pop, nullptr) << "opened at 0 gold";
    EXPECT_FALSE(veil->isVisible());
    step(0.5f);
    // Started before the confirmation so that the later check for an empty list proves the upgrade
    // itself sends none of these. They may come only with the back button, in the order compared
    // at the end.
    events.listen(NEWHAND_SECOND_BATTLE_DEVELOPER, GOTO_MAIN, CLOSE_QIANGHUA_DILAN);
    tap(seekChildByName(pop, "Button_2"));
    EXPECT_EQ(Skillenhance::getInstance()->getLevelBySkillSeid(GUIDED), 1);
    EXPECT_EQ(User::getInstance()->getGold(), 0);
    // The finished upgrade clears the mark, so a later visit does not start the guide again.
    EXPECT_EQ(User::getInstance()->getNewHandbyMark(User::gamefirstcollect), 0);
    EXPECT_FALSE(copy()->isVisible());
    ASSERT_NE(screen->getChildByName("clipping1"), nullptr);
    step(0.5f);
    screenshot("GeneralCollectGuideBack");

    tap(seekChildByName(screen, "addyuanbaojia"));
    EXPECT_EQ(child<YuanbaoPop>(), nullptr) << "swallowed beside the back button";
    EXPECT_TRUE(events.names().empty());
    tap(seekChildByName(screen, "gobackbuttonjia"));
    EXPECT_EQ(events.names(), (std::vector<std::string>{"NEWHAND_SECOND_BATTLE_DEVELOPER",
                                                        "GOTO_MAIN", "CLOSE_QIANGHUA_DILAN"}));
}

// The upgrade pop-up may hand the guide back before or after the upgrade reports.
TEST_F(GeneralCollectGuideTest, TheBackStepFollowsTheUpgradeInEitherOrder) {
    own({GUIDED_GID, GUIDED_GID});
    for (bool upgradeFirst : {false, true}) {
        SCOPED_TRACE(upgradeFirst);
        // Set again in each round because a completed guided upgrade leaves this mark at 0, and
        // the second round would open without the guide.
        User::getInstance()->setNewHandbyMark(User::gamefirstcollect, 1);
        openCollect();
        step(0.4f);
        ASSERT_TRUE(copy()->isVisible());
        tap(copy());
        tap(copy());
        ASSERT_NE(child<UpSkillenhance>(), nullptr);
        // The pop-up is removed unconfirmed so that the case itself can issue the upgrade and the
        // hand-back in the order under test.
        child<UpSkillenhance>()->removeFromParent();
        auto upgrade = [] {
            Skillenhance::getInstance()->setUpgradeSkillEnhance(GUIDED, 111201, true);
        };
        if (upgradeFirst) {
            upgrade();
            custom::send(NEWHAND_GENERALLOCCECT_BACK);
        } else {
            custom::send(NEWHAND_GENERALLOCCECT_BACK);
            upgrade();
        }
        EXPECT_EQ(lastToast(), "升级成功.");
        EXPECT_FALSE(copy()->isVisible());
        events.listen(CLOSE_QIANGHUA_DILAN);
        tap(seekChildByName(screen, "gobackbuttonjia"));
        EXPECT_EQ(events.of(CLOSE_QIANGHUA_DILAN).size(), 1u);
        // Recording is stopped and emptied so that the next round counts its own single event from
        // zero.
        events.stopListening();
        events.clear();
        screen->removeFromParent();
    }
}

TEST_F(GeneralCollectGuideTest, WithNoRequirementMetTheGuidedRowIsStillInView) {
    openCollect();
    step(0.4f);
    ASSERT_NE(screen->getChildByName("clippnodelineup"), nullptr);
    EXPECT_TRUE(inView(row(GUIDED)));
    EXPECT_TRUE(shown(row(GUIDED), "bunengjihuo"));
    // The row shows the refusing button here, yet the copy still sits where the row's ready button
    // is placed.
    EXPECT_NEAR(worldPosition(copy()).y, worldPosition(seekChildByName(row(GUIDED), "keyijihuo")).y,
                0.5f);
    // The copy alone takes the touch: the row's own button is not offered.
    tap(copy());
    tap(copy());
    EXPECT_NE(child<UpSkillenhance>(), nullptr);
}

TEST_F(GeneralCollectGuideTest, NoGuideOutsideTheMainGuideOrWithoutTheGuidedSkill) {
    for (const char* without : {"main guide", "skill"}) {
        SCOPED_TRACE(without);
        if (std::string(without) == "main guide") {
            User::getInstance()->setNewHandbyMark(User::ismainend, 0);
        } else {
            // Restores the mark the first round switched off, leaving the missing skill as the
            // single reason for no guide. The deletion is not undone, so this round has to come
            // last.
            User::getInstance()->setNewHandbyMark(User::ismainend, 1);
            ASSERT_TRUE(db()->query("DELETE FROM `skillenhance_name` WHERE `seid` = 111200"));
        }
        openCollect();
        step(0.5f);
        EXPECT_EQ(screen->getChildByName("clippnodelineup"), nullptr);
        EXPECT_EQ(screen->getChildrenCount(), 2u) << "the finger and the layout alone";
        screen->removeFromParent();
    }
}

// The whole guided visit, from the home scene's growth tab to its battle step.
class GeneralCollectFromHomeTest : public home_test::HomeFixture {
  protected:
    void SetUp() override {
        HomeFixture::SetUp();
        useVisible(Visible::GAME);
    }
    // Returns null when the hub is not open, so callers can assert on the result without checking
    // the hub first.
    Node* hubNode(const std::string& name) const {
        Node* hub = node("improvepower");
        return hub ? seekChildByName(hub, name) : nullptr;
    }
};

TEST_F(GeneralCollectFromHomeTest, TheGuidedFreeUpgradeEndsAtTheHomeScenesBattleStep) {
    User* user = User::getInstance();
    // With these two marks off and gamefirstcollect on, the hub's guide is expected to point at
    // the skill tab.
    for (auto mark : {User::firstgeneraluprade, User::firstchariotdeveloper}) {
        user->setNewHandbyMark(mark, 0);
    }
    user->setNewHandbyMark(User::gamefirstcollect, 1);
    user->setNewHandbyMark(User::ismainend, 1);
    user->setGold(0);
    data::General::getInstance()->UserGeneralPlus(GUIDED_GID, 1);
    data::General::getInstance()->UserGeneralPlus(GUIDED_GID, 1);
    open();
    tap("button_3_jia");
    step(1.0f);
    ASSERT_NE(hubNode("clippnodelineup"), nullptr) << "the hub points at the skill tab";
    // The home scene and the hub both have a button_3_jia. This tap goes to the hub's, found
    // through hubNode.
    tap(hubNode("button_3_jia"));
    step(1.0f);
    Node* collect = hubNode("skilldev");
    ASSERT_NE(dynamic_cast<GeneralCollect*>(collect), nullptr);
    Node* copy = seekChildByName(collect, "keyijihuo_0");
    ASSERT_TRUE(copy->isVisible());
    screenshot("GeneralCollectInHub");
    tap(copy);
    // Two taps as in the direct guide case: the first closes the dialogue and the second opens the
    // upgrade pop-up.
    tap(copy);
    Node* pop = nullptr;
    for (Node* child : collect->getChildren()) {
        pop = dynamic_cast<UpSkillenhance*>(child) ? child : pop;
    }
    ASSERT_NE(pop, nullptr);
    step(0.5f);
    tap(seekChildByName(pop, "Button_2"));
    EXPECT_EQ(Skillenhance::getInstance()->getLevelBySkillSeid(GUIDED), 1);
    step(0.5f);
    tap(seekChildByName(collect, "gobackbuttonjia"));
    step(0.5f);
    // Here the home scene reacts to the back button: the hub is gone and the battle step stands in
    // its place, whereas the direct guide case could check only the events sent.
    EXPECT_EQ(node("improvepower"), nullptr);
    EXPECT_NE(node("secondNode"), nullptr) << "the home scene's battle step";
    screenshot("GeneralCollectHomeBattleStep");
}

}  // namespace
