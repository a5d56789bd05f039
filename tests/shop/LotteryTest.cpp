/*
 * Tests the lottery screen along its whole chain: a draw button leads to a payment or a purchase
 * prompt, the results are stored in data::Lottery, an animation reveals them, and a results screen
 * lists them until it is confirmed. The animation and the results screen read that shared list.
 * Guide marks 5, 11 and 17 change which buttons show and whether a draw is free, so tests set
 * marks and balance before open(). open() also clears the analytics calls, so reports are counted
 * from that point. A last fixture reaches the same screen from the home scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DBSqlite.h"
#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/General.h"
#include "data/Lottery.h"
#include "data/Soldier.h"
#include "data/User.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "home/BuyYuanbao.h"
#include "home/HomeFixture.h"
#include "home/YuanbaoPop.h"
#include "sdk/MobClickCpp.h"
#include "shop/ChoujiangAnimation.h"
#include "shop/LotteryResultPop.h"
#include "shop/LotteryResults.h"
#include "shop/extractGeneral.h"
#include "support/ScreenTest.h"

namespace {

using engine::Node;
using engine::Vec2;
using Call = umeng::MobClickCpp::Call;

// Looks at direct children only and returns the first match or null. A pop-up that belongs to the
// results screen must therefore be looked for there, not on the lottery screen.
template <class T>
T* childOf(Node* parent) {
    for (Node* child : parent->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) {
            return found;
        }
    }
    return nullptr;
}

// Used where a second copy would matter, such as two prompts or two guide veils, which childOf()
// could not tell from one.
template <class T>
int countOf(Node* parent) {
    int n = 0;
    for (Node* child : parent->getChildren()) {
        n += dynamic_cast<T*>(child) != nullptr;
    }
    return n;
}

// A missing node gives "(none)", so it fails a comparison readably and cannot be mistaken for a
// text that is empty.
std::string textOf(Node* root, const std::string& name) {
    auto* text = seekChildByNameWithRetType<engine::Text>(root, name);
    return text ? text->getString() : "(none)";
}

std::string pictureOf(Node* root, const std::string& name) {
    auto* image = seekChildByNameWithRetType<engine::ImageView>(root, name);
    return image ? image->getTextureFile() : "(none)";
}

// The screen's own reports: purchases, yuanbao spent and the draw counts.
std::vector<Call> purchaseReports() {
    std::vector<Call> kept;
    for (const Call& call : umeng::MobClickCpp::calls()) {
        // The first argument is read only after the name has matched, so calls without arguments
        // are never indexed. Other reports sent through eventWithAttributesString are left out.
        if (call.name == "buy" || call.name == "event" ||
            (call.name == "eventWithAttributesString" && call.args.at(0) == "consume_yuanbao")) {
            kept.push_back(call);
        }
    }
    return kept;
}

class LotteryTest : public screen_test::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        marks(0, 0, 0);
    }
    // Mark 5 stands for the first guide, 11 for the second and 17 for the main guide. SetUp sets
    // all three to 0, so a test without guides need not mention them.
    static void marks(int first, int second, int mainGuide) {
        data::User* user = data::User::getInstance();
        user->setNewHandbyMark(5, first);
        user->setNewHandbyMark(11, second);
        user->setNewHandbyMark(17, mainGuide);
    }
    static void yuanbao(int n) { data::User::getInstance()->setYuanbaoNum(n); }
    static int yuanbao() { return data::User::getInstance()->getYuanbao(); }
    static int mark(int n) { return data::User::getInstance()->getNewHandbyMark(n); }
    void open() {
        screen = extractGeneral::create();
        // A failed ASSERT returns only from this helper; the calling test goes on.
        ASSERT_NE(screen, nullptr);
        scene()->addChild(screen);
        step(0.5f);
        // Drops whatever was reported while opening, so that purchaseReports() sees only what the
        // test does afterwards.
        umeng::MobClickCpp::clearCalls();
    }
    Node* find(const std::string& name) const { return seekChildByName(screen, name); }
    ChoujiangAnimation* animation() const { return childOf<ChoujiangAnimation>(screen); }
    LotteryResults* results() const { return childOf<LotteryResults>(screen); }
    // Through the animation to the results.
    void skipToResults() {
        ASSERT_NE(animation(), nullptr);
        // Skips the reveal instead of waiting for it, about a second per result.
        tap(seekChildByName(animation(), "skipbuttonjia"));
        stepFrames(1);
        ASSERT_NE(results(), nullptr);
    }
    void confirmResults() {
        tap(seekChildByName(results(), "gobackjia"));
        stepFrames(1);
    }
    // Lists the gids in stored order, so a comparison also checks the order of a scripted draw.
    static std::vector<int> resultGids() {
        std::vector<int> gids;
        for (const engine::Variant& r : data::Lottery::getInstance()->getLotteryResultsList()) {
            engine::VariantMap result = r.asVariantMap();
            gids.push_back(result["gid"].asInt());
        }
        return gids;
    }

    extractGeneral* screen = nullptr;
};

// One button pressed at one balance, whether the draw should be paid, and the reports it should
// then leave.
struct PriceCase {
    const char* button;
    int balance;
    bool paid;
    std::vector<Call> reports;
};

// GoogleTest finds this by argument lookup and uses it to print the parameter, where it would
// otherwise dump the raw bytes of the struct.
void PrintTo(const PriceCase& c, std::ostream* os) {
    *os << c.button << " at " << c.balance;
}

class LotteryPriceTest : public LotteryTest, public testing::WithParamInterface<PriceCase> {};

TEST_P(LotteryPriceTest, ABalanceShortOfThePriceOpensThePromptElseTheDrawIsPaidAndReported) {
    const PriceCase& c = GetParam();
    yuanbao(c.balance);
    open();
    events.listen(GET_LOTTERY_RESULTS, GET_SHICI_LOTTERY_RESULTS);
    tap(find(c.button));
    const bool ten = std::string(c.button) == "choushicijia";
    BuyYuanbao* prompt = childOf<BuyYuanbao>(screen);
    if (!c.paid) {
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->getLocalZOrder(), extractGeneral::PROMPT_DEPTH);
        // A refused draw must leave no trace: the balance stays, no results are asked for and
        // nothing is reported. The rest of the test presumes a paid draw, hence the return at the
        // end of this branch.
        EXPECT_EQ(yuanbao(), c.balance);
        EXPECT_TRUE(events.records().empty());
        EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"windows.wav", "tips.mp3"}));
        EXPECT_TRUE(purchaseReports().empty());
        return;
    }
    EXPECT_EQ(prompt, nullptr);
    // Paid cases start with exactly the price, so a correct charge leaves zero.
    EXPECT_EQ(yuanbao(), 0);
    EXPECT_EQ(events.names(),
              std::vector<std::string>{ten ? "GET_SHICI_LOTTERY_RESULTS" : "GET_LOTTERY_RESULTS"});
    EXPECT_EQ(data::Lottery::getInstance()->getLotteryResultsList().size(), ten ? 10u : 1u);
    EXPECT_EQ(effectsPlayed(),
              (std::vector<std::string>{"windows.wav", ten ? "noname.wav" : "windows.wav"}));
    auto* toast = childOf<engine::Label>(screen);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getString(), "抽取成功");
    EXPECT_EQ(purchaseReports(), c.reports);
    ASSERT_NE(animation(), nullptr);
    EXPECT_EQ(animation()->getLocalZOrder(), extractGeneral::ANIMATION_DEPTH);
}

// Each button is tried one yuanbao below its price and exactly at it: 29 and 30 for one draw, 269
// and 270 for ten. This pins the comparison, since a balance equal to the price must be enough.
INSTANTIATE_TEST_SUITE_P(
    Prices, LotteryPriceTest,
    testing::Values(PriceCase{"chouyicijia", 29, false, {}},
                    PriceCase{"chouyicijia",
                              30,
                              true,
                              {{"buy", {"LOTTERY_ONE", "1", "30"}},
                               {"eventWithAttributesString", {"consume_yuanbao", "", "30"}},
                               {"event", {"lottery_one", "null"}}}},
                    PriceCase{"choushicijia", 269, false, {}},
                    PriceCase{"choushicijia",
                              270,
                              true,
                              {{"buy", {"LOTTERY_TEN", "1", "270"}},
                               {"eventWithAttributesString", {"consume_yuanbao", "", "270"}},
                               {"event", {"lottery_ten", "null"}}}}));

TEST_F(LotteryTest, ADrawThatStoresNothingShowsAndReportsNothing) {
    yuanbao(30);
    open();
    // With updates of the user table refused, the payment cannot be stored. The draw must then
    // stop as a whole, without a toast, an animation or a report.
    refuseWrites("user", "UPDATE");
    tap(find("chouyicijia"));
    allowWrites();
    EXPECT_EQ(yuanbao(), 30);
    EXPECT_EQ(childOf<engine::Label>(screen), nullptr);
    EXPECT_EQ(animation(), nullptr);
    EXPECT_TRUE(purchaseReports().empty());
}

TEST_F(LotteryTest, OnlyTheLotterysSourceNumberOpensTheYuanbaoShop) {
    open();
    // The number sent with the event tells which source asked for the shop. The screen answers to
    // 6 and must ignore 7.
    custom::send(YUANBAO_GOUMAI_TIAOZHUAN, 7);
    EXPECT_EQ(childOf<YuanbaoPop>(screen), nullptr);
    custom::send(YUANBAO_GOUMAI_TIAOZHUAN, 6);
    ASSERT_NE(childOf<YuanbaoPop>(screen), nullptr);
    EXPECT_EQ(childOf<YuanbaoPop>(screen)->getLocalZOrder(), extractGeneral::SHOP_DEPTH);
}

TEST_F(LotteryTest, TheFirstGuidedDrawIsFreeOnceAndLeavesTheTenDrawPaid) {
    // With both guides pending the first one wins: the single draw shows its guide button, while
    // the ten draw's stays hidden.
    marks(1, 1, 1);
    yuanbao(0);
    open();
    EXPECT_FALSE(find("chouyici")->isVisible());
    EXPECT_TRUE(find("chouyici_0")->isVisible());
    EXPECT_FALSE(find("choushici_0")->isVisible());
    screenshot("LotteryFirstGuide");

    tap(find("choushicijia"));  // the guide lets only its button through
    // With a balance of 0, a tap that got through would have opened the prompt. Its absence shows
    // that the guide swallowed the tap.
    EXPECT_EQ(childOf<BuyYuanbao>(screen), nullptr);
    tap(find("chouyici_0"));
    // The guided draw is scripted, so its result is known without fixing the random numbers.
    EXPECT_EQ(resultGids(), std::vector<int>{7});
    EXPECT_TRUE(data::General::getInstance()->isHaveGeneralByGid(7));
    EXPECT_EQ(data::General::getInstance()->getSelectedGeneral(), 2);
    EXPECT_TRUE(purchaseReports().empty());
    // The draw itself leaves mark 5 set; it is cleared once the results screen is reached.
    EXPECT_EQ(mark(5), 1);
    skipToResults();
    EXPECT_EQ(mark(5), 0);
    confirmResults();
    // Confirming also empties the stored list, so the next draw starts without old results.
    EXPECT_TRUE(data::Lottery::getInstance()->getLotteryResultsList().empty());
    EXPECT_TRUE(find("chouyici")->isVisible());
    EXPECT_FALSE(find("chouyici_0")->isVisible());

    // The walk-back guide swallows the draw buttons; pressed anyway, both now take the paid path.
    tap(find("chouyicijia"));
    EXPECT_EQ(childOf<BuyYuanbao>(screen), nullptr);
    using T = engine::Widget::TouchEventType;
    // Calling the callback directly goes around the veil. At a balance of 0 the paid path shows
    // itself by a prompt, so each call adds one.
    screen->buySingleCallback(nullptr, T::ENDED);
    EXPECT_EQ(countOf<BuyYuanbao>(screen), 1);
    screen->buyTenCallback(nullptr, T::ENDED);
    EXPECT_EQ(countOf<BuyYuanbao>(screen), 2);
    // The ten draw took the paid path, so the second guide is still pending.
    EXPECT_EQ(mark(11), 1);
    EXPECT_EQ(resultGids(), std::vector<int>{});
}

TEST_F(LotteryTest, BackSendsTheGuideEventOfTheGuidePendingAtOpening) {
    struct Case {
        int first, second, mainGuide;
        std::vector<std::string> sent;
    };
    // When both guides are pending, only the first one's event is sent. With neither pending,
    // GOTO_MAIN goes out alone, even while the main guide is on.
    const Case cases[] = {
        {1, 0, 0, {"NEWHAND_BACK_LITTERY", "GOTO_MAIN"}},
        {1, 1, 0, {"NEWHAND_BACK_LITTERY", "GOTO_MAIN"}},
        {0, 1, 0, {"NEWHAND_BACK_SECOND_LOTTERY", "GOTO_MAIN"}},
        {0, 0, 1, {"GOTO_MAIN"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + std::to_string(c.second) +
                     std::to_string(c.mainGuide));
        marks(c.first, c.second, c.mainGuide);
        open();
        events.clear();
        events.listen(NEWHAND_BACK_LITTERY, NEWHAND_BACK_SECOND_LOTTERY, GOTO_MAIN);
        tap(find("gobackbuttonjia"));
        EXPECT_EQ(events.names(), c.sent);
        // Leaving without a draw also clears the first guide's mark.
        EXPECT_EQ(mark(5), 0);
        EXPECT_EQ(screen->getParent(), nullptr);
        events.stopListening();
        stepFrames(1);
    }
}

TEST_F(LotteryTest, TheSecondGuideDrawsTheScriptedTenOnce) {
    marks(0, 1, 1);
    yuanbao(0);
    open();
    EXPECT_TRUE(find("choushici_0")->isVisible());
    EXPECT_FALSE(find("choushici")->isVisible());
    tap(find("choushici_0"));
    EXPECT_EQ(resultGids(), (std::vector<int>{11, 3, 9, 7, 6, 5, 4, 1, 22, 31}));
    // Unlike mark 5 after the first guided draw, this mark is cleared by the draw itself, before
    // any results are shown.
    EXPECT_EQ(mark(11), 0);
    EXPECT_TRUE(purchaseReports().empty());
    skipToResults();
    confirmResults();
    using T = engine::Widget::TouchEventType;
    // The scripted ten is given once: the same button now takes the paid path, and a balance of 0
    // brings up the prompt.
    screen->buyTenCallback(nullptr, T::ENDED);
    EXPECT_EQ(countOf<BuyYuanbao>(screen), 1);
}

TEST_F(LotteryTest, TheWalkBackGuideShowsOnceAndLetsOnlyTheBackButtonThrough) {
    marks(1, 0, 1);
    yuanbao(300);
    open();
    tap(find("chouyici_0"));
    skipToResults();
    confirmResults();
    EXPECT_EQ(countOf<engine::ClippingNode>(screen), 1);
    screenshot("LotteryBackGuide");
    // Another results screen confirmed: still one veil.
    custom::send(LOTTERY_BACK_MAIN);
    EXPECT_EQ(countOf<engine::ClippingNode>(screen), 1);
    EXPECT_EQ(seekChildByName(screen, "finger_1"), nullptr);

    tap(find("choushicijia"));
    // 300 would cover the ten draw's 270, so an unchanged balance means that the veil stopped the
    // tap, not a lack of yuanbao.
    EXPECT_EQ(yuanbao(), 300);
    events.listen(NEWHAND_BACK_LITTERY, GOTO_MAIN);
    tap(find("gobackbuttonjia"));
    EXPECT_EQ(events.names(), (std::vector<std::string>{"NEWHAND_BACK_LITTERY", "GOTO_MAIN"}));
}

// The chain with the director stepped: the animation's life, its pictures, the skip.
TEST_F(LotteryTest, TheAnimationRevealsEachResultForASecondThenHandsOverOnce) {
    yuanbao(1000);
    open();
    events.listen(CHOUJIANG_ANIMATION_OVER);
    tap(find("chouyicijia"));
    // The first result appears at 0.5 s and stays for one second, so a single draw lasts 1.5 s. It
    // is still on show at 1.4 s and the animation is gone at 1.6 s.
    step(1.4f);
    ASSERT_NE(animation(), nullptr);
    EXPECT_NE(animation()->getChildByTag(0), nullptr);
    step(0.2f);
    EXPECT_EQ(animation(), nullptr);
    EXPECT_EQ(events.of(CHOUJIANG_ANIMATION_OVER).size(), 1u);
    ASSERT_NE(results(), nullptr);
    EXPECT_EQ(results()->getLocalZOrder(), extractGeneral::RESULTS_DEPTH);
    confirmResults();

    tap(find("choushicijia"));
    ChoujiangAnimation* ten = animation();
    ASSERT_NE(ten, nullptr);
    // Result i is on show from 0.5 + i seconds. Starting at 0.55 s and stepping one second at a
    // time, each check falls just after a change, when the previous picture must already be gone.
    // The tenth ends at 10.5 s, before the last step is over.
    step(0.55f);
    screenshot("LotteryAnimation");
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(ten->getChildByTag(i), nullptr);
        if (i > 0) {
            EXPECT_EQ(ten->getChildByTag(i - 1), nullptr);
        }
        step(1.0f);
    }
    EXPECT_EQ(animation(), nullptr);
    // The count covers both animations, one event for each, because the records were not cleared
    // in between.
    EXPECT_EQ(events.of(CHOUJIANG_ANIMATION_OVER).size(), 2u);
}

TEST_F(LotteryTest, ASkipAtAnyMomentHandsOverOnceAtOnce) {
    yuanbao(1000);
    open();
    // One skip comes before the first reveal at 0.5 s, the other a single frame before the
    // animation would end by itself at 1.5 s. In the second case the timed end must not send the
    // event again during the following second.
    for (float at : {0.2f, 1.5f - 1.0f / 60}) {
        SCOPED_TRACE(at);
        events.clear();
        events.listen(CHOUJIANG_ANIMATION_OVER);
        tap(find("chouyicijia"));
        step(at);
        ASSERT_NE(animation(), nullptr);
        tap(seekChildByName(animation(), "skipbuttonjia"));
        EXPECT_NE(results(), nullptr);
        step(1.0f);
        EXPECT_EQ(animation(), nullptr);
        EXPECT_EQ(events.of(CHOUJIANG_ANIMATION_OVER).size(), 1u);
        confirmResults();
        events.stopListening();
    }
}

TEST_F(LotteryTest, AResultBeyondTheStoredOnesRevealsNothingButCounts) {
    data::Lottery::getInstance()->updateLotteryResultsCallback(
        R"({"data":[{"gid":5,"num":1,"is_new":0}]})");
    // The animation is told to show two results while one is stored. The second slot stays empty
    // but still takes its second, so the end comes at 2.5 s, within the 2.6 s stepped here.
    scene()->addChild(ChoujiangAnimation::create(2));
    auto* shown = childOf<ChoujiangAnimation>(scene());
    events.listen(CHOUJIANG_ANIMATION_OVER);
    step(0.6f);
    EXPECT_NE(shown->getChildByTag(0), nullptr);
    step(1.0f);
    EXPECT_EQ(shown->getChildByTag(1), nullptr);
    step(1.0f);
    EXPECT_EQ(events.of(CHOUJIANG_ANIMATION_OVER).size(), 1u);
}

TEST_F(LotteryTest, TenResultsMakeTwoRowsOfFiveWithTheirSoldiersAndFragments) {
    yuanbao(270);
    open();
    tap(find("choushicijia"));
    skipToResults();
    Node* grid = seekChildByName(results(), "Image_7");
    ASSERT_EQ(grid->getChildByTag(9) != nullptr, true);
    const Vec2 first = grid->getChildByTag(0)->getPosition();
    const engine::Size card = grid->getChildByTag(0)->getContentSize();
    for (int i = 0; i < 10; ++i) {
        const Vec2 at = grid->getChildByTag(i)->getPosition();
        // Five cards to a row, 45 apart, with the second row a card's height and 90 lower. Card 7
        // is in column 2 of the second row, so its x is two card widths plus 90 from the first
        // card.
        EXPECT_FLOAT_EQ(at.x, first.x + (i % 5) * (card.width + 45)) << i;
        EXPECT_FLOAT_EQ(at.y, i < 5 ? first.y : first.y - card.height - 90) << i;
    }
    screenshot("LotteryResults");
    // A draw button under the results does nothing.
    yuanbao(270);
    tap(find("choushicijia"));
    // The balance would pay for another ten draw, so its staying at 270 shows that the tap did not
    // get through.
    EXPECT_EQ(yuanbao(), 270);
    tap(grid->getChildByTag(3));
    ASSERT_NE(childOf<LotteryResultPop>(results()), nullptr);
    step(0.5f);
    screenshot("LotteryResultPop");
}

TEST_F(LotteryTest, CardsShowTheirOwnDrawsSoldierAndFragmentCount) {
    data::General* generals = data::General::getInstance();
    // A first draw's soldier types, then a second draw's.
    generals->clearAllSoldierId();
    generals->UserGeneralPlus(2);
    // Clearing between the two draws leaves only the second general's soldier types in the list,
    // so the card must not show one from the earlier draw.
    generals->clearAllSoldierId();
    generals->UserGeneralPlus(3);
    const int soldier = generals->getAllSoldierId().at(0);
    // The three results are six fragments of general 4, marked by "gfid", and then two whole
    // generals, marked by "gid".
    data::Lottery::getInstance()->updateLotteryResultsCallback(
        R"({"data":[{"gfid":4,"num":6,"is_new":0},{"gid":3,"num":1,"is_new":1},{"gid":9,"num":1,"is_new":0}]})");
    auto* shown = LotteryResults::create();
    scene()->addChild(shown);
    Node* grid = seekChildByName(shown, "Image_7");
    Node* fragment = grid->getChildByTag(0);
    Node* general = grid->getChildByTag(1);
    Node* unlisted = grid->getChildByTag(2);
    EXPECT_EQ(textOf(fragment, "number"), "6");
    EXPECT_TRUE(seekChildByName(fragment, "number")->isVisible());
    EXPECT_FALSE(seekChildByName(fragment, "soldiericon")->isVisible());
    engine::VariantMap four = generals->getGeneralByGID(4);
    EXPECT_EQ(pictureOf(fragment, "Image"),
              four["generalcoefficient"].asVariantMap().at("choujiangkuang").asString());
    EXPECT_EQ(textOf(fragment, "generalname"), four["name"].asString());
    EXPECT_FALSE(seekChildByName(general, "number")->isVisible());
    EXPECT_TRUE(seekChildByName(general, "soldiericon")->isVisible());
    // The soldier list counts generals only. The fragment on card 0 takes no entry, so the general
    // on card 1 gets the first one.
    EXPECT_EQ(pictureOf(general, "soldiericon"),
              data::Soldier::getInstance()->getSoldierIcon(soldier));
    // The list holds no soldier for the second general.
    EXPECT_FALSE(seekChildByName(unlisted, "soldiericon")->isVisible());
    const int quality = generals->getGeneralQuality(3);
    for (int n = 1; n <= 5; ++n) {
        // Stars up to the quality are lit and the rest dark: quality 3 would light the first three
        // of five.
        EXPECT_EQ(pictureOf(general, "star" + std::to_string(n)),
                  quality < n ? "hei1.png" : "star1.png");
    }
}

TEST_F(LotteryTest, TheGuideHintCannotBeTappedAwayBeforeItShows) {
    struct Case {
        int first, second;
        float hintSeconds;
        const char* veil;
    };
    // The first guide's hint shows after 0.7 s and the second's after 3 s, each on a veil of its
    // own.
    for (const Case& c : {Case{1, 0, 0.7f, "listen_layer4"}, Case{0, 1, 3.0f, "listen_layer5"}}) {
        SCOPED_TRACE(c.veil);
        marks(c.first, c.second, 1);
        // Removes the results of the previous case before this case's result is loaded.
        data::Lottery::getInstance()->clearLotteryResultsList();
        data::Lottery::getInstance()->updateLotteryResultsCallback(
            R"({"data":[{"gid":5,"num":1,"is_new":0}]})");
        auto* shown = LotteryResults::create();
        scene()->addChild(shown);
        // Both marks are cleared as soon as the results screen exists, so the hint does not depend
        // on them afterwards.
        EXPECT_EQ(mark(5), 0);
        EXPECT_EQ(mark(11), 0);
        Node* veil = shown->getChildByName(c.veil);
        ASSERT_NE(veil, nullptr);
        // The first tap falls 0.1 s before the hint and must leave the veil. The second falls 0.1
        // s after it and removes it; for the first guide these are 0.6 s and 0.8 s.
        step(c.hintSeconds - 0.1f);
        tap(seekChildByName(shown, "Image_7"));
        EXPECT_TRUE(veil->isVisible());
        step(0.2f);
        tap(seekChildByName(shown, "Image_7"));
        EXPECT_FALSE(veil->isVisible());
        scene()->removeAllChildren();
    }
}

TEST_F(LotteryTest, ASkillTextPastTwelveBytesGetsTheTwoLineBox) {
    // The limit counts bytes, not characters. These Chinese characters take three bytes each in
    // UTF-8, so four make exactly 12 and keep the box at 35; one more letter makes 13 and the box
    // becomes 69 high.
    for (const std::string& text : {std::string("十二字节"), std::string("十二字节a")}) {
        SCOPED_TRACE(text.size());
        restartSingletons();
        const int skill = data::General::getInstance()->getGeneralByGID(5)["skillid"].asInt();
        db()->query("UPDATE `skill` SET `skilldes` = '" + text +
                    "' WHERE `sid` = " + std::to_string(skill));
        // Restarted after the update so that the data singletons do not keep the old skill text.
        restartSingletons();
        data::Lottery::getInstance()->updateLotteryResultsCallback(
            R"({"data":[{"gid":5,"num":1,"is_new":0}]})");
        auto* pop = LotteryResultPop::create(0);
        ASSERT_NE(pop, nullptr);
        auto* description = seekChildByNameWithRetType<engine::Text>(pop, "skilldes");
        EXPECT_EQ(description->getString(), text);
        EXPECT_EQ(description->getTextAreaSize().height, text.size() > 12 ? 69 : 35);
        EXPECT_FALSE(seekChildByName(pop, "isnew")->isVisible());
    }
    // Index 5 lies beyond the stored result: the pop-up is still created, with an empty name.
    auto* empty = LotteryResultPop::create(5);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(textOf(empty, "generalname"), "");
}

}  // namespace

namespace {

// Opens the lottery by its tab in the home scene, to check how the two work together.
class LotteryFromHomeTest : public home_test::HomeFixture {};

TEST_F(LotteryFromHomeTest, TheHomeTabOpensTheLotteryUnderTheCover) {
    useVisible(Visible::GAME);
    // Turns off the first guide, so that the screen opens in its normal state.
    data::User::getInstance()->setNewHandbyMark(5, 0);
    open();
    tap("button_2_jia");
    step(0.9f);
    // dynamic_cast passes null through, so a missing child and a child of another type both fail
    // at the next check.
    auto* lottery = dynamic_cast<extractGeneral*>(home->getChildByName("choujiang"));
    ASSERT_NE(lottery, nullptr);
    EXPECT_EQ(lottery->getLocalZOrder(), 1);
    // The loading cover is recognised by its z order of 1000, so it is gone when no child has that
    // depth.
    for (engine::Node* child : home->getChildren()) {
        EXPECT_NE(child->getLocalZOrder(), 1000) << "its LOAD_INTERFACE_OVER removed the cover";
    }
    screenshot("LotteryFromHome");
    events.listen(GOTO_MAIN);
    tap(seekChildByName(lottery, "gobackbuttonjia"));
    EXPECT_EQ(events.of(GOTO_MAIN).size(), 1u);
    // The back button both announces the return and takes the lottery out of the home scene.
    EXPECT_EQ(home->getChildByName("choujiang"), nullptr);
}

}  // namespace
