/*
 * Checks where a row sets its caltrops and how a caltrop changes between its resting and its
 * striking animation. The tests take the caltrops from getDiCiVec and watch the timeline on a
 * caltrop's layout for the frames it plays.
 */
#include <gtest/gtest.h>

#include "battle/DiCi.h"
#include "battle/DiCiRow.h"
#include "core/UIHelpers.h"
#include "engine/action/Action.h"
#include "engine/layout/Timeline.h"
#include "support/BattleFixture.h"

namespace {

class DiCiRowTest : public battle_test::BattleFixture {
  protected:
    // The caltrop's animation runs on its layout, its only child.
    static engine::Timeline* timelineOf(DiCi* caltrop) {
        engine::Node* body = caltrop->getChildren().at(0);
        return dynamic_cast<engine::Timeline*>(body->getActionByTag(engine::Action::INVALID_TAG));
    }
};

TEST_F(DiCiRowTest, EightCaltropsStandSixtyApartFromTwoHundredAndTen) {
    DiCiRow* row = DiCiRow::create(3);
    ASSERT_NE(row, nullptr);
    row->setPositionX(500);
    battlefield()->addChild(row);
    EXPECT_EQ(row->getTag(), 720 + 100);

    sceneLayer()->setPosition(13.2f, -6);  // the shake moves no box
    const auto caltrops = row->getDiCiVec();
    ASSERT_EQ(caltrops.size(), 8u);
    // The caltrops stand from y 210 up to 210 + 7 x 60 = 630, and the order from 8 down to 1 draws
    // the lower ones in front. Each box is 50 wide and centred, so the first begins at 500 - 25 =
    // 475 and 210 - 25 = 185.
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(caltrops[i]->getPositionY(), 210.0f + 60 * i);
        EXPECT_EQ(caltrops[i]->getLocalZOrder(), 8 - i);
        EXPECT_EQ(caltrops[i]->getRect(), engine::Rect(475, 185 + 60 * i, 50, 50));
    }
}

TEST_F(DiCiRowTest, ACaltropSwitchesBetweenRestingAndStriking) {
    DiCiRow* row = DiCiRow::create(1);
    battlefield()->addChild(row);
    DiCi* caltrop = row->getDiCiVec().at(0);
    engine::Timeline* timeline = timelineOf(caltrop);
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getStartFrame(), 0);
    EXPECT_EQ(timeline->getEndFrame(), 30);

    caltrop->playAttackEffect();
    EXPECT_EQ(timeline->getStartFrame(), 80);
    EXPECT_EQ(timeline->getEndFrame(), 100);
    // Stops inside the 20 striking frames; a restart by the second call would throw the frame back
    // to 80.
    step(0.2f);
    const int frame = timeline->getCurrentFrame();
    caltrop->playAttackEffect();  // already striking: goes on where it is
    EXPECT_EQ(timeline->getCurrentFrame(), frame);

    caltrop->playNormalEffect();
    EXPECT_EQ(timeline->getStartFrame(), 0);
    EXPECT_EQ(timeline->getEndFrame(), 30);
    EXPECT_TRUE(timeline->isPlaying());
}

}  // namespace
