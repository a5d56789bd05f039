/*
 * Checks the mission screen on top of a real home scene: row order, progress texts, claims and the
 * guide that points at the first claim. Tests set mission progress and guide marks first, then
 * open the screen, because the rows and the guide are judged as they stand at opening. Rows are
 * read back from the scroll view from top to bottom, and payouts and events are compared after
 * simulated taps and timed steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/Mission.h"
#include "data/User.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "home/HomeFixture.h"
#include "shop/Mission.h"

namespace {

using engine::Node;

class MissionTest : public home_test::HomeFixture {
  protected:
    void SetUp() override {
        HomeFixture::SetUp();
        data::User::getInstance()->setNewHandbyMark(4, 0);  // no mission guide unless a case asks
    }
    // The screen as the home scene opens it: a child "Mission" at z 2 of the home layer.
    ::Mission* openMissions() {
        // A test may have opened the home scene already; otherwise it is opened here, since the
        // screen needs it as parent.
        if (!home) {
            open();
        }
        screen = ::Mission::create();
        home->addChild(screen, 2, "Mission");
        step(0.5f);
        return screen;
    }
    std::vector<Node*> rows() {
        std::vector<Node*> found(
            seekChildByNameWithRetType<engine::ScrollView>(screen, "ScrollView_1")
                ->getInnerContainer()
                ->getChildren()
                .begin(),
            seekChildByNameWithRetType<engine::ScrollView>(screen, "ScrollView_1")
                ->getInnerContainer()
                ->getChildren()
                .end());
        // Child order need not match what the player sees. A larger y is higher up, so sorting
        // downwards makes index 0 the top row. Call rows() again after a claim, because the
        // rebuild can replace the nodes.
        std::sort(found.begin(), found.end(),
                  [](Node* a, Node* b) { return a->getPositionY() > b->getPositionY(); });
        return found;
    }
    static std::string name(Node* row) {
        return seekChildByNameWithRetType<engine::Text>(row, "name")->getString();
    }
    // Finishes the current mission of panel `pid`.
    static void finish(int pid) {
        data::Mission* missions = data::Mission::getInstance();
        // Progress is kept per panel but the target per mission, so the panel is first translated
        // into its current mission. Progress is then set to exactly the total, the lowest value
        // that counts as finished.
        const int mid = missions->getPanelByPiD(pid)["mid"].asInt();
        missions->setProgressByPiD(pid, missions->getMissionByMiD(mid)["total"].asInt());
    }

    ::Mission* screen = nullptr;
};

TEST_F(MissionTest, FinishedMissionsComeFirstEachGroupLowestLevelFirst) {
    // Finished in the opposite order to the one expected on screen, so the level and not the order
    // of completion must decide.
    finish(1);   // level 4
    finish(18);  // level 1
    openMissions();
    const std::vector<Node*> shown = rows();
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(name(shown[0]), "每日杀敌");
    EXPECT_EQ(name(shown[1]), "北境初战");
    EXPECT_TRUE(seekChildByName(shown[0], "Panel_2")->isVisible());
    EXPECT_FALSE(seekChildByName(shown[2], "Panel_2")->isVisible());
}

TEST_F(MissionTest, ProgressTextsDependOnTheMissionId) {
    openMissions();
    // An unfinished daily task (above 100) shows "progress", a story mission "progress_1".
    bool daily = false;
    bool story = false;
    for (Node* row : rows()) {
        if (name(row) == "每日杀敌") {
            daily = seekChildByName(row, "progress")->isVisible() &&
                    !seekChildByName(row, "progress_1")->isVisible();
        }
        if (name(row) == "北境初战") {
            story = seekChildByName(row, "progress_1")->isVisible() &&
                    !seekChildByName(row, "progress")->isVisible();
        }
    }
    EXPECT_TRUE(daily);
    EXPECT_TRUE(story);
}

TEST_F(MissionTest, AClaimPaysAtTheTapOnceAndKeepsItWhenTheScreenCloses) {
    finish(1);  // 北境初战: 5,000 gold
    openMissions();
    const int gold = data::User::getInstance()->getGold();
    Node* claim = seekChildByName(rows()[0], "Panel_2");
    tap(claim);
    // Hits the same claim node again: gold must rise by 5,000, not 10,000. Closing the screen
    // afterwards must neither pay again nor take the gold back.
    tap(claim);
    EXPECT_EQ(data::User::getInstance()->getGold(), gold + 5000);
    screen->moveOut();
    step(0.1f);
    EXPECT_EQ(data::User::getInstance()->getGold(), gold + 5000);
}

TEST_F(MissionTest, AClaimWithAnUnfinishedNextMissionDropsTheRowAndRebuilds) {
    finish(1);
    openMissions();
    // Count and height are taken before the tap, as the claim changes both. The row count returns
    // to this value because the panel's next mission fills the gap.
    const size_t before = rows().size();
    const float secondY = rows()[1]->getPositionY();
    tap(seekChildByName(rows()[0], "Panel_2"));
    // Stops partway through the movement; the later half second lets the rebuild finish.
    step(0.25f);
    EXPECT_GT(rows()[1]->getPositionY(), secondY) << "the rows below move up";
    step(0.5f);
    EXPECT_EQ(rows().size(), before) << "rebuilt with the panel's next mission";
    bool next = false;
    for (Node* row : rows()) {
        next = next || name(row) == "北境平定";
    }
    EXPECT_TRUE(next);
}

TEST_F(MissionTest, TheGuideLetsOnlyTheClaimThroughThenLeadsBackToTheShopStep) {
    data::User::getInstance()->setNewHandbyMark(4, 1);
    data::User::getInstance()->setNewHandbyMark(17, 1);
    finish(1);  // the first row, which the guide's hole lies over, offers its claim
    openMissions();
    ASSERT_NE(seekChildByName(screen, "finger"), nullptr);
    // Listening starts before the masked tap, so an empty record really shows that the back button
    // sent nothing.
    events.listen(NEWHAND_BACK_SHOP, GOTO_MAIN);
    tap(seekChildByName(screen, "Button_2"));
    EXPECT_TRUE(events.records().empty()) << "the back button is masked";
    tap(seekChildByName(rows()[0], "Panel_2"));
    step(0.6f);
    ASSERT_NE(seekChildByName(screen, "finger1"), nullptr);
    tap(seekChildByName(screen, "Button_2"));
    // Order matters here: the shop step is announced before the return to the main screen. Mark 4
    // is then cleared, which ends this guide.
    EXPECT_EQ(events.names(), (std::vector<std::string>{NEWHAND_BACK_SHOP, GOTO_MAIN}));
    EXPECT_EQ(data::User::getInstance()->getNewHandbyMark(4), 0);
}

// The marks match the previous test but no mission is finished, so there is no claim to point at.
// A guide masking the back button would trap the player; mark 4 stays 1, leaving the guide
// pending.
TEST_F(MissionTest, NoFinishedFirstRowMeansNoGuideThisVisit) {
    data::User::getInstance()->setNewHandbyMark(4, 1);
    data::User::getInstance()->setNewHandbyMark(17, 1);
    openMissions();
    EXPECT_EQ(seekChildByName(screen, "finger"), nullptr);
    events.listen(GOTO_MAIN);
    tap(seekChildByName(screen, "Button_2"));
    EXPECT_EQ(events.of(GOTO_MAIN).size(), 1u) << "the player can leave";
    EXPECT_EQ(data::User::getInstance()->getNewHandbyMark(4), 1);
}

TEST_F(MissionTest, TheMissionsReadInAScreenshot) {
    useVisible(Visible::GAME);
    finish(1);
    finish(21);
    openMissions();
    const screen_test::Screenshot shot = screenshot("Missions");
    EXPECT_GT(shot.width, 0);
}

}  // namespace
