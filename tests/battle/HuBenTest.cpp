/*
 * Flies a HuBen over a bare battlefield by stepping simulated time, and reads its position,
 * children and parent along the way. One case lets it cross untouched, the other calls Boom a
 * quarter of a second in. Both pin down the moment of removal with one probe shortly before it and
 * one shortly after.
 */
#include <gtest/gtest.h>

#include "battle/HuBen.h"
#include "support/BattleFixture.h"

namespace {

class HuBenTest : public battle_test::BattleFixture {};

TEST_F(HuBenTest, ATigerThatMeetsNothingCrossesTheWholeFieldInASecond) {
    HuBen* tiger = HuBen::create(80, engine::Vec2(900, 333));
    battlefield()->addChild(tiger);
    // This extra reference keeps the tiger readable once the field has dropped it, which the last
    // position check needs; the release at the end pairs with it.
    tiger->retain();
    EXPECT_EQ(tiger->getPosition(), engine::Vec2(-100, 333));
    EXPECT_EQ(tiger->getRect(), engine::Rect(-150, 303, 30, 30));
    EXPECT_FLOAT_EQ(tiger->getDamage(), 80.0f);
    EXPECT_NE(tiger->getChildByName("she"), nullptr);

    step(0.98f);
    EXPECT_EQ(tiger->getParent(), battlefield());
    step(0.04f);
    EXPECT_EQ(tiger->getParent(), nullptr);
    EXPECT_FLOAT_EQ(tiger->getPositionX(), -100 + 2960);
    tiger->release();
}

TEST_F(HuBenTest, AnExplodedTigerStopsAndLeavesWithItsExplosion) {
    HuBen* tiger = HuBen::create(80, engine::Vec2(900, 333));
    battlefield()->addChild(tiger);
    step(0.25f);
    const float struckAt = tiger->getPositionX();
    tiger->Boom();
    EXPECT_EQ(tiger->getChildByName("she"), nullptr);
    EXPECT_EQ(tiger->getChildrenCount(), 1u);
    step(0.48f);
    EXPECT_EQ(tiger->getParent(), battlefield());
    EXPECT_FLOAT_EQ(tiger->getPositionX(), struckAt);
    step(0.04f);
    EXPECT_TRUE(battlefield()->getChildren().empty());
}

}  // namespace
