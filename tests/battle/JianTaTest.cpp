/*
 * Checks how often a JianTa fires, which event a shot sends for either side, and when a dead one
 * leaves the field. The cases call attack and die directly, count the recorded events as shots,
 * and advance time by frames or seconds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle/JianTa.h"
#include "core/EventNames.h"
#include "support/BattleFixture.h"

namespace {

class JianTaTest : public battle_test::BattleFixture {};

TEST_F(JianTaTest, ShootsAtMostOncePerReloadWhenToldEveryFrame) {
    recordSenders(JIANTA_SHOOT);
    JianTa* tower = JianTa::create(true);
    ASSERT_NE(tower, nullptr);
    battlefield()->addChild(tower);

    std::vector<int> shotFrames;
    for (int frame = 0; frame < 60; ++frame) {
        // The order goes out before the frame is stepped, so a longer sender list means a shot in
        // this very frame.
        const size_t before = senders.size();
        tower->attack();
        if (senders.size() > before) {
            shotFrames.push_back(frame);
        }
        stepFrames(1);
    }
    // Even gaps of 13 frames fit five shots into 60 (0, 13, 26, 39, 52), so the gap checks below
    // have something to compare.
    ASSERT_GE(shotFrames.size(), 4u);
    for (size_t i = 1; i < shotFrames.size(); ++i) {
        EXPECT_GE(shotFrames[i] - shotFrames[i - 1], 12) << i;  // 0.2 s
        EXPECT_LE(shotFrames[i] - shotFrames[i - 1], 13) << i;
    }
    EXPECT_EQ(senders.front(), tower);
}

TEST_F(JianTaTest, EachSideAnnouncesItsOwnShot) {
    recordSenders(JIANTA_SHOOT);
    events.listen(ENEMY_JIANTA_SHOOT);
    JianTa* enemyTower = JianTa::create(false);
    battlefield()->addChild(enemyTower);
    enemyTower->attack();
    EXPECT_TRUE(senders.empty());
    EXPECT_EQ(events.of(ENEMY_JIANTA_SHOOT).size(), 1u);
}

TEST_F(JianTaTest, DieRemovesItAfterItsFall) {
    JianTa* tower = JianTa::create(true);
    battlefield()->addChild(tower);
    step(1.0f);
    tower->die();
    step(0.65f);
    EXPECT_EQ(tower->getParent(), battlefield());
    step(0.02f);
    EXPECT_TRUE(battlefield()->getChildren().empty());
}

}  // namespace
