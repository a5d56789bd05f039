// A new player's way from the launch to the first battle, by touches at the nodes a player sees,
// headless, on the fresh writable directory of the fixture.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/AppDelegate.h"
#include "battle/Battle.h"
#include "core/DBSqlite.h"
#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/Level.h"
#include "data/User.h"
#include "engine/platform/Director.h"
#include "engine/platform/GLView.h"
#include "engine/scene/MenuItemFont.h"
#include "engine/scene/Scene.h"
#include "home/Level.h"
#include "home/Main.h"
#include "home/NewHand.h"
#include "support/ScreenTest.h"

using engine::Node;

namespace {

engine::Director* director() {
    return engine::Director::getInstance();
}

bool holdsA(Node* node, const std::function<bool(Node*)>& is) {
    if (is(node)) {
        return true;
    }
    for (Node* child : node->getChildren()) {
        if (holdsA(child, is)) {
            return true;
        }
    }
    return false;
}

class FirstBattleTest : public screen_test::ScreenTest {
  protected:
    // Frames until `done`, sleeping a little between them: pictures arrive from the texture
    // cache's thread. False when 20 s of wall time pass first.
    static bool stepUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) {
                return false;
            }
            stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    int scalar(const std::string& sql) { return db()->getOne(sql).asInt(); }

    AppDelegate app;
};

TEST_F(FirstBattleTest, FromTheLaunchToStageOne) {
    // A phone-like headless view at 16:9.
    engine::GLView* view = engine::GLView::createHeadless("phone");
    director()->setOpenGLView(view);
    view->setFrameSize(1280, 720);
    ASSERT_TRUE(app.applicationDidFinishLaunching());

    // Logo, loading, then the first-run scene.
    ASSERT_TRUE(stepUntil([] { return runningLayer<NewHand>() != nullptr; }));
    NewHand* firstRun = runningLayer<NewHand>();
    touches().began(1, engine::Vec2(300, 700));
    touches().ended(1, engine::Vec2(300, 700));
    step(1.6f);
    Node* confirm = seekChildByName(firstRun, "skipbuttonjia");
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(confirm->isVisible());
    tap(confirm);
    stepFrames(2);

    // The home scene with its guide and skip item.
    Main* home = runningLayer<Main>();
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(holdsA(home, [](Node* n) { return dynamic_cast<engine::MenuItemFont*>(n); }));
    step(0.5f);

    // The main general opens the line-up under the cover; one general, so no guided drag.
    tap(seekChildByName(home, "maingeneral"));
    ASSERT_TRUE(stepUntil([home] { return home->getChildByName("lineupLayer") != nullptr; }));
    step(0.5f);
    Node* lineup = home->getChildByName("lineupLayer");
    ASSERT_NE(lineup, nullptr);
    events.listen(NEWHAND_SECOND_BATTLE, GOTO_BATTLE);
    tap(seekChildByName(lineup, "gobackButtonjia"));
    step(0.5f);
    EXPECT_EQ(events.of(NEWHAND_SECOND_BATTLE).size(), 1u);
    EXPECT_EQ(home->getChildByName("lineupLayer"), nullptr);

    // The battle step: only the battle button comes through the overlay's hole.
    Node* guide = seekChildByName(home, "secondNode");
    ASSERT_NE(guide, nullptr);
    tap(seekChildByName(home, "GoToBattle"));
    stepFrames(2);
    Level* stages = runningLayer<Level>();
    ASSERT_NE(stages, nullptr);
    EXPECT_EQ(stages->getChapter(), 1);
    EXPECT_EQ(stages->getDifficulty(), 0);
    step(0.5f);

    Node* card = seekChildByName(seekChildByName(stages, "normal"), "Panel_1");
    tap(seekChildByName(card, "touch"));
    stepFrames(3);
    EXPECT_NE(runningLayer<Battle>(), nullptr);
    EXPECT_EQ(events.of(GOTO_BATTLE).size(), 1u);

    EXPECT_EQ(scalar("SELECT COUNT(*) FROM `user_general` WHERE `gid` = 1"), 1);
    EXPECT_EQ(scalar("SELECT `maingeneralid` FROM `user_lineup`"),
              scalar("SELECT `id` FROM `user_general` WHERE `gid` = 1"));
    EXPECT_EQ(data::User::getInstance()->getNewHandProgress(), -1);
    EXPECT_EQ(data::Level::getInstance()->getLastLevel(0), 101);
    EXPECT_EQ(analyticsFirstArgs("startLevel"), std::vector<std::string>{"0-101"});
    EXPECT_EQ(data::User::getInstance()->getFold(), 120);
}

}  // namespace
