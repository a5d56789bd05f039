/*
 * Tests the chariot screen: the offer its panel makes, what each button charges, turning between
 * the six chariots, the pop-ups opened by events and the two-step guide. A test writes ownership,
 * parts and balances into the game's data first and then opens the screen on a chosen chariot. It
 * acts by taps, drags or sent events and compares the stored data with the labels, floating texts
 * and analytics. Guide marks and balances are cleared before each test, so the guide tests switch
 * their marks on themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/DBSqlite.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/Chariot.h"
#include "data/Goods.h"
#include "data/User.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/ui/Text.h"
#include "growth/chariotDevelop.h"
#include "home/BuyCoin.h"
#include "home/BuyYuanbao.h"
#include "home/CoinPop.h"
#include "home/YuanbaoPop.h"
#include "sdk/MobClickCpp.h"
#include "support/ScreenTest.h"

namespace {

using engine::Node;
using engine::Vec2;
using Offer = chariotDevelop::Offer;

// Chariot 1 levels on the common cost table, the others on the paid one.
constexpr int COMMON = 1;
// Unowned, it is offered for 300 yuanbao. Tests also use PAID + 1 and PAID + 2 where they need
// further chariots that are not owned.
constexpr int PAID = 2;

class ChariotDevelopTest : public screen_test::ScreenTest {
  protected:
    // With the guide marks cleared no veil swallows the taps, and with both balances at zero a
    // test pays only with what it sets itself.
    void SetUp() override {
        ScreenTest::SetUp();
        data::User* user = data::User::getInstance();
        user->setNewHandbyMark(data::User::firstchariotdeveloper, 0);
        user->setNewHandbyMark(data::User::ismainend, 0);
        user->setGold(0);
        user->setYuanbaoNum(0);
    }

    // Chariot `cid` owned and marked bought at this level and quality.
    void own(int cid, int level, int quality) {
        // Writes the row directly, and REPLACE lets a chariot be set up again with other values.
        // The bought mark is a second, separate record: a row without it still leaves the screen
        // offering the purchase.
        db()->query(
            "REPLACE INTO `user_chariot` (`uid`, `cid`, `level`, `quality`) VALUES (10001, " +
            std::to_string(cid) + ", " + std::to_string(level) + ", " + std::to_string(quality) +
            ")");
        data::Chariot::getInstance()->setSelectedChariotBuyOrnot(cid, 1);
    }
    static void holdParts(int quality, int count) {
        data::Goods* goods = data::Goods::getInstance();
        // Adds the difference, so the total ends at exactly `count` whatever was held: with 3
        // parts and a count of 10 it adds 7. The goods id of the parts is the quality number they
        // develop from.
        goods->UserGoodsPlus(quality, count - goods->getGoodsNumByGoodsid(quality));
    }

    // Only one screen is kept: the previous one is removed, and its pop-ups and floating texts go
    // with it. The selection is stored before create() so that the new screen starts on that
    // chariot.
    chariotDevelop* open(int cid) {
        if (dev) {
            dev->removeFromParent();
        }
        data::Chariot::getInstance()->setSelectedChariot(cid);
        dev = chariotDevelop::create();
        scene()->addChild(dev);
        step(FRAME);
        return dev;
    }
    Node* node(const std::string& name) const { return seekChildByName(dev, name); }
    std::string text(const std::string& name) const {
        auto* label = dynamic_cast<engine::Text*>(node(name));
        return label ? label->getString() : "<none>";
    }
    bool shown(const std::string& name) const {
        Node* found = node(name);
        return found && found->isVisible();
    }
    // The offer whose button the panel shows.
    Offer offerShown() const {
        // Checks the one-step buttons in a fixed order and takes Full as what remains when none is
        // visible. It does not look at the full-level button itself; the panel cases do that.
        if (shown("goumaibutton")) {
            return Offer::Buy;
        }
        if (shown("upgradeButton")) {
            return Offer::Upgrade;
        }
        return shown("elevationButton") ? Offer::Develop : Offer::Full;
    }
    // The cards are children of "dipan" and carry the chariot id as their tag.
    Node* card(int cid) const { return node("dipan")->getChildByTag(cid); }
    static int selected() { return data::Chariot::getInstance()->getSelectedChariot(); }
    template <class T>
    int childrenOf() const {
        // Looks at direct children only, which is where the screen puts its pop-ups.
        int count = 0;
        for (Node* child : dev->getChildren()) {
            count += dynamic_cast<T*>(child) != nullptr;
        }
        return count;
    }
    // The floating texts shown on the screen.
    std::vector<std::string> toasts() const {
        // Counts only labels placed directly on the screen; the panel's own texts are ui Text
        // widgets and sit deeper.
        std::vector<std::string> shownTexts;
        for (Node* child : dev->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) {
                shownTexts.push_back(label->getString());
            }
        }
        return shownTexts;
    }
    // The first argument is what tells reports of one kind apart: the event name for
    // "eventWithAttributesString", an item number for "buy".
    int analyticsOf(const std::string& name, const std::string& first) const {
        int count = 0;
        for (const auto& call : analytics()) {
            count += call.name == name && !call.args.empty() && call.args[0] == first;
        }
        return count;
    }

    chariotDevelop* dev = nullptr;
};

// One state of a chariot and the panel it must produce. Without `bought` the level is not stored,
// but `quality` still picks the parts held. shownNodes must be complete, because every listed
// panel node missing from it is expected to be hidden; `texts` names only the labels worth
// checking.
struct PanelCase {
    const char* name;
    int cid;
    bool bought;
    int level, quality, parts;
    Offer offer;
    std::vector<std::string> shownNodes;
    std::vector<std::pair<std::string, std::string>> texts;
};

// Lets GoogleTest print the case by its name.
void PrintTo(const PanelCase& c, std::ostream* os) {
    *os << c.name;
}

class ChariotPanelTest : public ChariotDevelopTest,
                         public ::testing::WithParamInterface<PanelCase> {};

TEST_P(ChariotPanelTest, ShowsOneOfferWithItsPrices) {
    const PanelCase& c = GetParam();
    if (c.bought) {
        own(c.cid, c.level, c.quality);
    }
    holdParts(c.quality, c.parts);
    open(c.cid);
    EXPECT_EQ(offerShown(), c.offer);
    for (const char* name :
         {"Image_9", "goumaibutton", "Image_82", "upgradeButton", "Image_13", "directupgradeButton",
          "Image_15", "elevationButton", "Image_14", "directelevationButton", "fulllevelbutton"}) {
        // Turns the short list into a yes or no for each of the eleven nodes, so a leftover button
        // from another offer fails the case.
        const bool expected =
            std::find(c.shownNodes.begin(), c.shownNodes.end(), name) != c.shownNodes.end();
        EXPECT_EQ(shown(name), expected) << name;
    }
    for (const auto& [name, value] : c.texts) {
        EXPECT_EQ(text(name), value) << name;
    }
}

// The one-level button and the direct button, each with the image that is shown and hidden along
// with it.
const std::vector<std::string> UPGRADE{"Image_82", "upgradeButton", "Image_13",
                                       "directupgradeButton"};
// The same pairs for developing: one button for gold and parts, one for yuanbao.
const std::vector<std::string> DEVELOP{"Image_15", "elevationButton", "Image_14",
                                       "directelevationButton"};

// The cases walk along the limits. Quality 1 is capped at level 20, so level 1 offers upgrades and
// level 20 only developing. Quality 5 has no such stop at 80 and goes on to 100, where nothing is
// left to buy. A holding of 12000 parts is displayed as 9999.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChariotPanelTest,
    ::testing::Values(PanelCase{"NotBoughtOffersThePurchase",
                                PAID,
                                false,
                                0,
                                1,
                                0,
                                Offer::Buy,
                                {"Image_9", "goumaibutton"},
                                {{"chariotprice", "300"}, {"levelText", "LV.1"}, {"jieshu", "1"}}},
                      PanelCase{
                          "NewCommonChariotLevelsFor101",
                          COMMON,
                          true,
                          1,
                          1,
                          0,
                          Offer::Upgrade,
                          UPGRADE,
                          {{"jinbiText", "101"}, {"directjinbiText", "21470"}, {"maxlevel", "20"}}},
                      PanelCase{"NewPaidChariotLevelsFor142",
                                PAID,
                                true,
                                1,
                                1,
                                0,
                                Offer::Upgrade,
                                UPGRADE,
                                {{"jinbiText", "142"}}},
                      PanelCase{"AtItsQualitysCapOnlyDevelops",
                                COMMON,
                                true,
                                20,
                                1,
                                7,
                                Offer::Develop,
                                DEVELOP,
                                {{"shengjiejinbi", "20000"},
                                 {"sumfragment", "10"},
                                 {"hadfragment", "7"},
                                 {"directdevelopyuanbao", "100"}}},
                      PanelCase{"PartsFrom10000ShowAs9999",
                                COMMON,
                                true,
                                20,
                                1,
                                12000,
                                Offer::Develop,
                                DEVELOP,
                                {{"hadfragment", "9999"}}},
                      PanelCase{"QualityFiveLevelsOnPast80",
                                COMMON,
                                true,
                                80,
                                5,
                                0,
                                Offer::Upgrade,
                                UPGRADE,
                                {{"levelText", "LV.80"}, {"jieshu", "5"}}},
                      PanelCase{"LevelHundredIsFull",
                                COMMON,
                                true,
                                100,
                                5,
                                0,
                                Offer::Full,
                                {"fulllevelbutton"},
                                {{"levelText", "LV.100"}}}),
    [](const ::testing::TestParamInfo<PanelCase>& info) { return std::string(info.param.name); });

// The state before the tap, the button, the state after it and the one prompt expected. Cases are
// filled by position, so a new field in the middle would shift the values behind it.
struct MoneyCase {
    const char* name;
    int level, quality;
    int gold, yuanbao, parts;
    const char* button;
    // After the tap.
    int goldAfter, yuanbaoAfter, levelAfter, qualityAfter, partsAfter;
    enum Prompt { None, GoldShort, YuanbaoShort, PartsShort } prompt;
};

void PrintTo(const MoneyCase& c, std::ostream* os) {
    *os << c.name;
}

class ChariotMoneyTest : public ChariotDevelopTest,
                         public ::testing::WithParamInterface<MoneyCase> {};

TEST_P(ChariotMoneyTest, ChargesOnceInItsCurrencyAtTheShownPriceOrPromptsAndChangesNothing) {
    const MoneyCase& c = GetParam();
    // The cases all use chariot 1, so the gold prices come from the common table.
    own(COMMON, c.level, c.quality);
    holdParts(c.quality, c.parts);
    data::User* user = data::User::getInstance();
    user->setGold(c.gold);
    user->setYuanbaoNum(c.yuanbao);
    open(COMMON);
    // Starts after the balances are set and the screen is open, so the events of the setup are not
    // counted.
    events.listen(GOLD_CHANGE, YUANBAO_CHANGE);
    tap(node(c.button));
    stepFrames(1);

    EXPECT_EQ(user->getGold(), c.goldAfter);
    EXPECT_EQ(user->getYuanbao(), c.yuanbaoAfter);
    data::Chariot* chariots = data::Chariot::getInstance();
    EXPECT_EQ(chariots->getLevelByChid(COMMON), c.levelAfter);
    EXPECT_EQ(chariots->getQualityByChid(COMMON), c.qualityAfter);
    // Counts the parts of the quality before the tap, since those are the ones a develop uses up,
    // even though the chariot has moved on to the next quality.
    EXPECT_EQ(data::Goods::getInstance()->getGoodsNumByGoodsid(c.quality), c.partsAfter);
    // One event for a charge and none for a refusal. A direct upgrade over 19 levels must also
    // send just one, so it cannot be charged level by level.
    EXPECT_EQ(events.of(GOLD_CHANGE).size(), c.goldAfter != c.gold ? 1u : 0u);
    EXPECT_EQ(events.of(YUANBAO_CHANGE).size(), c.yuanbaoAfter != c.yuanbao ? 1u : 0u);
    EXPECT_EQ(text("zhanchecoin"), std::to_string(c.goldAfter));
    EXPECT_EQ(childrenOf<BuyCoin>(), c.prompt == MoneyCase::GoldShort ? 1 : 0);
    EXPECT_EQ(childrenOf<BuyYuanbao>(), c.prompt == MoneyCase::YuanbaoShort ? 1 : 0);
    // Missing parts are answered by a floating text, missing money by a pop-up; in the other cases
    // no text may appear.
    EXPECT_EQ(toasts(), c.prompt == MoneyCase::PartsShort
                            ? std::vector<std::string>{"材料不够，请前去收集"}
                            : std::vector<std::string>{});
}

// Paid cases: 1000 - 101 = 899, 30000 - 21470 = 8530, 25000 - 20000 = 5000 with 12 - 10 = 2 parts
// left, and 150 - 100 = 50 yuanbao with gold untouched. The short cases miss by exactly one: 100,
// 21469 and 19999 gold, 9 parts, 99 yuanbao. When gold is short the parts suffice and the reverse,
// so each prompt has a single cause.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChariotMoneyTest,
    ::testing::Values(MoneyCase{"OneLevel", 1, 1, 1000, 0, 0, "upgradeButton", 899, 0, 2, 1, 0,
                                MoneyCase::None},
                      MoneyCase{"DirectToTwenty", 1, 1, 30000, 0, 0, "directupgradeButton", 8530, 0,
                                20, 1, 0, MoneyCase::None},
                      MoneyCase{"DevelopForGoldAndParts", 20, 1, 25000, 0, 12, "elevationButton",
                                5000, 0, 20, 2, 2, MoneyCase::None},
                      MoneyCase{"DirectDevelopForYuanbao", 20, 1, 500, 150, 0,
                                "directelevationButton", 500, 50, 20, 2, 0, MoneyCase::None},
                      MoneyCase{"OneLevelGoldShort", 1, 1, 100, 0, 0, "upgradeButton", 100, 0, 1, 1,
                                0, MoneyCase::GoldShort},
                      MoneyCase{"DirectGoldShort", 1, 1, 21469, 0, 0, "directupgradeButton", 21469,
                                0, 1, 1, 0, MoneyCase::GoldShort},
                      MoneyCase{"DevelopGoldShort", 20, 1, 19999, 0, 10, "elevationButton", 19999,
                                0, 20, 1, 10, MoneyCase::GoldShort},
                      MoneyCase{"DevelopPartsShort", 20, 1, 20000, 0, 9, "elevationButton", 20000,
                                0, 20, 1, 9, MoneyCase::PartsShort},
                      MoneyCase{"DirectDevelopYuanbaoShort", 20, 1, 0, 99, 0,
                                "directelevationButton", 0, 99, 20, 1, 0, MoneyCase::YuanbaoShort}),
    [](const ::testing::TestParamInfo<MoneyCase>& info) { return std::string(info.param.name); });

TEST_F(ChariotDevelopTest, AGoldDevelopThenADirectDevelopInOneVisitTakeGoldThenYuanbao) {
    own(COMMON, 20, 1);
    // Just the ten parts the first develop takes. None are given for quality 2, because the later
    // develop is paid in yuanbao alone.
    holdParts(1, 10);
    data::User* user = data::User::getInstance();
    // Develop 20000, the direct upgrade from 20 to 40 77070, the direct develop 300 yuanbao.
    user->setGold(20000 + 77070);
    // Both balances are exact sums of the three steps, so ending at zero shows that each step took
    // its own price from its own currency.
    user->setYuanbaoNum(300);
    open(COMMON);
    tap(node("elevationButton"));
    // Quality 2 raises the cap from 20 to 40, so the panel must switch back to upgrading before
    // the next button can be tapped.
    ASSERT_EQ(offerShown(), Offer::Upgrade);
    EXPECT_EQ(text("directjinbiText"), "77070");
    tap(node("directupgradeButton"));
    ASSERT_EQ(offerShown(), Offer::Develop);
    tap(node("directelevationButton"));
    EXPECT_EQ(user->getGold(), 0);
    EXPECT_EQ(user->getYuanbao(), 0);
    EXPECT_EQ(data::Chariot::getInstance()->getQualityByChid(COMMON), 3);
    // The chariot goes from quality 2 to 3, and the number reported is the 2. The first develop
    // was paid in gold and adds no such report.
    EXPECT_EQ(analyticsOf("buy", "2"), 1) << "reported under the quality left";
    // One for the gold develop and one for the direct upgrade.
    EXPECT_EQ(analyticsOf("eventWithAttributesString", "consume_gold"), 2);
    EXPECT_EQ(card(COMMON)->getOpacity(), 255);
    // There are six cards, one per chariot. If the card of the old quality stayed beside the new
    // one there would be seven.
    EXPECT_EQ(node("dipan")->getChildrenCount(), 6u) << "the developed chariot replaced";
}

TEST_F(ChariotDevelopTest, APurchaseMarksBoughtToastsAndReportsOnlyWhenItSucceeds) {
    data::User* user = data::User::getInstance();
    // Exactly the price of chariot 2, so the balance ends at zero.
    user->setYuanbaoNum(300);
    open(PAID);
    tap(node("goumaibutton"));
    data::Chariot* chariots = data::Chariot::getInstance();
    // The bought mark and the owned row are stored separately, and a purchase has to set both.
    EXPECT_EQ(chariots->getSelectedChariotBuyOrnot(PAID), 1);
    EXPECT_TRUE(chariots->isHaveChariotByCid(PAID));
    EXPECT_EQ(user->getYuanbao(), 0);
    EXPECT_EQ(toasts(), std::vector<std::string>{"购买成功"});
    // Here the number is the chariot's id, whereas a direct develop reports a quality under the
    // same "buy" name.
    EXPECT_EQ(analyticsOf("buy", "2"), 1);
    EXPECT_EQ(offerShown(), Offer::Upgrade);
    EXPECT_EQ(text("zhancheyuanbao"), "0");

    // Owned but not marked bought: the purchase is refused and marks nothing.
    db()->query("INSERT INTO `user_chariot` (`uid`, `cid`) VALUES (10001, 3)");
    user->setYuanbaoNum(500);
    // Reopening also drops the floating text of the first purchase, so an empty list below means
    // that this attempt showed none.
    open(3);
    ASSERT_EQ(offerShown(), Offer::Buy);
    // Forgets the calls of the first purchase before the refused one is tried.
    umeng::MobClickCpp::clearCalls();
    tap(node("goumaibutton"));
    EXPECT_EQ(chariots->getSelectedChariotBuyOrnot(3), 0);
    EXPECT_EQ(user->getYuanbao(), 500);
    EXPECT_TRUE(toasts().empty());
    EXPECT_EQ(analyticsOf("buy", "3"), 0);
    EXPECT_EQ(offerShown(), Offer::Buy);

    // Outcomes from elsewhere: a failure, or another screen's success, neither toasts.
    custom::send(BUY_GOODS_OVER, engine::VariantMap{{"type", "chariot"}, {"result", "fail"}});
    // Names chariot 4 while chariot 3 is on display. It must neither show a text nor let its
    // yuanbao value of 1 into the bar, which stays at 500.
    custom::send(BUY_GOODS_OVER,
                 engine::VariantMap{
                     {"type", "chariot"}, {"result", "success"}, {"chid", 4}, {"yuanbao", 1}});
    EXPECT_TRUE(toasts().empty());
    EXPECT_EQ(text("zhancheyuanbao"), "500");

    // Too little for chariot 4, so the button leads to the prompt and no ownership is recorded.
    user->setYuanbaoNum(299);
    open(PAID + 2);
    tap(node("goumaibutton"));
    EXPECT_EQ(childrenOf<BuyYuanbao>(), 1) << "yuanbao short";
    EXPECT_FALSE(chariots->isHaveChariotByCid(PAID + 2));
}

// A drag of `dx` starting on chariot `from`; a negative value is to the left. When `to` equals
// `from` the card has to return to its place.
struct DragCase {
    const char* name;
    int from;
    float dx;
    int to;
};

void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.name;
}

class ChariotDragTest : public ChariotDevelopTest,
                        public ::testing::WithParamInterface<DragCase> {};

TEST_P(ChariotDragTest, TurnsPastTwoHundredFiftyElseSnapsBack) {
    const DragCase& c = GetParam();
    open(c.from);
    // The resting place of the middle card, noted before the drag; whichever chariot ends up
    // selected must lie exactly here.
    const Vec2 centre = card(c.from)->getPosition();
    const Vec2 start = worldCentre(node("dipan"));
    touches().began(1, start);
    // Moves in four equal parts with a frame after each, as a finger would: -300 becomes -75,
    // -150, -225 and -300.
    for (int i = 1; i <= 4; ++i) {
        touches().moved(1, start + Vec2(c.dx * i / 4, 0));
        stepFrames(1);
    }
    touches().ended(1, start + Vec2(c.dx, 0));
    // Lets the turn or the snap back finish, since position and opacity are still changing until
    // then.
    step(0.5f);
    EXPECT_EQ(selected(), c.to);
    // Exactly one card may be opaque; the other five are fully transparent, also those that were
    // never dragged.
    for (int cid = 1; cid <= 6; ++cid) {
        EXPECT_EQ(card(cid)->getOpacity(), cid == c.to ? 255 : 0) << cid;
    }
    EXPECT_EQ(card(c.to)->getPosition(), centre);
    EXPECT_EQ(shown("landian" + std::to_string(c.to)), true);
    // The first chariot has nothing to its left, so the button is hidden there and shown
    // everywhere else.
    EXPECT_EQ(shown("turnLeftButton"), c.to != 1);
}

// A left drag leads to the next higher id. The limit is strict in both directions: 250 snaps back,
// 300 turns. A drag of 500 still turns by one chariot only, and at chariots 1 and 6 a drag towards
// the missing neighbour changes nothing, however far it goes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChariotDragTest,
    ::testing::Values(DragCase{"LeftBy300TurnsToTheNext", 3, -300, 4},
                      DragCase{"LeftBy200SnapsBack", 3, -200, 3},
                      DragCase{"LeftByExactly250SnapsBack", 3, -250, 3},
                      DragCase{"RightByExactly250SnapsBack", 3, 250, 3},
                      DragCase{"RightBy300TurnsToThePrevious", 3, 300, 2},
                      DragCase{"PastTheFollowLimitStillCountsItsLength", 3, -500, 4},
                      DragCase{"TheFirstDraggedRightStays", 1, 300, 1},
                      DragCase{"TheLastDraggedLeftStays", 6, -300, 6}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST_F(ChariotDevelopTest, TheTurnButtonsIgnoreAPressWhileATurnRuns) {
    // A level that no other chariot here has, so the text LV.30 can only come from chariot 4.
    own(4, 30, 2);
    open(3);
    const Vec2 centre = card(3)->getPosition();
    tap(node("rightbuttonjia"));
    // Two frames leave the turn running when the second press comes; had it counted, the selection
    // would be 5.
    stepFrames(2);
    tap(node("rightbuttonjia"));
    EXPECT_EQ(selected(), 4);
    // Checked before the turn has had time to end: the selection and panel change at once, only
    // the cards take time.
    EXPECT_EQ(text("levelText"), "LV.30") << "the panel follows the turn";
    step(1.0f);
    EXPECT_EQ(card(4)->getPosition(), centre);
    EXPECT_EQ(card(4)->getOpacity(), 255);
    EXPECT_EQ(card(3)->getOpacity(), 0);
    tap(node("leftbuttonjia"));
    step(1.0f);
    EXPECT_EQ(selected(), 3);
    open(1);
    EXPECT_FALSE(shown("turnLeftButton"));
    tap(node("leftbuttonjia"));
    EXPECT_EQ(selected(), 1);
}

// `event` points to one of several global event names, so one table can cover three events that
// all carry an int source.
struct SourceCase {
    const char* name;
    const custom::EventName<int>* event;
    int source;
    int coinPops, yuanbaoPrompts, yuanbaoShops;
};

TEST_F(ChariotDevelopTest, OnlyItsOwnSourceNumbersOpenAPopUp) {
    const SourceCase cases[] = {
        {"YuanbaoShortFromTheGoldButton", &YUANBAO_BUZU, 12, 0, 1, 0},
        {"YuanbaoShortOnThisScreen", &YUANBAO_BUZU, 3, 0, 0, 1},
        {"YuanbaoShortElsewhere", &YUANBAO_BUZU, 11, 0, 0, 0},
        {"GoldShopOnThisScreen", &JINBI_GOUMAI_TIAOZHUAN, 3, 1, 0, 0},
        {"GoldShopElsewhere", &JINBI_GOUMAI_TIAOZHUAN, 12, 0, 0, 0},
        {"YuanbaoShopOnThisScreen", &YUANBAO_GOUMAI_TIAOZHUAN, 3, 0, 0, 1},
        {"YuanbaoShopFromTheGoldButton", &YUANBAO_GOUMAI_TIAOZHUAN, 12, 0, 0, 1},
        {"YuanbaoShopElsewhere", &YUANBAO_GOUMAI_TIAOZHUAN, 2, 0, 0, 0},
    };
    // The screen is opened anew each time, so every count starts from zero. Source 3 is this
    // screen and 12 its gold button; the same event with 11 or 2, numbers the general screen
    // answers to, must open nothing here.
    for (const SourceCase& c : cases) {
        open(COMMON);
        custom::send(*c.event, c.source);
        EXPECT_EQ(childrenOf<CoinPop>(), c.coinPops) << c.name;
        EXPECT_EQ(childrenOf<BuyYuanbao>(), c.yuanbaoPrompts) << c.name;
        EXPECT_EQ(childrenOf<YuanbaoPop>(), c.yuanbaoShops) << c.name;
    }
    open(COMMON);
    tap(node("addcoinjia"));
    EXPECT_EQ(childrenOf<CoinPop>(), 1);
    data::User::getInstance()->goldPlus(77);
    // The fixture set the gold to 0, so the label shows the added amount alone, and it does so
    // without reopening the screen.
    EXPECT_EQ(text("zhanchecoin"), "77");
}

// Turns the guide marks back on that the base fixture clears, and locates the opening in the veil.
class ChariotGuideTest : public ChariotDevelopTest {
  protected:
    // Both marks are needed for the guide. They must be set before open(), since the tests expect
    // the veil right after it.
    void mark(bool first, bool mainGuide) {
        data::User* user = data::User::getInstance();
        user->setNewHandbyMark(data::User::firstchariotdeveloper, first ? 1 : 0);
        user->setNewHandbyMark(data::User::ismainend, mainGuide ? 1 : 0);
    }
    // Where the shown step's hole is, in world coordinates.
    Vec2 hole() const {
        // Call it only while the screen has its veil, as the result of the cast is used unchecked.
        // World coordinates make it comparable with buttons that have other parents.
        auto* veil = dynamic_cast<engine::ClippingNode*>(dev->getChildByName("clipping1"));
        return veil->convertToWorldSpace(veil->getStencil()->getPosition());
    }
};

TEST_F(ChariotGuideTest, PointsAtTheDirectUpgradeThenAtTheBackButton) {
    mark(true, true);
    own(COMMON, 1, 1);
    // Enough for the 21470 of the direct upgrade, so the first step can be completed.
    data::User::getInstance()->setGold(30000);
    open(COMMON);
    ASSERT_NE(dev->getChildByName("clipping1"), nullptr);
    EXPECT_EQ(hole(), worldPosition(node("directupgradeButton")));
    screenshot("ChariotDevelopGuide");

    // Outside the hole: 101 gold would be at hand, so only the veil can be the reason that the
    // level stays 1.
    tap(node("upgradeButton"));
    EXPECT_EQ(data::Chariot::getInstance()->getLevelByChid(COMMON), 1) << "swallowed";
    tap(node("directupgradeButton"));
    EXPECT_EQ(data::Chariot::getInstance()->getLevelByChid(COMMON), 20) << "reaches the button";
    // The successful upgrade itself moves the guide on; no further touch or step is needed.
    EXPECT_EQ(hole(), worldPosition(node("closeButton")))
        << "step 2, over the back button whose parent is offset";
    // Keeps the check above meaningful: with the parent at the origin, local and world position
    // would agree and a missing conversion would go unnoticed.
    EXPECT_NE(node("closeButton")->getParent()->getPosition(), Vec2(0, 0));

    // Listens only from here on, so the records show what the second step lets through.
    events.listen(NEWHAND_SECOND_BATTLE_DEVELOPER, GOTO_MAIN, CLOSE_QIANGHUA_DILAN);
    tap(node("elevationButton"));
    EXPECT_TRUE(events.records().empty()) << "swallowed";
    // The list of names below has room only for the events of the close button, so this call must
    // not have sent any.
    back();
    tap(node("closeButtonjia"));
    // Leaving through the back button ends the guide for good by clearing its mark; the guide's
    // event goes out before the two that close the hub.
    EXPECT_EQ(data::User::getInstance()->getNewHandbyMark(data::User::firstchariotdeveloper), 0);
    EXPECT_EQ(events.names(), (std::vector<std::string>{NEWHAND_SECOND_BATTLE_DEVELOPER, GOTO_MAIN,
                                                        CLOSE_QIANGHUA_DILAN}));
    EXPECT_FALSE(dev->getChildByName("clipping1")->isVisible());
}

TEST_F(ChariotGuideTest, WithoutTheHomeGuideThereIsNoGuideAndNoGuideEvent) {
    // One mark alone is not enough. Closing then sends just the usual two events and leaves the
    // mark at 1.
    mark(true, false);
    open(COMMON);
    EXPECT_EQ(dev->getChildByName("clipping1"), nullptr);
    events.listen(NEWHAND_SECOND_BATTLE_DEVELOPER, GOTO_MAIN, CLOSE_QIANGHUA_DILAN);
    tap(node("closeButtonjia"));
    EXPECT_EQ(events.names(), (std::vector<std::string>{GOTO_MAIN, CLOSE_QIANGHUA_DILAN}));
    EXPECT_EQ(data::User::getInstance()->getNewHandbyMark(data::User::firstchariotdeveloper), 1);
}

TEST_F(ChariotDevelopTest, Screenshots) {
    data::User::getInstance()->setGold(123456);
    data::User::getInstance()->setYuanbaoNum(520);
    own(COMMON, 1, 1);
    open(COMMON);
    screenshot("ChariotDevelop");
    // Level 40 is the cap of quality 2, so this picture shows the develop offer; the others show
    // an upgrade, a chariot not yet owned and one at full level.
    own(PAID, 40, 2);
    holdParts(2, 12);
    open(PAID);
    screenshot("ChariotDevelopDevelop");
    open(PAID + 1);
    screenshot("ChariotDevelopBuy");
    own(6, 100, 5);
    open(6);
    screenshot("ChariotDevelopFull");
}

}  // namespace
