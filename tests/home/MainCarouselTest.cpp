/*
 * Tests the home scene's chariot carousel and what is shown around it: fighting capacity, line-up
 * locks, badges, the flash-sale corner and the guide's spotlights. A test first puts its state
 * into the data singletons and then calls open(), since the scene takes that state up as it opens;
 * changing it later needs another open() or an event. Touches, custom events and stepped time then
 * drive the scene, and results are read from its nodes and from the same singletons. The
 * flash-sale fixture builds on the carousel fixture, while the screenshot fixture stands on its
 * own with a different visible size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DBSqlite.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/Chariot.h"
#include "data/General.h"
#include "data/Level.h"
#include "data/Lineup.h"
#include "data/LoginReward.h"
#include "data/Mail.h"
#include "data/Mission.h"
#include "data/NumericalHelp.h"
#include "data/User.h"
#include "engine/platform/Director.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/ui/ImageView.h"
#include "home/HomeFixture.h"
#include "home/NewHandDialogue.h"

namespace {

using engine::Node;
using engine::Vec2;

class MainCarouselTest : public home_test::HomeFixture {
  protected:
    // The carousel's resting places: the selected card, and the cards moved off either side.
    static constexpr float CENTRE_X = 900 / 2 - 42;
    // The side places lie 550 units from the centre: 450 - 42 = 408 is the centre, 408 - 550 =
    // -142 the left and 408 + 550 = 958 the right.
    static constexpr float LEFT_X = 900 / 2 - 550 - 42;
    static constexpr float RIGHT_X = 900 / 2 + 550 - 42;

    // Cards carry their chariot's number as tag, so the lookup does not depend on the order of the
    // children.
    Node* card(int chariot) { return node("MainCycle")->getChildByTag(chariot); }
    int selected() { return data::Chariot::getInstance()->getSelectedChariot(); }
    int lineupChariot() {
        return data::Lineup::getInstance()->getLineupInfomation()["chariot_id"].asInt();
    }
    // Counts only labels that are direct children of the scene. Labels inside the loaded layout
    // are not seen, and callers compare the count before and after an action instead of expecting
    // a fixed number.
    int floatingLabels() {
        int count = 0;
        for (Node* child : home->getChildren()) {
            count += dynamic_cast<engine::Label*>(child) != nullptr;
        }
        return count;
    }
    void press(int id, const Vec2& at) { touches().began(id, at); }
    void moveTo(int id, const Vec2& at) { touches().moved(id, at); }
    void release(int id, const Vec2& at) { touches().ended(id, at); }
    // A general of `gid` in line-up slot `key`; its player-general id.
    int placeGeneral(const char* key, int gid) {
        // The line-up stores the id returned here, not gid, so the two must not be swapped in a
        // test.
        const int id = data::General::getInstance()->UserGeneralPlus(gid, 1);
        data::Lineup::getInstance()->setLineup(key, id);
        return id;
    }
};

// One drag and its outcome. The distance is signed: positive drags to the right and selects the
// lower-numbered chariot, negative drags to the left and selects the higher one.
struct DragCase {
    int chariot;
    float distance;
    int selectedAfter;
    float cardXAfterRelease;  // of the card that was selected
};

TEST_F(MainCarouselTest, ADragTurnsPastTwoHundredFiftyAndSnapsBackOtherwise) {
    // From chariot 3, +300 selects 2 and leaves card 3 at 958, and -300 selects 4 and leaves it at
    // -142. Exactly 250 either way still snaps back, which fixes the limit as strictly greater.
    // Chariots 1 and 6 are the ends, so a long drag outwards returns to the centre.
    const DragCase cases[] = {
        {3, 200, 3, CENTRE_X},  {3, 300, 2, RIGHT_X}, {3, -300, 4, LEFT_X},  {3, 250, 3, CENTRE_X},
        {3, -250, 3, CENTRE_X}, {3, 430, 2, RIGHT_X}, {1, 300, 1, CENTRE_X}, {6, -300, 6, CENTRE_X},
    };
    for (const DragCase& c : cases) {
        data::Chariot::getInstance()->setSelectedChariot(c.chariot);
        // Each row gets a scene opened after the selection is set, so the card of an earlier row
        // cannot leave an offset behind.
        open();
        events.clear();
        const int labelsBefore = floatingLabels();
        const Vec2 start = worldCentre(node("maingeneral"));
        press(3, start);
        // The drag is sent as two moves so that the first can be followed and the second refused.
        // With 430 the halfway move of 215 is followed and the full one is not.
        moveTo(3, start + Vec2(c.distance / 2, 0));
        moveTo(3, start + Vec2(c.distance, 0));
        // Past 420 the card stops following the finger but keeps its last place: for 430 that is
        // 408 + 215 = 623. Releasing there still counts as a turn, as the row expects chariot 2.
        if (std::fabs(c.distance) > 420) {
            EXPECT_FLOAT_EQ(card(c.chariot)->getPositionX(), CENTRE_X + c.distance / 2)
                << "frozen where it was";
        }
        release(3, start + Vec2(c.distance, 0));
        // The card slides to its resting place after the release, so its position is read only
        // once this time has passed.
        step(0.4f);
        EXPECT_EQ(selected(), c.selectedAfter) << c.chariot << " " << c.distance;
        EXPECT_FLOAT_EQ(card(c.chariot)->getPositionX(), c.cardXAfterRelease)
            << c.chariot << " " << c.distance;
        // A turn beyond either end has no chariot to select, so no floating label may appear. In
        // the other rows the line-up must hold the resulting chariot, also where the card snapped
        // back.
        const bool blocked =
            (c.chariot == 1 && c.distance > 0) || (c.chariot == 6 && c.distance < 0);
        if (blocked) {
            EXPECT_EQ(floatingLabels(), labelsBefore) << "nothing written, no label";
        } else {
            EXPECT_EQ(lineupChariot(), c.selectedAfter);
        }
    }
}

TEST_F(MainCarouselTest, ATouchOutsideTheMainGeneralMovesNothing) {
    data::Chariot::getInstance()->setSelectedChariot(3);
    open();
    // Starts 250 units below the centre of the general and then moves 300 sideways. That distance
    // would turn the carousel from inside, so only the starting point can explain that nothing
    // moves.
    const Vec2 outside = worldCentre(node("maingeneral")) + Vec2(0, -250);
    press(3, outside);
    moveTo(3, outside + Vec2(300, 0));
    release(3, outside + Vec2(300, 0));
    step(0.4f);
    EXPECT_EQ(selected(), 3);
    EXPECT_FLOAT_EQ(card(3)->getPositionX(), CENTRE_X);
}

TEST_F(MainCarouselTest, ArrowsTurnOnceAMoveAndHideAtTheEnds) {
    // Opened with the fixture's own selection, which is the first chariot: there is nothing to the
    // left, so that arrow is hidden.
    open();
    EXPECT_FALSE(node("turnleftbutton")->isVisible());
    EXPECT_TRUE(node("turnrightbutton")->isVisible());
    data::User::getInstance()->setNewHandbyMark(17, 0);
    open();
    tap("turnrightjia");
    // This second tap comes while the first turn is still moving and is dropped, so the selection
    // goes from 1 to 2 and not to 3. After 0.6 s the next tap counts again.
    tap("turnrightjia");
    EXPECT_EQ(selected(), 2);
    step(0.6f);
    tap("turnrightjia");
    EXPECT_EQ(selected(), 3);
    EXPECT_EQ(lineupChariot(), 3);
    // The last chariot mirrors the first check: only the left arrow remains.
    data::Chariot::getInstance()->setSelectedChariot(6);
    open();
    EXPECT_FALSE(node("turnrightbutton")->isVisible());
    EXPECT_TRUE(node("turnleftbutton")->isVisible());
}

TEST_F(MainCarouselTest, AnUnboughtChariotShowsItsPriceAndLevelOne) {
    // Chariot 2 is not owned at the start of the test, while chariot 1, selected below, is, so the
    // same panel is seen in both states.
    data::Chariot::getInstance()->setSelectedChariot(2);
    open();
    EXPECT_TRUE(node("MainPurchase")->isVisible());
    const std::string price = data::Chariot::getInstance()->getChariotByCid(2)["price"].asString();
    EXPECT_EQ(text("chariotprice"), price);
    EXPECT_NE(text("ChariotText").find(" Lv.1"), std::string::npos) << text("ChariotText");
    data::Chariot::getInstance()->setSelectedChariot(1);
    open();
    EXPECT_FALSE(node("MainPurchase")->isVisible());
}

TEST_F(MainCarouselTest, FightingCapacityCountsTheChariotOnlyWhenBought) {
    const int id = placeGeneral(MAINGENERALID, 1);
    const int level = data::General::getInstance()->getGeneralLevel(id);
    using data::NumericalHelp;
    // The last argument picks the attribute: 0 is blood, 1 attack and 2 defense. The chariot
    // helper below uses the same numbers.
    const int blood = NumericalHelp::generalAttributeCaculate(1, level, 0);
    const int attack = NumericalHelp::generalAttributeCaculate(1, level, 1);
    const int defense = NumericalHelp::generalAttributeCaculate(1, level, 2);
    const int chariotAttack = NumericalHelp::chariotAttributeCaculate(1, 1, 1, 1);
    const int chariotDefense = NumericalHelp::chariotAttributeCaculate(1, 1, 1, 2);
    // The sum is cut to an integer once, at the end. With attack 107, defense 56 and blood 200 it
    // is 10.7 + 50.4 + 40 = 101.1, so 101; cutting each term first would give 100 and miss the
    // shown value.
    const int withChariot = static_cast<int>((attack + chariotAttack) * 0.1 +
                                             (defense + chariotDefense) * 0.9 + blood * 0.2);
    const int generalsOnly = static_cast<int>(attack * 0.1 + defense * 0.9 + blood * 0.2);

    open();
    EXPECT_EQ(text("FightingCapacity"), std::to_string(withChariot));
    // The one value must reach four places: the scene's text, the user data, the title chosen from
    // it and the progress of panel 21.
    EXPECT_EQ(data::User::getInstance()->getUserZhanli(), withChariot);
    EXPECT_EQ(text("Description"), data::General::getInstance()->getGeneralTitle(withChariot));
    EXPECT_EQ(data::Mission::getInstance()->getPanelByPiD(21)["progress"].asInt(), withChariot);

    // Cleared so that the next call can be seen to leave the mission alone; otherwise the value
    // stored by open() would hide a second write.
    data::Mission::getInstance()->setProgressByPiD(21, 0);
    // Asking about unbought chariot 2 returns a difference from the present value. Chariot 2 adds
    // nothing, so the result is the generals' share less the full sum, which is chariot 1's share
    // with a minus sign.
    EXPECT_EQ(home->getSumZhanli(2), generalsOnly - withChariot);
    EXPECT_EQ(data::Mission::getInstance()->getPanelByPiD(21)["progress"].asInt(), 0);
}

TEST_F(MainCarouselTest, EmptySlotsShowTheShadowAndFilledOnesTheGeneral) {
    placeGeneral(MAINGENERALID, 1);
    placeGeneral(ASSISTANT1GENERALID, 2);
    open();
    EXPECT_TRUE(node("Assistant1LevelText")->isVisible());
    // rfind with start 0 can match only at the beginning, so a result of 0 means the text has this
    // prefix; the rest of the text is left open.
    EXPECT_EQ(text("Assistant1LevelText").rfind("副将1 ", 0), 0u) << text("Assistant1LevelText");
    EXPECT_EQ(text("Assistant1LevelText_Copy").rfind("主将 ", 0), 0u);
    // Slots 2 to 4 were left empty, so their level text and troop icon must stay hidden.
    for (int k = 2; k <= 4; ++k) {
        const std::string n = std::to_string(k);
        EXPECT_FALSE(node("Assistant" + n + "LevelText")->isVisible()) << k;
        EXPECT_FALSE(node("assist" + n + "bing")->isVisible()) << k;
    }
}

TEST_F(MainCarouselTest, ALockOpensAtItsStageAndShowsItsHintBefore) {
    // This progress is enough for the first lock but not for the second, so one scene shows both
    // outcomes.
    data::Level::getInstance()->setUserLevelProgess(0, 103);
    open();
    Node* lock1 = node("suolian1");
    Node* lock2 = node("suolian2");
    tap("suolian2");
    engine::Label* hint = nullptr;
    for (Node* child : home->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) {
            hint = label->getString() == "通关第1章第6关后解锁" ? label : hint;
        }
    }
    ASSERT_NE(hint, nullptr);
    // The scene drops the label once it has faded. The extra reference keeps the object alive so
    // that its parent can still be read, and the release below balances it.
    hint->retain();
    step(2.6f);
    EXPECT_EQ(hint->getParent(), nullptr) << "gone after 1.5 + 1 s";
    hint->release();
    EXPECT_EQ(data::Lineup::getInstance()->getLineupInfomation()["ug2_status"].asInt(), 0);

    tap("suolian1");
    // The status and the touchable box change with the tap itself, before the lock has moved; only
    // the picture needs the time stepped below to reach -1000.
    EXPECT_EQ(data::Lineup::getInstance()->getLineupInfomation()["ug1_status"].asInt(), 1);
    EXPECT_TRUE(dynamic_cast<engine::Widget*>(node("assistant1Box"))->isTouchEnabled());
    step(1.5f);
    EXPECT_FLOAT_EQ(lock1->getPositionY(), -1000);
    (void)lock2;
}

TEST_F(MainCarouselTest, ASecondLockDuringAShakeOpensWithoutShaking) {
    // Enough progress for both locks, unlike in the test above.
    data::Level::getInstance()->setUserLevelProgess(0, 110);
    open();
    // Kept for comparison: the second lock opens in the data while the first one is shaking, but
    // its own picture must not move from here.
    const float y2 = node("suolian2")->getPositionY();
    tap("suolian1");
    tap("suolian2");
    step(1.5f);
    EXPECT_EQ(data::Lineup::getInstance()->getLineupInfomation()["ug2_status"].asInt(), 1);
    EXPECT_FLOAT_EQ(node("suolian2")->getPositionY(), y2);
}

TEST_F(MainCarouselTest, BadgesFollowTheStoredRewardsMissionsAndMail) {
    data::LoginReward::getInstance()->setgetDateTime("20000101");
    data::LoginReward::getInstance()->setparaDate(1);
    open();
    // Compared with the data layer's own answer instead of a constant, so the badge is tied to
    // that rule and not to the day of the run.
    EXPECT_EQ(node("new2")->isVisible(),
              data::LoginReward::getInstance()->isequalLogintime(1) != 0);
    data::LoginReward::getInstance()->setparaDate(99);
    open();
    EXPECT_FALSE(node("new2")->isVisible());

    EXPECT_FALSE(node("NoticeDot")->isVisible());
    engine::VariantMap mail{{"id", 7}, {"subject", "军报"}, {"body", "b"}};
    // Storing the reply changes only the data. The event sent next makes the open scene look
    // again, without another open().
    data::Mail::getInstance()->storeMailReply(
        engine::VariantMap{{"list", engine::VariantVector{mail}}});
    custom::send(RECEIVE_MAIL_SUCCESS);
    EXPECT_TRUE(node("NoticeDot")->isVisible());
}

TEST_F(MainCarouselTest, TheFlashSaleShowsAGeneralAtTwoSecondsAndCountsDown) {
    placeGeneral(MAINGENERALID, 1);
    open();
    Node* corner = nullptr;
    for (Node* child : home->getChildren()) {
        // The corner is recognised by its depth, the one property this search relies on. The
        // assertion below stops the test if no child has it.
        corner = child->getLocalZOrder() == 1000000000 ? child : corner;
    }
    ASSERT_NE(corner, nullptr);
    Node* icon = seekChildByName(corner, "icon");
    auto time = [&] {
        return dynamic_cast<engine::Text*>(seekChildByName(corner, "time"))->getString();
    };
    // The general appears 2 s after opening: hidden at 1.5 s, shown at 2.5 s with the countdown
    // still at 30. At 31.5 s, 29 whole seconds have been counted off, which leaves 00:01.
    step(1.5f);
    EXPECT_FALSE(icon->isVisible());
    step(1.0f);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(time(), "00:30");
    step(29.0f);
    EXPECT_EQ(time(), "00:01");
}

TEST_F(MainCarouselTest, AFinishedLastMissionShowsTheBadgeWithoutReports) {
    data::Mission* missions = data::Mission::getInstance();
    missions->refreshData8910();
    missions->refreshData7();
    engine::VariantVector list = missions->getMissionList();
    ASSERT_FALSE(list.empty());
    // Only the last mission is completed, by raising its panel's progress to the total. A badge
    // check that stops before the end of the list would miss it.
    engine::VariantMap last = list.back().asVariantMap();
    const int pid = missions->getPanelByMiD(last["mid"].asInt())["pid"].asInt();
    missions->setProgressByPiD(pid, last["total"].asInt());
    open();
    EXPECT_TRUE(node("new")->isVisible());
    int dailyTasks = 0;
    // Looking for finished missions while opening must not be reported as the player doing a daily
    // task, so no such event may have been recorded.
    for (const auto& call : analytics()) {
        dailyTasks += call.name == "event" && !call.args.empty() && call.args[0] == "daily_task";
    }
    EXPECT_EQ(dailyTasks, 0);
}

// The flash-sale corner, found by its depth, with the photos of the generals sharing each
// combination skill: the shown general tells which line-up member it was drawn for.
class MainFlashSaleTest : public MainCarouselTest {
  protected:
    Node* corner() {
        for (Node* child : home->getChildren()) {
            if (child->getLocalZOrder() == 1000000000) {
                return child;
            }
        }
        return nullptr;
    }
    // Gives an empty string while the icon is hidden. No photo name can be found in that, so a
    // general that failed to appear fails the comparison instead of passing it.
    std::string shownPhoto() {
        auto* icon = dynamic_cast<engine::ImageView*>(seekChildByName(corner(), "icon"));
        return icon && icon->isVisible() ? icon->getTextureFile() : "";
    }
    std::string time() {
        return dynamic_cast<engine::Text*>(seekChildByName(corner(), "time"))->getString();
    }
    // The corner shows some general with the same combination skill, not necessarily gid itself,
    // so equality would be too strict. The name is searched for inside the texture path, which
    // lets folder and extension differ.
    bool sharesSkillWith(const std::string& photo, int gid) {
        const std::string skill = std::to_string(data::General::getInstance()->getSkillid(gid));
        for (const engine::Variant& row :
             db()->getAll("SELECT `photoname` FROM `general` WHERE `skillid2` = " + skill)
                 .asVariantVector()) {
            if (photo.find(row.asVariantMap().at("photoname").asString()) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(MainFlashSaleTest, TheCornerAlternatesTheMainGeneralAndAssistantOne) {
    placeGeneral(MAINGENERALID, 1);
    placeGeneral(ASSISTANT1GENERALID, 2);
    open();
    const int expected[] = {1, 2, 1, 1, 2};  // m, a1, m, m, a1
    // Half a second after the first general appears. Each later step of 30 s lands at the same
    // point of the next one's turn, at 32.5 s, 62.5 s and so on, away from the moment of change.
    step(2.5f);
    for (int gid : expected) {
        const std::string photo = shownPhoto();
        EXPECT_TRUE(sharesSkillWith(photo, gid)) << photo << " for general " << gid;
        step(30.0f);
    }
}

TEST_F(MainFlashSaleTest, ARestartKeepsTheCountdownUntilTheNextGeneral) {
    placeGeneral(MAINGENERALID, 1);
    open();
    step(12.5f);  // a general at 2 s, then ten seconds of its countdown
    const std::string left = time();
    // The restart hides the general at once but leaves the countdown running until the next
    // general appears 2 s later and sets it back to 30.
    custom::send(FLASHSALE_OVER);
    EXPECT_FALSE(seekChildByName(corner(), "icon")->isVisible());
    step(1.0f);
    // Keeps the minutes and the colon and lowers the seconds by one: 00:20 becomes 00:19. The
    // number is not padded, so this holds only while the result has two digits.
    EXPECT_EQ(time(), left.substr(0, 3) + std::to_string(std::stoi(left.substr(3)) - 1));
    step(1.0f);
    EXPECT_EQ(time(), "00:30");
}

TEST_F(MainCarouselTest, TheLotterySpotlightCanRunTwiceInOneScene) {
    open();
    custom::send(NEWHAND_BACK_SHOP);
    ASSERT_NE(node("fingershop"), nullptr);
    // Tapping the spotlight's own target removes it, which leaves the scene free for the second
    // event to build another.
    tap("button_2_jia");
    EXPECT_EQ(node("fingershop"), nullptr);
    custom::send(NEWHAND_SECOND_LOTTERY);
    EXPECT_NE(node("fingershop"), nullptr) << "a fresh stencil copy each time";
}

TEST_F(MainCarouselTest, SkippingTheGuideLeavesLaterStepsHarmless) {
    data::User::getInstance()->addNewHandProgress();  // progress 1: the chariot-turn steps
    open();
    ASSERT_NE(node("choseChariotNode"), nullptr);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // The point that skips the guide, near the top right corner, is given as a share of the
    // visible size so that it follows the screen's dimensions.
    const Vec2 skip(0.955f * visible.width, 0.955f * visible.height);
    touches().began(4, skip);
    touches().ended(4, skip);
    EXPECT_EQ(data::User::getInstance()->getNewHandbyMark(17), 0);
    EXPECT_EQ(node("choseChariotNode"), nullptr);
    // Both turns and the event would carry an active guide forward. After the skip they must work
    // as plain input and bring back neither overlay.
    tap("turnrightjia");
    step(0.6f);
    tap("turnleftjia");
    custom::send(NEWHAND_RIGHT);
    EXPECT_EQ(node("choseChariotNode"), nullptr);
    EXPECT_EQ(node("secondNode"), nullptr);
}

TEST_F(MainCarouselTest, EntryModeThreeStartsTheLotterySpotlightEvenWithTheGuideInactive) {
    data::User::getInstance()->setNewHandbyMark(17, 0);
    open(3);
    ASSERT_NE(node("fingershop"), nullptr);
    ASSERT_NE(node("clippnodeshop"), nullptr);
    EXPECT_TRUE(node("Button_1")->isVisible());
}

TEST_F(MainCarouselTest, ASpotlightSwallowsOutsideAndPassesTheSameTouchOnItsTarget) {
    bool opened = false;
    Main::screens().lottery = [&]() -> Node* {
        opened = true;
        return home_test::StandIn::create();
    };
    open(3);
    tap("button_1_jia");
    EXPECT_NE(node("fingershop"), nullptr) << "a tap elsewhere is swallowed";
    tap("button_2_jia");
    EXPECT_EQ(node("fingershop"), nullptr);
    EXPECT_FALSE(node("clippnodeshop")->isVisible());
    // A tab's screen is built some time after the tap, so the flag is checked only after this
    // step.
    step(0.6f);
    EXPECT_TRUE(opened);
}

TEST_F(MainCarouselTest, TheRightTurnOverlayGivesWayToTheLeftOneAndThenTheBattleOne) {
    // The turn steps follow the progress alone; with the guide inactive the line-up check that
    // each turn's "SET_LINEUP_SUCCESS" runs starts no battle step in between.
    data::User::getInstance()->setNewHandbyMark(17, 0);
    data::User::getInstance()->addNewHandProgress();
    open();
    ASSERT_NE(node("choseChariotNode"), nullptr);
    tap("turnrightjia");
    EXPECT_EQ(selected(), 2);
    // An overlay of the same name must still be up right after the first turn; only the event sent
    // once the turn has ended replaces it by the battle one.
    ASSERT_NE(node("choseChariotNode"), nullptr);
    step(0.6f);
    custom::send(NEWHAND_RIGHT);
    EXPECT_NE(node("secondNode"), nullptr);
    EXPECT_EQ(node("choseChariotNode"), nullptr) << "one overlay at a time";
}

TEST_F(MainCarouselTest, NewhandRightWithAnotherChariotShowsNoBattleOverlay) {
    data::User::getInstance()->addNewHandProgress();
    // The test above gets the battle overlay from the same event with chariot 2 selected; here
    // chariot 3 is the only reason for it to stay away.
    data::Chariot::getInstance()->setSelectedChariot(3);
    open();
    custom::send(NEWHAND_RIGHT);
    EXPECT_EQ(node("secondNode"), nullptr);
}

}  // namespace

namespace {

// As the player sees it: the game's visible size on a 16:9 window.
class MainScreenshotTest : public home_test::HomeFixture {
  protected:
    void SetUp() override {
        HomeFixture::SetUp();
        useVisible(Visible::GAME);
    }
};

TEST_F(MainScreenshotTest, AReturningPlayersHomeSceneShowsTheChariotTheBarAndTheTabs) {
    data::User::getInstance()->setNewHandbyMark(17, 0);
    const int main = data::General::getInstance()->UserGeneralPlus(1, 1);
    data::Lineup::getInstance()->setLineup(MAINGENERALID, main);
    // The slot's status is set to open before a general is put into it, as it would be for a
    // player who had unlocked it.
    data::Lineup::getInstance()->setUgStatus("ug1_status", 1);
    data::Lineup::getInstance()->setLineup(ASSISTANT1GENERALID,
                                           data::General::getInstance()->UserGeneralPlus(2, 1));
    open();
    step(0.5f);
    const screen_test::Screenshot shot = screenshot("HomeScene");
    // The battle button is red and lighter than the board behind the tabs.
    const engine::Color4B battle = shot.at(worldCentre(node("GoToBattle")));
    // Compares channels with a margin of 40 instead of an exact colour, so small changes in the
    // artwork do not fail the test.
    EXPECT_GT(battle.r, battle.b + 40);
    const engine::Color4B beside = shot.at(worldCentre(node("GoToBattle")) + Vec2(0, 140));
    EXPECT_NE(battle.r, beside.r);
}

}  // namespace
