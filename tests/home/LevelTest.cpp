/*
 * Plays the stage selection by touch and checks what opens, where the strip scrolls, what starts a
 * battle and how the guide overlay points the way. Stage numbers are the chapter times 100 plus
 * the card, so 203 is card 3 of chapter 2. Cases store progress and the last battle first and then
 * call open(), since a new Level takes its state from that data. Time is stepped by hand, because
 * buttons act a moment after the touch and scenes are replaced between frames. Once the battle or
 * home scene has taken over, the level pointer must not be used until the next open().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/Battle.h"
#include "core/DBSqlite.h"
#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/Level.h"
#include "data/User.h"
#include "engine/platform/Director.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "home/BuyTili.h"
#include "home/Level.h"
#include "home/Main.h"
#include "home/NewHandDialogue.h"
#include "home/Tips.h"
#include "home/YuanbaoPop.h"
#include "support/ScreenTest.h"

using engine::Node;
using engine::Vec2;

namespace {

engine::Director* director() {
    return engine::Director::getInstance();
}

// The stage selection as the running scene's layer, for a player who finished the first-run
// guide with full stamina; each case sets its own progress and last battle first.
class LevelTest : public screen_test::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // With -1 there is no guide overlay, so touches reach the cards.
        setGuideProgress(-1);
        data::User::getInstance()->setFoldNum(120);
    }

    void setGuideProgress(int progress) {
        // Without a WHERE clause this sets each row of the table. It has to run before open(),
        // which decides on the overlay.
        db()->query("UPDATE `newhand` SET `progress` = " + std::to_string(progress));
    }
    // Stored progress (0 = nothing won) of both difficulties.
    static void setProgress(int normal, int hard) {
        data::Level* levels = data::Level::getInstance();
        // Difficulty 0 is normal and 1 is hard, here and in the helpers below.
        levels->setUserLevelProgess(0, normal);
        levels->setUserLevelProgess(1, hard);
    }
    // The last battle started, and its result.
    static void setLast(int difficulty, int stage, int result = 0) {
        data::Level* levels = data::Level::getInstance();
        // The last call decides which difficulty opens, while each difficulty keeps its own last
        // stage. After setLast(1, 108) and setLast(0, 305) the screen opens on normal and hard
        // still remembers 108.
        levels->setLastLevelDiff(difficulty);
        levels->setUserPreviusInfomation(difficulty, stage);
        levels->setUserPreviusResult(difficulty, result);
    }

    // A new stage selection in a new running scene (the last may have been replaced by the
    // battle or the home scene), after its first frame.
    Level* open() {
        engine::Scene* running = engine::Scene::create();
        director()->replaceScene(running);
        // Lets the replacement happen first, so that the selection is added to a scene that is
        // already running.
        step(FRAME);
        level = Level::create();
        running->addChild(level);
        step(FRAME);
        return level;
    }
    Node* node(const std::string& name) const { return seekChildByName(level, name); }
    Node* card(int difficulty, int n) const {
        // The search starts at the strip of the difficulty, because both strips name their cards
        // Panel_1 and so on.
        return seekChildByName(node(difficulty == 0 ? "normal" : "hard"),
                               "Panel_" + std::to_string(n));
    }
    Node* zone(int difficulty, int n) const {
        return seekChildByName(card(difficulty, n), "touch");
    }
    static bool touchable(Node* node) {
        auto* widget = dynamic_cast<engine::Widget*>(node);
        // A missing node or one that is not a widget counts as not touchable, so a wrong name
        // shows up as a closed card or chapter.
        return widget && widget->isTouchEnabled();
    }
    // Card numbers of the chapter shown that a player can start.
    std::vector<int> openCards(int difficulty) const {
        std::vector<int> open;
        for (int n = 1; n <= Level::CARDS; ++n) {
            const bool touch = touchable(zone(difficulty, n));
            // Besides collecting the numbers, this checks that the card agrees with itself: its
            // drops button opens with its touch zone, and a closed card is greyed.
            EXPECT_EQ(touch, touchable(seekChildByName(card(difficulty, n), "Button_1")));
            EXPECT_EQ(card(difficulty, n)->getColor(),
                      touch ? engine::Color3B(255, 255, 255) : engine::Color3B(80, 80, 80));
            if (touch) {
                open.push_back(n);
            }
        }
        return open;
    }
    std::vector<int> openChapters() const {
        std::vector<int> open;
        for (int c = 1; c <= Level::CHAPTERS; ++c) {
            const std::string name = std::to_string(c);
            const bool unlocked = touchable(node("Button_" + name + "_on"));
            // The lock picture must show exactly when the chapter's button cannot be touched.
            EXPECT_EQ(unlocked, !node("suo_" + name)->isVisible()) << "chapter " << c;
            if (unlocked) {
                open.push_back(c);
            }
        }
        return open;
    }
    float scrollPercent(int difficulty) const {
        auto* view = dynamic_cast<engine::ScrollView*>(node(difficulty == 0 ? "normal" : "hard"));
        // The inner container moves left from 0 to minus this range. With widths of 1500 and 1000
        // the range is 500, and a position of -100 gives 20 percent.
        const float range = view->getInnerContainerSize().width - view->getContentSize().width;
        return -view->getInnerContainerPosition().x / range * 100;
    }
    template <class T>
    std::vector<Node*> childrenOf() const {
        std::vector<Node*> found;
        // Looks at direct children only, which is where the selection puts its pop-ups and
        // overlays.
        for (Node* child : level->getChildren()) {
            if (dynamic_cast<T*>(child)) {
                found.push_back(child);
            }
        }
        return found;
    }
    // One entry for each reported start, written as difficulty, dash and stage, such as 0-101. The
    // list grows over the rounds of a case.
    std::vector<std::string> levelStarts() const { return analyticsFirstArgs("startLevel"); }

    // Set to nullptr by cases that go on after the selection has been replaced.
    Level* level = nullptr;
};

TEST_F(LevelTest, ProgressOpensChaptersAndCards) {
    struct Case {
        int normal, hard;  // stored progress
        int difficulty;
        std::vector<int> chapters;
        std::vector<int> chapter1Cards;
        std::vector<int> chapter2Cards;
    };
    // Progress is the last stage won, and the one after it is open as well: 105 opens cards 1 to
    // 6, and 204 opens chapter 2 up to card 5. After 510 there is no next stage, so nothing more
    // opens.
    const Case cases[] = {
        {0, 0, 0, {1}, {1}, {}},
        {105, 0, 0, {1}, {1, 2, 3, 4, 5, 6}, {}},
        // The tenth stage won: the next chapter and its first stage open.
        {110, 0, 0, {1, 2}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1}},
        {204, 0, 0, {1, 2}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5}},
        {510,
         0,
         0,
         {1, 2, 3, 4, 5},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        // Hard counts its own progress only.
        {305, 0, 1, {1}, {1}, {}},
        {0, 103, 1, {1}, {1, 2, 3, 4}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("normal " + std::to_string(c.normal) + ", hard " + std::to_string(c.hard) +
                     ", difficulty " + std::to_string(c.difficulty));
        setProgress(c.normal, c.hard);
        // Stage 101 makes the screen open on chapter 1, whatever the progress is.
        setLast(c.difficulty, 101);
        open();
        ASSERT_EQ(level->getDifficulty(), c.difficulty);
        EXPECT_EQ(level->getChapter(), 1);
        EXPECT_EQ(openChapters(), c.chapters);
        EXPECT_EQ(openCards(c.difficulty), c.chapter1Cards);
        // With one chapter open there is no second one to switch to, and the list for chapter 2 is
        // empty in those rows.
        if (c.chapters.size() > 1) {
            tap(node("Button_2_on"));
            step(FRAME);
            EXPECT_EQ(level->getChapter(), 2);
            EXPECT_EQ(openCards(c.difficulty), c.chapter2Cards);
        }
    }
}

TEST_F(LevelTest, CardsShowTheirStagesNameAndTheChapterShownIsMarked) {
    setProgress(110, 0);
    // The last stage picks the chapter shown: 203 opens chapter 2.
    setLast(0, 203);
    open();
    EXPECT_EQ(level->getChapter(), 2);
    for (int c = 1; c <= Level::CHAPTERS; ++c) {
        const std::string name = std::to_string(c);
        EXPECT_EQ(node("Button_" + name + "_off")->isVisible(), c == 2) << c;
        // Locked chapters show this button as well. What sets them apart is that it cannot be
        // touched and that a lock is shown.
        EXPECT_EQ(node("Button_" + name + "_on")->isVisible(), c != 2) << c;
    }
    auto* name = dynamic_cast<engine::Text*>(seekChildByName(card(0, 3), "Text_5_Copy_Copy"));
    ASSERT_NE(name, nullptr);
    // Cards are reused for each chapter, so card 3 must carry the name of stage 203 and not of
    // 103.
    EXPECT_EQ(name->getString(), data::Level::getInstance()->getLevelByID(203)["name"].asString());
    EXPECT_FALSE(node("Button_5_Copy_0")->isVisible());
    EXPECT_FALSE(node("suo")->isVisible());
}

TEST_F(LevelTest, TheStripScrollsToTheLastStage) {
    struct Case {
        int lastStage;
        int chapter;
        float percent;
    };
    // Card n scrolls to n times 10 percent, except that card 1 stays at the start and cards 9 and
    // 10 go to the end: 305 gives 50 and 109 gives 100. For 610 the chapter falls back to 1, but
    // card 10 still sets the scroll.
    const Case cases[] = {
        {101, 1, 0},
        {102, 1, 20},
        {108, 1, 80},
        {109, 1, 100},
        {110, 1, 100},
        {305, 3, 50},
        // Nothing played yet, or a stored stage outside the chapters: chapter 1.
        {0, 1, 0},
        {610, 1, 100},
    };
    // Everything is won in both difficulties, so progress cannot limit which chapter is shown.
    setProgress(510, 510);
    for (const Case& c : cases) {
        SCOPED_TRACE("last stage " + std::to_string(c.lastStage));
        setLast(0, c.lastStage);
        open();
        EXPECT_EQ(level->getChapter(), c.chapter);
        EXPECT_NEAR(scrollPercent(0), c.percent, 0.01f);
    }
}

TEST_F(LevelTest, SwitchingDifficultyShowsTheOtherStripFromChapterOne) {
    setProgress(310, 205);
    setLast(1, 108);
    // Comes second so that normal is the difficulty shown at opening.
    setLast(0, 305);
    open();
    ASSERT_EQ(level->getDifficulty(), 0);
    EXPECT_EQ(level->getChapter(), 3);
    EXPECT_TRUE(node("normal")->isVisible());
    EXPECT_FALSE(node("hard")->isVisible());

    // The button is named after the difficulty on show, so touching Button_normal leads to hard.
    tap(node("Button_normal"));
    step(0.05f);
    EXPECT_EQ(level->getDifficulty(), 0);  // acts 0.1 s after the touch began
    step(0.1f);
    EXPECT_EQ(level->getDifficulty(), 1);
    EXPECT_EQ(level->getChapter(), 1);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"windows.wav"});
    EXPECT_FALSE(node("normal")->isVisible());
    EXPECT_TRUE(node("hard")->isVisible());
    EXPECT_TRUE(node("Label_hard")->isVisible());
    EXPECT_FALSE(node("Label_normal")->isVisible());
    EXPECT_TRUE(node("Button_1_off")->isVisible());
    // Hard's own progress of 205 opens two chapters; normal's 310 would open four.
    EXPECT_EQ(openChapters(), (std::vector<int>{1, 2}));
    EXPECT_NEAR(scrollPercent(1), 80, 0.01f);  // hard's own last stage

    tap(node("Button_hard"));
    step(0.2f);
    EXPECT_EQ(level->getDifficulty(), 0);
    // Switching back does not return to chapter 3, although normal's last stage is 305.
    EXPECT_EQ(level->getChapter(), 1);
    EXPECT_TRUE(node("normal")->isVisible());
}

TEST_F(LevelTest, AStartNeedsTheStaminaOfItsDifficultyAndTakesNone) {
    struct Case {
        int difficulty;
        int stamina;
        const char* started;  // "" opens the stamina pop-up instead
    };
    // Each difficulty is tried one short of its cost and exactly at it: 6 for normal and 8 for
    // hard.
    const Case cases[] = {{0, 5, ""}, {0, 6, "0-101"}, {1, 7, ""}, {1, 8, "1-101"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.difficulty) + " with " + std::to_string(c.stamina));
        setProgress(0, 0);
        setLast(c.difficulty, 101);
        data::User::getInstance()->setFoldNum(c.stamina);
        data::User::getInstance()->setRecoveryFoldTime();  // nothing recovered meanwhile
        open();
        events.clear();
        events.listen(GOTO_BATTLE);
        // Starts from earlier rounds are still in the list, so a refused start is shown by an
        // unchanged count.
        const size_t startsBefore = levelStarts().size();

        tap(zone(c.difficulty, 1));
        step(FRAME);  // 0.01 s later
        if (std::string(c.started).empty()) {
            const std::vector<Node*> pops = childrenOf<BuyTili>();
            // Checked before the element is used, since an empty list has no first pop-up.
            ASSERT_EQ(pops.size(), 1u);
            EXPECT_EQ(pops[0]->getLocalZOrder(), Level::POP_DEPTH);
            EXPECT_TRUE(events.of(GOTO_BATTLE).empty());
            EXPECT_EQ(levelStarts().size(), startsBefore);
        } else {
            // The battle has replaced the stage selection.
            EXPECT_NE(runningLayer<Battle>(), nullptr);
            // The old scene took the selection with it, and the next round's open() makes a new
            // one.
            level = nullptr;
            EXPECT_EQ(events.of(GOTO_BATTLE).size(), 1u);
            EXPECT_EQ(levelStarts().back(), c.started);
            EXPECT_EQ(data::Level::getInstance()->getLastLevel(c.difficulty), 101);
        }
        // Holds for both outcomes: the start itself leaves the stamina as it was, at 5, 6, 7 or 8.
        EXPECT_EQ(data::User::getInstance()->getFold(), c.stamina);
        EXPECT_EQ(effectsPlayed().back(), "windows.wav");
        events.stopListening();
    }
}

TEST_F(LevelTest, ADoubleTapStartsOnceAndTheBattleReplacesTheScene) {
    setProgress(0, 0);
    setLast(0, 101);
    open();
    // Two touches ending in one frame.
    tap(zone(0, 1));
    // No frame is stepped between the two taps, so the second arrives while the selection is still
    // there and has to be ignored.
    tap(zone(0, 1));
    step(0.1f);
    EXPECT_EQ(levelStarts(), std::vector<std::string>{"0-101"});
    step(FRAME);
    EXPECT_NE(runningLayer<Battle>(), nullptr);
}

TEST_F(LevelTest, BackGoesHomeAndTheSceneTakesItsListenersAlong) {
    setProgress(0, 0);
    setLast(0, 101);
    open();
    tap(node("backjia"));
    step(0.05f);
    // After 0.05 s the home scene must not be there yet, but the button has already returned to
    // its normal size.
    EXPECT_EQ(runningLayer<Main>(), nullptr);
    EXPECT_EQ(node("back")->getScale(), 1.0f);
    step(0.1f);
    ASSERT_NE(runningLayer<Main>(), nullptr);
    level = nullptr;  // gone
    EXPECT_EQ(effectsPlayed().back(), "noname.wav");

    // Its "GOTO_BATTLE" listener went with it.
    Main* home = runningLayer<Main>();
    // A listener left behind by the selection would start a battle here. The same home layer after
    // a frame shows that nothing answered.
    custom::send(GOTO_BATTLE);
    step(FRAME);
    EXPECT_EQ(runningLayer<Main>(), home);
}

TEST_F(LevelTest, DropsOpenTheTipsAndShortYuanbaoTheYuanbaoShop) {
    setProgress(0, 0);
    setLast(0, 101);
    open();
    // This button lies on the card but opens the list of drops instead of starting the stage.
    tap(seekChildByName(card(0, 1), "Button_1"));
    step(FRAME);
    Node* tips = level->getChildByName("tips");
    ASSERT_NE(dynamic_cast<Tips*>(tips), nullptr);
    EXPECT_EQ(tips->getLocalZOrder(), Level::POP_DEPTH);
    EXPECT_EQ(effectsPlayed().back(), "tips.mp3");

    // Sent by hand in place of a failed stamina purchase. The shop is expected at once, without a
    // step in between.
    custom::send(BUY_FOLD_FAILED);
    const std::vector<Node*> shops = childrenOf<YuanbaoPop>();
    ASSERT_EQ(shops.size(), 1u);
    EXPECT_EQ(shops[0]->getLocalZOrder(), Level::YUANBAO_POP_DEPTH);
}

TEST_F(LevelTest, GuideStepByProgress) {
    struct Case {
        int progress;
        int normal;  // stored progress
        int lastStage, lastResult;
        int guidedCard;  // 0: the overlay without a card; -1: no overlay
    };
    // The guided stage is the one after a win and the same one after a loss. With 104 won it is
    // 105, and with 105 lost it is 105 again, so both rows expect card 5.
    const Case cases[] = {
        {1, 0, 0, 0, 1},
        {-1, 0, 0, 0, -1},
        {3, 104, 104, 1, 5},
        {3, 104, 105, 0, 5},
        // Stage 110 won: no card 11, only the hint.
        {2, 110, 110, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("progress " + std::to_string(c.progress) + ", last " +
                     std::to_string(c.lastStage));
        setGuideProgress(c.progress);
        setProgress(c.normal, 0);
        setLast(0, c.lastStage, c.lastResult);
        open();
        const std::vector<Node*> overlays = childrenOf<NewHandDialogue>();
        // Here the finished guide must add no overlay at all, so there is nothing further to look
        // at.
        if (c.guidedCard < 0) {
            EXPECT_TRUE(overlays.empty());
            continue;
        }
        ASSERT_EQ(overlays.size(), 1u);
        EXPECT_EQ(overlays[0]->getLocalZOrder(), Level::POP_DEPTH);
        // With no child of that name the cast gives nullptr, which is what the row without a card
        // expects.
        auto* mask = dynamic_cast<engine::ClippingNode*>(overlays[0]->getChildByName("mask"));
        Node* finger = overlays[0]->getChildByName("finger");
        if (c.guidedCard == 0) {
            EXPECT_EQ(mask, nullptr);
            EXPECT_EQ(finger, nullptr);
            EXPECT_NE(overlays[0]->getChildByName("hint"), nullptr);
            continue;
        }
        ASSERT_NE(mask, nullptr);
        ASSERT_NE(finger, nullptr);
        // The overlay marks two places on one card: the hole lies over the drops button, and the
        // finger points at the battle button.
        Node* drops = seekChildByName(card(0, c.guidedCard), "Button_1");
        Node* battle = seekChildByName(card(0, c.guidedCard), "Button_5_Copy");
        const Vec2 hole = mask->getStencil()->getPosition();
        EXPECT_NEAR(hole.x, worldCentre(drops).x, 0.5f);
        EXPECT_NEAR(hole.y, worldCentre(drops).y, 0.5f);
        // The finger is set off from the button's centre, so the same constant has to be added
        // before comparing.
        const Vec2 pointed = worldCentre(battle) + NewHandDialogue::FINGER_OFFSET;
        EXPECT_NEAR(finger->getPosition().x, pointed.x, 0.5f);
        EXPECT_NEAR(finger->getPosition().y, pointed.y, 0.5f);
    }
}

TEST_F(LevelTest, TheFirstGuidedTapStartsStageOneAndAdvancesTheGuideOnce) {
    setGuideProgress(1);
    setProgress(0, 0);
    setLast(0, 0);
    open();
    // Outside the battle button: swallowed.
    tap(seekChildByName(card(0, 2), "Button_5_Copy"));
    step(0.1f);
    EXPECT_TRUE(levelStarts().empty());
    EXPECT_EQ(data::User::getInstance()->getNewHandProgress(), 1);

    Node* battle = seekChildByName(card(0, 1), "Button_5_Copy");
    tap(battle);
    // Both taps fall into one frame. One start is reported and the progress goes from 1 to 2, not
    // on to 3.
    tap(battle);
    step(0.1f);
    EXPECT_EQ(levelStarts(), std::vector<std::string>{"0-101"});
    EXPECT_EQ(data::User::getInstance()->getNewHandProgress(), 2);
}

TEST_F(LevelTest, WithoutAGuidedCardTouchesPassToTheCards) {
    setGuideProgress(2);
    // With stage 110 won no card is guided, so the overlay has just its hint and no mask to catch
    // the touch.
    setProgress(110, 0);
    setLast(0, 110, 1);
    open();
    tap(zone(0, 9));  // the strip shows the chapter's end
    step(0.1f);
    EXPECT_EQ(levelStarts(), std::vector<std::string>{"0-109"});
    // A start without a guided card does not move the guide on.
    EXPECT_EQ(data::User::getInstance()->getNewHandProgress(), 2);
}

TEST_F(LevelTest, BattlePressFeedbackFollowsTheSecondBattleMark) {
    for (int mark : {0, 1}) {
        SCOPED_TRACE("mark " + std::to_string(mark));
        // Set before open(), so that the new selection starts out with this mark.
        data::User::getInstance()->setNewHandbyMark(data::User::secondbattle, mark);
        setProgress(0, 0);
        setLast(0, 101);
        open();
        Node* battle = seekChildByName(card(0, 1), "Button_5_Copy");
        touches().began(1, worldCentre(zone(0, 1)));
        step(FRAME);
        // The touch is on the card's zone, but the battle button shows the press, and only with
        // the mark at 1. With 0 it keeps its size.
        EXPECT_FLOAT_EQ(battle->getScale(), mark ? 1.1f : 1.0f);
        // Cancelling instead of lifting the finger keeps a battle from starting, so the selection
        // is still there for the last check.
        touches().cancelled(1, worldCentre(zone(0, 1)));
        step(FRAME);
        EXPECT_FLOAT_EQ(battle->getScale(), 1.0f);
    }
}

TEST_F(LevelTest, Screenshot) {
    setProgress(204, 0);
    setLast(0, 203, 1);
    open();
    screenshot("Level");
    tap(seekChildByName(card(0, 3), "Button_1"));
    step(0.5f);
    screenshot("LevelTips");

    // The second half needs a player at the very start, so the guide, the progress and the last
    // stage are all set back before a new selection opens.
    setGuideProgress(1);
    setProgress(0, 0);
    setLast(0, 0);
    open();
    const screen_test::Screenshot guided = screenshot("LevelGuide");
    // The hole shows the battle button as it is; beside the card the mask darkens.
    const Vec2 battle = worldCentre(seekChildByName(card(0, 1), "Button_5_Copy"));
    // The same button on card 3 serves as the sample under the mask, so like parts of two cards
    // are compared.
    const Vec2 beside = worldCentre(seekChildByName(card(0, 3), "Button_5_Copy"));
    EXPECT_GT(guided.at(battle).r, guided.at(beside).r + 40);
}
}  // namespace
