/*
 * Puts one of each kind of battlefield object on a shared field, lets them run for a while, puts
 * some of them into a struck or attacking state and takes a single screenshot. The picture is then
 * judged by sampling colours in rectangles, taken from an object's own box or written out around
 * its position. Objects added after the long first step are not aged by it, and the state changes
 * come last so that they show in the shot.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "battle/Bullet.h"
#include "battle/Caller.h"
#include "battle/DiCi.h"
#include "battle/DiCiRow.h"
#include "battle/Dravik.h"
#include "battle/HuBen.h"
#include "battle/JianTa.h"
#include "battle/LiBa.h"
#include "engine/scene/Sprite.h"
#include "support/BattleFixture.h"

using engine::Rect;
using engine::Vec2;

namespace {

class BattlefieldObjectsShotTest : public battle_test::BattleFixture {
  protected:
    // The share of a grid of points in `box` drawn differently from the empty field.
    static float inkIn(const screen_test::Screenshot& shot, const Rect& box) {
        // The pixel at (5, 5) stands for the bare field, so nothing may be drawn in that corner.
        const engine::Color4B empty = shot.at(Vec2(5, 5));
        int inked = 0;
        for (int i = 0; i < 10; ++i) {
            for (int j = 0; j < 10; ++j) {
                // Samples sit at cell centres: a box 60 wide is read at 3, 9 and so on up to 57
                // from its left edge, never on the edge itself.
                const engine::Color4B c =
                    shot.at(Vec2(box.getMinX() + box.size.width * (i + 0.5f) / 10,
                                 box.getMinY() + box.size.height * (j + 0.5f) / 10));
                // The three channel differences are added up, so a shift of 10 in each makes 30
                // and still counts as empty.
                inked +=
                    std::abs(c.r - empty.r) + std::abs(c.g - empty.g) + std::abs(c.b - empty.b) >
                    30;
            }
        }
        return inked / 100.0f;
    }
};

TEST_F(BattlefieldObjectsShotTest, EveryObjectIsDrawnWhereItsBoxIs) {
    const engine::VariantMap general = {{"blood", 1000}, {"attack", 300}, {"defense", 180}};
    Caller* catapult = Caller::create(general, 50, 50, 50, 1.0f);
    catapult->setPosition(1280, 460);
    battlefield()->addChild(catapult);
    LiBa* fence = LiBa::create(2, 100, 0, 1, false);
    fence->setPosition(400, 250);
    battlefield()->addChild(fence);
    LiBa* enemyFence = LiBa::create(4, 100, 0, 2, true);
    enemyFence->setPosition(800, 350);
    battlefield()->addChild(enemyFence);
    JianTa* tower = JianTa::create(true);
    tower->setPosition(200, 400);
    battlefield()->addChild(tower);
    DiCiRow* row = DiCiRow::create(3);
    row->setPositionX(600);
    battlefield()->addChild(row);
    Dravik* dravik = Dravik::create();
    dravik->setPosition(1000, 150);
    battlefield()->addChild(dravik, 3);
    // The followers' opacities are 51, 102, 153 and 204, which fit a byte.
    for (int i = 1; i <= 4; ++i) {
        engine::Sprite* follower = engine::Sprite::create("dravik.png");
        follower->setOpacity(static_cast<uint8_t>(i * 51));
        follower->setPosition(dravik->getPosition());
        battlefield()->addChild(follower, 3);
        dravik->setFollower(follower);
    }
    step(Caller::ENTRY_SECONDS + 0.1f);
    HuBen* tiger = HuBen::create(10, Vec2(0, 120));
    battlefield()->addChild(tiger);
    for (int kind = 1; kind <= 8; ++kind) {
        battlefield()->addChild(Bullet::create(10, Vec2(100 + kind * 120, 620),
                                               Vec2(400 + kind * 120, 700), kind, 3, 0, {}));
    }
    for (int frame = 0; frame < 20; ++frame) {
        dravik->update();
        stepFrames(1);
    }
    tiger->Boom();  // it stands where it struck
    fence->hpReduce(60);
    // Index 3 needs at least four entries in the row.
    row->getDiCiVec().at(3)->playAttackEffect();
    stepFrames(2);

    const screen_test::Screenshot shot = screenshot("BattlefieldObjects");
    ASSERT_FALSE(shot.rgba.empty());
    EXPECT_GT(inkIn(shot, catapult->getRect()), 0.3f);
    // Centred on the fence: 370 + 30 = 400 and 214 + 36 = 250.
    EXPECT_GT(inkIn(shot, Rect(370, 214, 60, 72)), 0.3f);  // drawn at 0.6 of its box
    EXPECT_GT(inkIn(shot, Rect(770, 314, 60, 72)), 0.3f);
    EXPECT_GT(inkIn(shot, Rect(150, 405, 100, 150)), 0.2f);  // the tower at a quarter
    for (DiCi* caltrop : row->getDiCiVec()) {
        EXPECT_GT(inkIn(shot, caltrop->getRect()), 0.1f);  // thin spikes
    }
    EXPECT_GT(inkIn(shot, dravik->getRect()), 0.3f);
    // An upper bound, because a picture with ink everywhere would pass all the checks above.
    EXPECT_LT(inkIn(shot, Rect(1100, 20, 150, 100)), 0.05f);  // nothing stands there
}

}  // namespace
