/*
 * Steps a thrown object by hand and checks its path, bounces, spin and trail. throwAt scripts the
 * random draws, so the heading is known, and hands over four sprites as followers. The tests call
 * update themselves, one call for each step, which covers 50 units unless slowed. The followers
 * are children of the battlefield, not of the object they trail.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

#include "battle/Dravik.h"
#include "core/Random.h"
#include "engine/scene/Sprite.h"
#include "support/BattleFixture.h"

using engine::Vec2;

namespace {

// Every heading drawn is 30 degrees: (43.30, 25) a step.
class DravikTest : public battle_test::BattleFixture {
  protected:
    // `odd` sends it down first.
    Dravik* throwAt(Vec2 position, bool odd = false) {
        // The second draw decides the way: 0 sends it up, 1 down.
        custom::Random::script({0, odd ? 1 : 0});
        Dravik* dravik = Dravik::create();
        dravik->setPosition(position);
        battlefield()->addChild(dravik, 3, "dravik");
        for (int i = 1; i <= 4; ++i) {
            engine::Sprite* follower = engine::Sprite::create("dravik.png");
            follower->setOpacity(static_cast<uint8_t>(i * 0.2 * 255));
            follower->setPosition(position);
            battlefield()->addChild(follower, 3);
            dravik->setFollower(follower);
            followers.push_back(follower);
        }
        // Zeros for the draws of later bounces, so that each new heading is 30 degrees again.
        custom::Random::script(std::deque<long>(64, 0));
        return dravik;
    }
    static engine::Sprite* spriteOf(Dravik* dravik) {
        return dynamic_cast<engine::Sprite*>(dravik->getChildren().at(0));
    }

    std::vector<engine::Sprite*> followers;
};

// The edge is tested before the move, with the half width of 64. At 1200 it reaches 1264 and goes
// on; at 1243.3 it reaches 1307.3, past 1280, and turns. Only x turns, while y keeps climbing by
// 25.
TEST_F(DravikTest, TurnsBackOnTheStepAfterItCrossesTheRightEdge) {
    Dravik* dravik = throwAt(Vec2(1200, 360));  // 1200 + 64 is inside 1280
    dravik->update();
    const float crossed = dravik->getPositionX();
    EXPECT_NEAR(crossed, 1200 + 43.30127f, 1e-3);
    EXPECT_NEAR(dravik->getPositionY(), 385, 1e-3);

    dravik->update();  // now past the edge
    EXPECT_NEAR(dravik->getPositionX(), crossed - 43.30127f, 1e-3);
    EXPECT_NEAR(dravik->getPositionY(), 410, 1e-3);
}

TEST_F(DravikTest, BouncesOffEveryEdgeOfTheVisibleField) {
    struct Corner {
        Vec2 start;
        bool odd;
        float dx;
        float dy;
    };
    // Counting the half size, each start is already past its edge: 30 - 64 = -34, 700 + 64 = 764,
    // 20 - 64 = -44. The direction is set away from the edge and not just flipped, so the first
    // goes on to the right.
    const Corner corners[] = {
        {{30, 360}, false, 1, 1},    // past the left edge, heading right already
        {{640, 700}, false, 1, -1},  // past the top
        {{640, 20}, true, 1, 1},     // past the bottom, drawn downwards
    };
    for (const Corner& corner : corners) {
        SCOPED_TRACE(corner.start.y);
        Dravik* dravik = throwAt(corner.start, corner.odd);
        dravik->update();
        EXPECT_NEAR(dravik->getPositionX() - corner.start.x, corner.dx * 43.30127f, 1e-3);
        EXPECT_NEAR(dravik->getPositionY() - corner.start.y, corner.dy * 25.0f, 1e-3);
    }
}

TEST_F(DravikTest, WhileAChariotSkillIsAimedAStepMovesFiveAndTurnsThreeDegrees) {
    Dravik* dravik = throwAt(Vec2(640, 360));
    // The factor scales both move and turn: 50 x 0.1 = 5 and 30 x 0.1 = 3 degrees. Recovery keeps
    // the angle reached, so the next full step ends at 9 + 30 = 39.
    dravik->slowDown(0.1f);
    for (int step = 1; step <= 3; ++step) {
        const Vec2 before = dravik->getPosition();
        dravik->update();
        EXPECT_NEAR(dravik->getPosition().distance(before), 5.0f, 1e-4);
        EXPECT_FLOAT_EQ(spriteOf(dravik)->getRotation(), 3.0f * step);
    }
    dravik->slowRecovery();
    const Vec2 before = dravik->getPosition();
    dravik->update();
    EXPECT_NEAR(dravik->getPosition().distance(before), 50.0f, 1e-3);
    EXPECT_FLOAT_EQ(spriteOf(dravik)->getRotation(), 39.0f);
}

TEST_F(DravikTest, ItsFollowersShowWhereItWasOneToFourTrailShiftsAgo) {
    Dravik* dravik = throwAt(Vec2(100, 100));
    std::vector<Vec2> positions;
    for (int step = 1; step <= 14; ++step) {
        // Taken before the step, so positions[n] is where it stood after n steps. The shifts fall
        // on steps 5, 8, 11 and 14, one place for each of the four followers.
        positions.push_back(dravik->getPosition());
        dravik->update();
    }
    // The trail shifts on the fifth step and every third after it, keeping where it stood.
    const int shiftedAt[] = {4, 7, 10, 13};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(followers[k]->getPosition(), positions[shiftedAt[k]]);
        EXPECT_EQ(followers[k]->getOpacity(), 51 * (k + 1));  // oldest faintest
    }
    EXPECT_FLOAT_EQ(followers[0]->getRotation(), 4 * 30.0f);
    EXPECT_FLOAT_EQ(followers[3]->getRotation(), 13 * 30.0f);
}

TEST_F(DravikTest, ItsBoxIsItsPictureAndDestroyTakesItsFollowersAlong) {
    Dravik* dravik = throwAt(Vec2(640, 360));
    EXPECT_EQ(dravik->getRect(), engine::Rect(576, 296, 128, 128));
    EXPECT_EQ(dravik->getTag(), -64);
    EXPECT_EQ(battlefield()->getChildrenCount(), 5u);
    // The followers hang on the battlefield beside it, so destroy has to remove them itself.
    dravik->destroy();
    EXPECT_TRUE(battlefield()->getChildren().empty());
}

}  // namespace
