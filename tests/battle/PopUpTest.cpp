/*
 * Opens the battle's PopUp in its win, defeat and pause forms and checks what it shows, what it
 * credits and where its buttons lead. A case usually wins a stage with a chosen reward, shows the
 * pop-up, taps a button, and then reads the recorded events and the scene that runs next. The
 * fixture's own scene is retained throughout, because a tap may replace it and the next round of a
 * loop has to bring it back. Events are recorded from just before the tap, and scene changes are
 * seen after a further frame.
 */
#include "battle/PopUp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/Battle.h"
#include "core/DBSqlite.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "core/Random.h"
#include "data/Level.h"
#include "data/LevelReward.h"
#include "data/User.h"
#include "engine/platform/Director.h"
#include "engine/platform/Texture.h"
#include "engine/scene/Sprite.h"
#include "engine/sched/Scheduler.h"
#include "home/BuyTili.h"
#include "home/Main.h"
#include "home/PopUpTest.h"
#include "home/YuanbaoPop.h"

using data::User;
using engine::Node;
using popup_test::CLICK;
using popup_test::TIPS;

namespace {

// The stage just fought, with its reward granted as the battle's end grants it.
class BattlePopUpTest : public popup_test::PopUpTest {
  protected:
    static constexpr int STAGE = 205;

    void SetUp() override {
        PopUpTest::SetUp();
        // Kept across the scene changes of a case, so that it can run again.
        scene()->retain();
    }
    void TearDown() override {
        // While the director, whose action manager the scene leaves, is still there.
        scene()->release();
        PopUpTest::TearDown();
    }

    static User* user() { return User::getInstance(); }

