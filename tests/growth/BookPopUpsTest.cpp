/*
 * Checks the pop-ups of the generals' catalogue: the detail with its compose button and drop
 * stages, the fragment sale, and the animation after a compose. Tests first set fragments, gold or
 * level progress, then open a pop-up, touch it by node name, and compare its texts and child nodes
 * with the data singletons, sounds, events and analytics. Pop-ups are told apart by type and by
 * local depth among their parent's children. The fixtures keep raw pointers to the latest pop-up,
 * and opening another replaces them. Fragments go in before the catalogue opens wherever a test
 * uses an icon, since the grid has one icon per fragment row.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "battle/Battle.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "data/Level.h"
#include "data/User.h"
#include "engine/platform/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "growth/BookFixture.h"
#include "growth/GeneralbookAnimation.h"
#include "growth/SalePop.h"
#include "home/BuyCoin.h"
#include "home/CoinPop.h"
#include "home/GotoBattle.h"
#include "home/YuanbaoPop.h"

namespace {

using engine::Node;
using engine::Vec2;
using growth_test::GID_NO_DROPS;
using growth_test::GID_Q1;
using growth_test::GID_Q2;

// The detail pop-up of general `gid` over the catalogue, as its icon opens it.
class BookPopUpsTest : public growth_test::BookFixture {
  protected:
    // Creates the detail directly instead of tapping an icon, so it also works for a general
    // without fragments. The catalogue is opened on the first call and reused after that, which
    // lets a test remove one detail and open the next over the same book.
    GeneralBookPop* openPop(int gid, bool free = false) {
        if (!book) {
            openBook();
        }
        pop = GeneralBookPop::create(gid, free);
        book->addChild(pop);
        step(0.5f);
        return pop;
    }
    // The floating text over the pop-up; empty when none shows.
    std::string floating() const {
        // child() gives the last label, and the depth check keeps an ordinary label of the pop-up
        // from being taken for the message.
        auto* label = child<engine::Label>(pop);
        return label && label->getLocalZOrder() == 100 ? label->getString() : "";
    }
    // Looks at direct children, in child order; tapLine and the tests use the position in this
    // list as the line number.
    std::vector<Node*> dropLines() const {
        std::vector<Node*> lines;
        for (Node* node : pop->getChildren()) {
            if (node->getName() == "fallinglevel") {
                lines.push_back(node);
            }
        }
        return lines;
    }
    static void setGold(int gold) { data::User::getInstance()->setGold(gold); }
    // A tap on the text of drop line k: the lower half of its box, which the next line's box
    // does not cover.
    void tapLine(size_t k) {
        // at() throws for a line that does not exist, so a missing line fails the test instead of
        // reading past the end.
        Node* line = dropLines().at(k);
        const Vec2 at = worldCentre(line) - Vec2(0, line->getContentSize().height / 4);
        touches().began(3, at);
        touches().ended(3, at);
    }

    // The detail that floating(), dropLines() and tapLine() read; a test that opens one by its
    // icon must set this first.
    GeneralBookPop* pop = nullptr;
};

TEST_F(BookPopUpsTest, ThePopUpShowsTheGeneralAndItsDropStages) {
    holdFragments(GID_Q2, 7);
    openPop(GID_Q2);
    engine::VariantMap general = data::General::getInstance()->getGeneralByGID(GID_Q2);
    EXPECT_EQ(textIn(pop, "generalname"), general["name"].asString());
    EXPECT_EQ(textIn(pop, "skillname"), general["skill"].asVariantMap().at("skillname").asString());
    EXPECT_EQ(textIn(pop, "hadfragment"), "7");
    EXPECT_EQ(textIn(pop, "requiredfragment"), "20");
    EXPECT_EQ(textIn(pop, "composecoin"), "3000");
    const std::vector<Node*> lines = dropLines();
    ASSERT_EQ(lines.size(), 2u);
    // The stage number holds chapter and stage: 101 is chapter 1, stage 1, and 201 is chapter 2,
    // stage 1.
    EXPECT_EQ(textIn(lines[0], "fallinglevel"), "第1章 第1关");
    EXPECT_EQ(textIn(lines[1], "fallinglevel"), "第2章 第1关");
    EXPECT_EQ(lines[1]->getTag(), 1);
    EXPECT_FLOAT_EQ(lines[1]->getPositionX(), lines[0]->getPositionX());
    // The second line sits higher by half a box, so the two boxes overlap; tapLine depends on this
    // spacing.
    EXPECT_FLOAT_EQ(lines[1]->getPositionY() - lines[0]->getPositionY(),
                    lines[0]->getContentSize().height / 2);
    EXPECT_GT(worldCentre(lines[0]).x, worldCentre(seekChildByName(pop, "droptitle")).x)
        << "beside their title";
    screenshot("GeneralBookPop");

    pop->removeFromParent();
    // Replaces pop, so dropLines() below reads the new detail and not the removed one.
    openPop(GID_NO_DROPS);
    EXPECT_TRUE(dropLines().empty());
}

// One press of the compose button: what the player has before it, and what must follow. An empty
// floating text means that no message may show.
struct ComposeCase {
    const char* name;
    int have;
    int gold;
    // Drops the price to 0, but the player must still own the full 3,000 gold.
    bool free;
    bool composed;
    const char* floating;
    bool goldPrompt;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure
// instead of its raw bytes.
void PrintTo(const ComposeCase& c, std::ostream* os) {
    *os << c.name;
}

class BookComposeTest : public BookPopUpsTest, public ::testing::WithParamInterface<ComposeCase> {};

// General 1 takes 20 fragments and 3,000 gold.
TEST_P(BookComposeTest, AComposeNeedsTheFragmentsAndThePriceAndPaysOnce) {
    const ComposeCase& c = GetParam();
    holdFragments(GID_Q2, c.have);
    setGold(c.gold);
    openPop(GID_Q2, c.free);
    // Read before the tap, so the check compares growth and does not depend on how many generals
    // the player starts with.
    const int owned = data::General::getInstance()->getGeneralNumbyGid(GID_Q2);
    tap(seekChildByName(pop, "hechengjia"));
    // The sound belongs to the press, so it is expected for refused composes as well.
    EXPECT_EQ(effectsPlayed().back(), "noname.wav");
    const int paid = c.free ? 0 : 3000;
    EXPECT_EQ(data::General::getInstance()->getGeneralNumbyGid(GID_Q2),
              owned + (c.composed ? 1 : 0));
    EXPECT_EQ(held(GID_Q2), c.composed ? c.have - 20 : c.have);
    EXPECT_EQ(data::User::getInstance()->getGold(), c.composed ? c.gold - paid : c.gold);
    // A free compose is still reported, with the value "0"; a refused one reports nothing.
    EXPECT_EQ(counted("consume_gold"), c.composed ? std::vector<std::string>{std::to_string(paid)}
                                                  : std::vector<std::string>{});
    auto* animation = child<GeneralbookAnimation>(pop);
    EXPECT_EQ(animation != nullptr, c.composed);
    if (animation) {
        EXPECT_EQ(animation->getLocalZOrder(), 100);
    }
    // With 20 fragments the compose leaves "0", and the icon must then show its mask; with 25 it
    // leaves "5" and no mask. The fragments were added before the catalogue opened and are the
    // only ones this test adds, so icon 0 is this general.
    const std::string left = std::to_string(c.composed ? c.have - 20 : c.have);
    EXPECT_EQ(textIn(pop, "hadfragment"), left);
    EXPECT_EQ(textIn(icon(0), "hadfragment"), left) << "the catalogue follows";
    EXPECT_EQ(shown(icon(0), "zhezhao"), left == "0");
    EXPECT_EQ(floating(), c.floating);
    auto* prompt = child<BuyCoin>(pop);
    EXPECT_EQ(prompt != nullptr, c.goldPrompt);
    if (prompt) {
        EXPECT_EQ(prompt->getLocalZOrder(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BookComposeTest,
    ::testing::Values(ComposeCase{"exactlyEnough", 20, 3000, false, true, "", false},
                      ComposeCase{"oneFragmentShort", 19, 3000, false, false, "碎片不足.", false},
                      ComposeCase{"oneGoldShort", 20, 2999, false, false, "", true},
                      ComposeCase{"freeStillNeedsThePrice", 20, 2999, true, false, "", true},
                      ComposeCase{"freeCostsNothing", 25, 3000, true, true, "", false}),
    [](const ::testing::TestParamInfo<ComposeCase>& info) { return std::string(info.param.name); });

// Starts with 25 fragments and 2,500 gold at 10 and 1,000 a compose: two succeed and leave 5 and
// 500. The third is short of both, and the fragment message shows that fragments are tested before
// gold.
TEST_F(BookPopUpsTest, EachComposeIsTestedAndPaid) {
    holdFragments(GID_Q1, 25);
    setGold(2500);
    openPop(GID_Q1);
    tap(seekChildByName(pop, "hechengjia"));
    // The animation above takes no touch.
    tap(seekChildByName(pop, "hechengjia"));
    EXPECT_EQ(held(GID_Q1), 5);
    EXPECT_EQ(data::User::getInstance()->getGold(), 500);
    EXPECT_EQ(childrenOf<GeneralbookAnimation>(pop), 2);
    tap(seekChildByName(pop, "hechengjia"));
    EXPECT_EQ(floating(), "碎片不足.");
    EXPECT_EQ(held(GID_Q1), 5);
    EXPECT_EQ(data::User::getInstance()->getGold(), 500);
    EXPECT_EQ(counted("consume_gold"), (std::vector<std::string>{"1000", "1000"}));
}

// A stage opens when its number is at most the progress: 101 with 150 and 201 with 201 open, while
// 201 with 150 and 101 with 0 do not.
struct DropCase {
    const char* name;
    int progress;
    int line;  // of general 1: 0 stage 101, 1 stage 201
    bool opens;
};

void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.name;
}

class BookDropTest : public BookPopUpsTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(BookDropTest, ADropStageOpensOncePassed) {
    const DropCase& c = GetParam();
    data::Level::getInstance()->setUserLevelProgess(0, c.progress);
    openPop(GID_Q2);
    tapLine(static_cast<size_t>(c.line));
    EXPECT_EQ(effectsPlayed().back(), "noname.wav");
    auto* battle = child<GotoBattle>(pop);
    EXPECT_EQ(battle != nullptr, c.opens);
    if (battle) {
        EXPECT_EQ(battle->getLocalZOrder(), 2);
    }
    // A locked stage answers with a message in place of the battle pop-up, so exactly one of the
    // two is expected.
    EXPECT_EQ(floating(), c.opens ? "" : "关卡未解锁，请去出征界面解锁此关.");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BookDropTest,
    ::testing::Values(DropCase{"below", 150, 0, true}, DropCase{"equal", 201, 1, true},
                      DropCase{"above", 150, 1, false}, DropCase{"nothingPassed", 0, 0, false}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

TEST_F(BookPopUpsTest, ADropStageStartsTheBattleFromTheCatalogue) {
    // One fragment is enough to give the general an icon; here the detail is opened by a real tap
    // on it.
    holdFragments(GID_Q2, 1);
    data::Level::getInstance()->setUserLevelProgess(0, 105);
    openBook();
    pop = openIcon(0);
    ASSERT_NE(pop, nullptr);
    tapLine(0);
    auto* start = child<GotoBattle>(pop);
    ASSERT_NE(start, nullptr);
    step(0.5f);
    // Listening starts just before the tap, so that the list holds what the start button sends and
    // nothing from the opening.
    events.listen(GOTO_BATTLE);
    tap(seekChildByName(start, "Button_1"));
    stepFrames(2);
    EXPECT_EQ(events.names(), std::vector<std::string>{"GOTO_BATTLE"});
    EXPECT_EQ(analyticsFirstArgs("startLevel"), std::vector<std::string>{"0-101"});
    EXPECT_NE(runningLayer<Battle>(), nullptr);
}

TEST_F(BookPopUpsTest, TheDetailAnswersItsOwnNumberAndClosesOnItsBackground) {
    openPop(GID_Q1);
    // The detail answers purchase events that carry 4. The numbers 13 and 2 come first, while no
    // shop is open, so a wrong answer cannot hide behind a right one.
    custom::send(JINBI_GOUMAI_TIAOZHUAN, 13);
    custom::send(YUANBAO_BUZU, 2);
    EXPECT_EQ(child<CoinPop>(pop), nullptr);
    EXPECT_EQ(child<YuanbaoPop>(pop), nullptr);
    custom::send(JINBI_GOUMAI_TIAOZHUAN, 4);
    custom::send(YUANBAO_BUZU, 4);
    ASSERT_NE(child<CoinPop>(pop), nullptr);
    EXPECT_EQ(child<CoinPop>(pop)->getLocalZOrder(), 100);
    ASSERT_NE(child<YuanbaoPop>(pop), nullptr);
    EXPECT_EQ(child<YuanbaoPop>(pop)->getLocalZOrder(), 100);
    // Checked after both sends of the gold event, so neither 13 nor 4 may have put a gold shop
    // straight on the catalogue.
    EXPECT_EQ(child<CoinPop>(book), nullptr) << "the catalogue leaves 4 to its pop-up";
    // Both shops lie at depth 100 over the detail; they go first so that the next touch is meant
    // for the detail itself.
    child<CoinPop>(pop)->removeFromParent();
    child<YuanbaoPop>(pop)->removeFromParent();

    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // A point 20 units from the left edge at half height, beside the board and on the background.
    touches().began(1, Vec2(20, visible.height / 2));
    touches().ended(1, Vec2(20, visible.height / 2));
    EXPECT_EQ(effectsPlayed().back(), "noname.wav");
    step(0.5f);
    EXPECT_EQ(child<GeneralBookPop>(book), nullptr);
}

TEST_F(BookPopUpsTest, TappingTheBoardKeepsThePopUp) {
    openPop(GID_Q1);
    tap(seekChildByName(pop, "Image_di"));
    step(0.5f);
    EXPECT_EQ(child<GeneralBookPop>(book), pop);
}

// The fragment sale pop-up of general 2 (50 gold a fragment).
class SalePopTest : public growth_test::BookFixture {
  protected:
    // The sale hangs directly on the scene, without catalogue or detail. The number owned is an
    // argument, so a test can set the upper limit without adding fragments.
    SalePop* openSale(int owned) {
        sale = SalePop::create(GID_Q1, owned);
        scene()->addChild(sale);
        step(0.5f);
        return sale;
    }
    std::string count() const { return textIn(sale, "fragmentNumber"); }
    // A press on a step button held for `seconds`, then lifted or slid off.
    void press(const char* button, float seconds, bool slideOff = false) {
        const Vec2 at = worldCentre(seekChildByName(sale, button));
        touches().began(9, at);
        step(seconds);
        if (slideOff) {
            // A cancelled touch ends the repeat without the step that a release adds.
            touches().cancelled(9, at);
        } else {
            touches().ended(9, at);
        }
    }

    SalePop* sale = nullptr;
};

TEST_F(SalePopTest, StepsRepeatWhileHeldWithinNoneAndWhatIsHeld) {
    struct Press {
        const char* button;
        float seconds;
        bool slideOff;
        int count;
    };
    // The counts run on from one press to the next: 0 + 1 = 1, then 1 + 2 repeats + 1 release = 4,
    // then 4 + 2 repeats = 6 for the cancelled press, then 6 - 1 = 5. Reordering the entries
    // changes the expected numbers.
    const Press presses[] = {
        {"addjia", 0, false, 1},          // a quick tap
        {"addjia", 1.1f, false, 4},       // through five ticks: two repeats and the release
        {"addjia", 1.1f, true, 6},        // slid off: the repeats so far, no step
        {"abstractjia", 0, false, 5},     //
        {"addjia", 4.0f, false, 10},      // never past the 10 held
        {"abstractjia", 4.0f, false, 0},  // never below none
        {"abstractjia", 0, false, 0},
    };
    openSale(10);
    for (const Press& p : presses) {
        press(p.button, p.seconds, p.slideOff);
        EXPECT_EQ(count(), std::to_string(p.count)) << p.button << " " << p.seconds;
        EXPECT_EQ(textIn(sale, "goldnumber"), std::to_string(p.count * 50));
        if (p.slideOff) {
            step(1.0f);
            EXPECT_EQ(count(), std::to_string(p.count)) << "the repeat stopped";
        }
    }
    // Seven presses but six sounds: the cancelled one is silent, while the last press plays even
    // though the count stays at 0.
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>(6, "noname.wav"));

    sale->removeFromParent();
    openSale(0);
    press("addjia", 0);
    EXPECT_EQ(count(), "0");
}

TEST_F(SalePopTest, TheConfirmSellsTheChosenCountAndCloses) {
    // The rounds share one player. The first holds 7 and sells 3; the second adds 7 to the 4 left
    // and sells none of the 11. Gold and fragments are read again in each round for that reason.
    for (int chosen : {3, 0}) {
        holdFragments(GID_Q1, 7);
        const int gold = data::User::getInstance()->getGold();
        const int before = held(GID_Q1);
        openSale(before);
        for (int i = 0; i < chosen; ++i) {
            tap(seekChildByName(sale, "addjia"));
        }
        events.listen(AFTER_SALE_FRAGMENT);
        tap(seekChildByName(sale, "quedingjia"));
        EXPECT_EQ(child<SalePop>(scene()), nullptr) << "removed at once";
        EXPECT_EQ(data::User::getInstance()->getGold(), gold + chosen * 50);
        EXPECT_EQ(held(GID_Q1), before - chosen);
        ASSERT_EQ(events.of(AFTER_SALE_FRAGMENT).size(), 1u) << chosen;
        // The event carries the number still held, not the number sold.
        EXPECT_EQ(events.of(AFTER_SALE_FRAGMENT).at(0).value.asVariantMap().at("num").asInt(),
                  before - chosen);
        // Leaves the recorder empty, so that the next round can expect exactly one event again.
        events.stopListening();
        events.clear();
    }
    // The sale of nothing is reported too.
    EXPECT_EQ(counted("get_gold"), (std::vector<std::string>{"150", "0"}));
}

TEST_F(SalePopTest, TheDetailsSellButtonOpensItWithTheFragmentsHeld) {
    holdFragments(GID_Q1, 6);
    openBook();
    GeneralBookPop* pop = openIcon(0);
    tap(seekChildByName(pop, "maichujia"));
    EXPECT_EQ(effectsPlayed().back(), "tips.mp3");
    sale = child<SalePop>(pop);
    ASSERT_NE(sale, nullptr);
    step(0.5f);
    // Three seconds of repeats must stop at 6, which shows that the detail handed its fragment
    // count to the sale.
    press("addjia", 3.0f);
    EXPECT_EQ(count(), "6");
    screenshot("SalePop");
}

class ComposeAnimationTest : public growth_test::BookFixture {
  protected:
    void SetUp() override {
        // The base set-up comes first, because the animation is added to the scene it prepares. No
        // time is stepped here, so each test starts the animation's clock at 0.
        BookFixture::SetUp();
        animation = GeneralbookAnimation::create(GID_Q2);
        scene()->addChild(animation);
    }
    GeneralbookAnimation* animation = nullptr;
};

TEST_F(ComposeAnimationTest, ThePortraitGrowsOverTheSmallCircleWithABurst) {
    EXPECT_EQ(textIn(animation, "generalname"),
              data::General::getInstance()->getGeneralByGID(GID_Q2)["name"].asString());
    // The portrait is still missing at 0.2 s and stands at its full scale of 1.5 by 0.8 s.
    step(0.2f);
    EXPECT_EQ(animation->getChildByName("portrait"), nullptr);
    step(0.6f);
    Node* portrait = animation->getChildByName("portrait");
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(portrait->getLocalZOrder(), 3);
    EXPECT_FLOAT_EQ(portrait->getScale(), 1.5f);
    Node* circle = seekChildByName(animation, "smallcircle");
    EXPECT_EQ(worldPosition(portrait), worldPosition(circle) + Vec2(0, 15));
    auto* burst = child<engine::ParticleSystem>(animation);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getLocalZOrder(), 4);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    EXPECT_EQ(burst->getPosition(), Vec2(visible.width / 2, visible.height / 2));
    screenshot("GeneralbookAnimation");
    // Brings the clock to 0.2 + 0.6 + 1.2 = 2 s, one full turn; the rotation counts up to 360 and
    // does not wrap to 0.
    step(1.2f);
    EXPECT_NEAR(circle->getRotation(), 360.0f, 1.0f) << "a turn every 2 s";
    tap(seekChildByName(animation, "queding"));
    EXPECT_EQ(animation->getParent(), nullptr);
    EXPECT_TRUE(effectsPlayed().empty());
}

TEST_F(ComposeAnimationTest, ConfirmingEarlyLeavesNoPortrait) {
    // Confirms before the portrait exists, then runs on to 0.6 s. An empty scene shows that the
    // animation went and that nothing was added to the scene after it.
    step(0.1f);
    tap(seekChildByName(animation, "queding"));
    step(0.5f);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

}  // namespace