    // Wins `stage`, worth `gold`, dropping the general fragments of out_gid1 and out_gid2 (or
    // the stage's goods on a hard stage) as many times as `drops` says.
    void win(int stage, int difficulty, int gold, int drops) {
        // The row is rewritten before the stage starts and its reward is drawn. Both difficulties
        // get the same gold, and the chances are 100 or 0, so the scripted draws of 0 below make a
        // drop certain or rule it out.
        db()->query("UPDATE `barrier_list` SET `out_gold` = " + std::to_string(gold) +
                    ", `out2_gold` = " + std::to_string(gold) + ", `out_gid1_p` = " +
                    (drops >= 1 ? "100" : "0") + ", `out_gid2_p` = " + (drops >= 2 ? "100" : "0") +
                    ", `out_gid3_p` = 0, `out2_goods_p` = " + (drops >= 1 ? "100" : "0") +
                    " WHERE `num` = " + std::to_string(stage));
        data::Level::getInstance()->startBattle(stage, difficulty);
        custom::Random::script({0, 0, 0});
        // A failure here leaves win() but not the case that called it, which goes on with whatever
        // reward there is.
        ASSERT_TRUE(data::LevelReward::getInstance()->getLevelReward(difficulty, stage));
    }
    // In the scene at z 300, dropped in. Not kept: a pop-up removed from the scene goes, with
    // its listeners.
    PopUp* show(PopUp* pop) {
        // ASSERT_NE cannot be used in a function that returns a value, so the null check after it
        // keeps a failed create away from addChild.
        EXPECT_NE(pop, nullptr);
        if (pop) {
            scene()->addChild(pop, 300);
            // Half a second lets the pop-up finish dropping in before a case taps it or reads its
            // positions.
            step(0.5f);
        }
        return pop;
    }
    // Gone, with its listeners, once the frame ends.
    static void close(PopUp* pop) {
        pop->removeFromParent();
        step(FRAME);
    }
    // The bonus multiplier is 0 for no bonus. The last argument of create hides the quit button
    // when true, which matters to the pause form.
    PopUp* openWin(float multiplier, bool canGoNext = true) {
        return show(PopUp::create(PopUp::WIN, multiplier, canGoNext, false));
    }
    // The layer of kind T that runs once the frame has swapped the scenes; null when the
    // pop-up's scene still runs or another one does.
    template <class T>
    static T* running() {
        // A scene replacement takes effect with the next frame, so one is stepped before looking.
        // Whatever must be read from the old state has to be read before this call.
        PopUpTest::step(FRAME);
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene && scene->getChildrenCount() == 1 ? dynamic_cast<T*>(scene->getChildren()[0])
                                                       : nullptr;
    }
    static Main* home() { return running<Main>(); }
    static std::string picture(Node* sprite) {
        auto* s = dynamic_cast<engine::Sprite*>(sprite);
        if (!s || !s->getTexture()) {
            return "";
        }
        const std::string& path = s->getTexture()->getPath();
        return path.substr(path.find_last_of('/') + 1);
    }
    // Looks inside "shengli", the win panel, and returns the names in panel order, so a case can
    // compare the whole list and catch a second panel left visible.
    static std::vector<std::string> shownPanels(Node* pop) {
        std::vector<std::string> shown;
        for (const char* name : {"Panel_1", "Panel_2", "Panel_3"}) {
            if (seekChildByName(seekChildByName(pop, "shengli"), name)->isVisible()) {
                shown.push_back(name);
            }
        }
        return shown;
    }
};

TEST_F(BattlePopUpTest, TheWinPanelShowsTheGoldAndDropsAndCreditsTheBonus) {
    struct Case {
        const char* what;
        int difficulty;
        int gold;
        float multiplier;
        int drops;
        const char* panel;
        // Texts of the shown panel, "Text_1" first.
        std::vector<std::string> texts;
        int credited;
    };
    // Stage 205 drops generals 15 and 5 on normal, goods 1 on hard.
    const Case cases[] = {
        {"double", 0, 500, 2.0f, 0, "Panel_1", {"500金币+1000金币"}, 1000},
        {"no bonus", 0, 500, 0.0f, 0, "Panel_1", {"500金币"}, 0},
        {"truncated", 0, 333, 1.5f, 0, "Panel_1", {"333金币+499金币"}, 499},
        {"hard drop", 1, 300, 0.0f, 1, "Panel_2", {"绿色零件", "300金币"}, 0},
        {"two drops", 0, 200, 3.0f, 2, "Panel_3", {"", "", "200金币+600金币"}, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        win(STAGE, c.difficulty, c.gold, c.drops);
        // Read after win() and before the pop-up opens, so the difference is the bonus credited by
        // opening it. The stage's own gold, the first number in the text, is not part of it: 500
        // at 2.0 credits 1000, and 333 at 1.5 gives 499.5, cut to 499.
        const int before = user()->getGold();
        PopUp* pop = openWin(c.multiplier);
        EXPECT_EQ(user()->getGold() - before, c.credited);
        EXPECT_EQ(shownPanels(pop), std::vector<std::string>{c.panel});
        Node* panel = seekChildByName(seekChildByName(pop, "shengli"), c.panel);
        const engine::VariantMap tips = data::LevelReward::getInstance()->getTips(STAGE);
        for (size_t i = 0; i < c.texts.size(); ++i) {
            const std::string name = "Text_" + std::to_string(i + 1);
            std::string expected = c.texts[i];
            // An empty text stands for a general's name, which is taken from the reward's tips for
            // the stage rather than spelled out in the table.
            if (expected.empty()) {
                expected = tips.at("out_gname" + std::to_string(i + 1)).asString();
            }
            EXPECT_EQ(textOf(panel, name), expected) << name;
        }
        // The gold takes the last slot, after the drops, so its icon has the number of the last
        // text: icon_1 without drops, icon_3 after two.
        Node* gold = seekChildByName(panel, "icon_" + std::to_string(c.texts.size()));
        EXPECT_EQ(picture(gold), "600jinbi.png");
        EXPECT_FLOAT_EQ(gold->getScale(), 1.85f);
        if (c.difficulty != 0) {
            EXPECT_EQ(picture(seekChildByName(panel, "icon_1")), "lvselingjian.png");
        } else if (c.drops > 0) {
            auto* face = dynamic_cast<engine::Sprite*>(seekChildByName(panel, "icon_1"));
            EXPECT_EQ(picture(face), "wujiang15.png");
            // The file name alone does not tell how much of the picture is drawn, so the size of
            // the drawn part is checked as well.
            EXPECT_EQ(face->getTextureRect().size, engine::Size(120, 120));
        }
        close(pop);
    }
}

TEST_F(BattlePopUpTest, AHardWinWithoutDropsShowsTheGoldSmaller) {
    win(STAGE, 1, 300, 0);
    PopUp* pop = openWin(0.0f);
    Node* gold = seekChildByName(seekChildByName(pop, "Panel_1"), "icon_1");
    EXPECT_EQ(picture(gold), "600jinbi.png");
    // The same panel and picture as a normal win without drops, but at 0.4 of that size: 1.85 x
    // 0.4 = 0.74.
    EXPECT_FLOAT_EQ(gold->getScale(), 0.74f);
}

// Each way out acts once: the second tap, in the same frame, plays nothing and starts nothing.
TEST_F(BattlePopUpTest, EveryWayOutActsOnceWhenTappedTwice) {
    struct Case {
        PopUp::PopName kind;
        const char* panel;
        const char* button;
        int battles;  // stages started
        bool home;    // the home scene runs afterwards, else the battle
    };
    const Case cases[] = {
        {PopUp::WIN, "shengli", "next", 1, false},   {PopUp::WIN, "shengli", "retry", 1, false},
        {PopUp::LOSE, "shibai", "retry", 1, false},  {PopUp::WIN, "shengli", "main", 0, true},
        {PopUp::LOSE, "shibai", "general", 0, true}, {PopUp::LOSE, "shibai", "chariot", 0, true},
        {PopUp::LOSE, "shibai", "main", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.panel) + " " + c.button);
        win(STAGE, 0, 100, 0);
        PopUp* pop = show(PopUp::create(c.kind, 0.0f, true, false));
        // Clearing and listening after the pop-up is open leaves out the events of the earlier
        // rounds, of winning and of opening.
        events.clear();
        events.listen(GOTO_BATTLE);
        // Both "shengli" and "shibai" have a "retry" and a "main", so the button is looked up
        // inside its own panel, not in the whole pop-up.
        Node* button = seekChildByName(seekChildByName(pop, c.panel), c.button);
        // The count runs on through the rounds, hence the difference taken after the taps.
        const int clicks = played(CLICK);
        tap(button);
        tap(button);
        EXPECT_EQ(played(CLICK) - clicks, 1);
        EXPECT_EQ(recorded(GOTO_BATTLE), c.battles);
        if (c.home) {
            EXPECT_NE(home(), nullptr);
        } else {
            EXPECT_NE(running<Battle>(), nullptr);
        }
        events.stopListening();
        // Back to a scene of the test's own for the next case.
        engine::Director::getInstance()->replaceScene(scene());
        // This frame brings the test's scene back while the pop-up is still its child; close then
        // removes the pop-up and steps once more to let its listeners go.
        step(FRAME);
        close(pop);
    }
}

TEST_F(BattlePopUpTest, ReplayAndNextNeedTheStagesStamina) {
    struct Case {
        int difficulty;
        const char* button;
        int stamina;
        bool plays;
    };
    // A replay costs 6 on normal and 8 on hard, so the rows probe the price and one point below
    // it; "next" is held to the same prices.
    const Case cases[] = {
        {0, "retry", 5, false}, {0, "retry", 6, true}, {1, "retry", 7, false},
        {1, "retry", 8, true},  {0, "next", 5, false}, {1, "next", 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " at " + std::to_string(c.stamina));
        win(STAGE, c.difficulty, 100, 0);
        // Set after win() has started the stage, so the tap meets exactly this amount.
        user()->setFoldNum(c.stamina);
        PopUp* pop = openWin(0.0f);
        events.clear();
        events.listen(GOTO_BATTLE);
        tap(seekChildByName(seekChildByName(pop, "shengli"), c.button));
        EXPECT_EQ(recorded(GOTO_BATTLE), c.plays ? 1 : 0);
        // A refused tap opens the stamina purchase inside the pop-up instead. It is counted before
        // running() steps the frame that swaps the scenes.
        EXPECT_EQ(childrenAt<BuyTili>(pop, PopUp::STAMINA_DEPTH), c.plays ? 0 : 1);
        EXPECT_EQ(running<Battle>() != nullptr, c.plays);
        events.stopListening();
        engine::Director::getInstance()->replaceScene(scene());
        close(pop);
    }
}

TEST_F(BattlePopUpTest, PurchasePromptsOpenOverThePopUp) {
    win(STAGE, 0, 100, 0);
    PopUp* pop = show(PopUp::create(PopUp::LOSE, 0.0f, true, false));
    // The prompts are opened by events, not by taps, so the defeat form serves as well as another.
    // The stamina prompt opened this way has its own depth constant, apart from the one for a
    // refused replay.
    custom::send(BUY_FOLD_FAILED);
    EXPECT_EQ(childrenAt<YuanbaoPop>(pop, PopUp::YUANBAO_DEPTH), 1);
    custom::send(BUY_TILI);
    EXPECT_EQ(childrenAt<BuyTili>(pop, PopUp::STAMINA_PROMPT_DEPTH), 1);
}

TEST_F(BattlePopUpTest, PauseThenQuitThenNoResumesAndSlidesOut) {
    events.listen(GAME_GOON);
    // Kept, to see it gone from the scene.
    PopUp* pop = keep(show(PopUp::create(PopUp::PAUSE, 0.0f, true, false)));
    EXPECT_EQ(pop->getTag(), 100);
    Node* pause = seekChildByName(pop, "zanting");
    Node* quit = seekChildByName(pop, "tuichu");
    EXPECT_TRUE(pause->isVisible());
    EXPECT_FALSE(quit->isVisible());
    tap(seekChildByName(pause, "quit"));
    EXPECT_FALSE(pause->isVisible());
    EXPECT_TRUE(quit->isVisible());
    EXPECT_EQ(played(TIPS), 1);

    tap(seekChildByName(quit, "no"));
    EXPECT_EQ(recorded(GAME_GOON), 1);
    // The single click belongs to "no"; "quit" played the tips sound instead.
    EXPECT_EQ(played(CLICK), 1);
    // The battle is told to go on at the tap itself, while the pop-up is still in the scene; it
    // leaves during the half second that follows.
    EXPECT_EQ(pop->getParent(), scene());
    step(0.5f);
    EXPECT_EQ(pop->getParent(), nullptr);
}

TEST_F(BattlePopUpTest, QuittingDuringTheSpeedUpReachesTheHomeSceneAtNormalSpeed) {
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    PopUp* pop = show(PopUp::create(PopUp::PAUSE, 1.0f, true, false));
    // The scale belongs to the director's scheduler, which outlives the battle scene, so without a
    // reset on the way out the home scene would run at double speed.
    scheduler->setTimeScale(2.0f);
    tap(seekChildByName(pop, "quit"));
    tap(seekChildByName(seekChildByName(pop, "tuichu"), "yes"));
    EXPECT_NE(home(), nullptr);
    EXPECT_FLOAT_EQ(scheduler->getTimeScale(), 1.0f);
}

TEST_F(BattlePopUpTest, TheButtonsMoveForTheLastStageAndAHiddenQuit) {
    win(data::Level::LAST_LEVEL, 0, 100, 0);
    // Asked after win() has made the last stage the current one; the answer is what hides "next".
    PopUp* pop = openWin(0.0f, data::Level::getInstance()->canGoNextLevel());
    Node* panel = seekChildByName(pop, "shengli");
    EXPECT_FALSE(seekChildByName(panel, "next")->isVisible());
    Node* retry = seekChildByName(panel, "retry");
    Node* main = seekChildByName(panel, "main");
    // With "next" gone the two remaining buttons stand evenly at 150 to either side of the middle.
    // In the pause form, a hidden "quit" leaves "goon" alone at x 0.
    EXPECT_EQ(retry->getPosition(), engine::Vec2(-150, -200));
    EXPECT_EQ(main->getPosition(), engine::Vec2(150, -200));
    expectDrawnApart(pop, "BattlePopUpLastStage", "shengli_di", {"retry", "main"});

    PopUp* paused = show(PopUp::create(PopUp::PAUSE, 0.0f, true, true));
    EXPECT_FALSE(seekChildByName(paused, "quit")->isVisible());
    EXPECT_EQ(seekChildByName(paused, "goon")->getPosition(), engine::Vec2(0, -70));
}

// "main" while the guide's defeat count is 3 hands the lottery guide to the home scene it makes,
// while the guide runs.
TEST_F(BattlePopUpTest, MainAfterTheThirdDefeatOpensTheLotteryGuide) {
    for (const int guideRuns : {1, 0}) {
        // Starts both rounds from 0, because a write through setNewHandbyMark raises this count
        // whatever value it is given and so cannot bring it down.
        db()->query("UPDATE `user_newhand` SET `gamefailnum` = 0");
        SCOPED_TRACE(guideRuns);
        // Each write counts one more defeat.
        while (user()->getNewHandbyMark(User::gamefailnum) < 3) {
            user()->setNewHandbyMark(User::gamefailnum, 0);
        }
        user()->setNewHandbyMark(User::ismainend, guideRuns);
        events.clear();
        events.listen(NEWHAND_SECOND_LOTTERY);
        PopUp* pop = show(PopUp::create(PopUp::LOSE, 0.0f, true, false));
        tap(seekChildByName(seekChildByName(pop, "shibai"), "main"));
        // Sent in both rounds, whether the guide still runs or not; the difference shows later, in
        // the visibility of Button_1 in the home scene.
        EXPECT_EQ(recorded(NEWHAND_SECOND_LOTTERY), 1);
        events.stopListening();
        Main* main = home();
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(seekChildByName(main, "Button_1")->isVisible(), guideRuns != 0);
        engine::Director::getInstance()->replaceScene(scene());
        step(FRAME);
        close(pop);
    }
}

TEST_F(BattlePopUpTest, ScreenshotsOfThePanels) {
    // Two drops select Panel_3, the fullest of the win panels, and stage 205 keeps "next" among
    // the buttons.
    win(STAGE, 0, 200, 2);
    PopUp* won = openWin(2.0f);
    expectDrawnApart(won, "BattlePopUpWin", "shengli_di", {"retry", "main", "next"});
    close(won);

    PopUp* lost = show(PopUp::create(PopUp::LOSE, 0.0f, true, false));
    expectDrawnApart(lost, "BattlePopUpDefeat", "shibai_di", {"general", "chariot"});
    close(lost);

    PopUp* paused = show(PopUp::create(PopUp::PAUSE, 0.0f, true, false));
    expectDrawnApart(paused, "BattlePopUpPause", "zanting_di", {"quit", "goon"});
    // The same pop-up turns from the pause panel to the quit question, so no new one is opened for
    // the last picture.
    tap(seekChildByName(paused, "quit"));
    expectDrawnApart(paused, "BattlePopUpQuit", "tuichu_di", {"yes", "no"});
}

}  // namespace
