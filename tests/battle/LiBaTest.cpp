/*
 * Damages a LiBa and checks what it shows and reports: its picture, its life bar, its box and its
 * removal after death. The helpers place a fence on the field and dig the picture and the bar out
 * of its children, so that the cases can judge it by what is displayed. Cases that depend on a
 * critical hit script the random draw first.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/LiBa.h"
#include "core/Random.h"
#include "core/UIHelpers.h"
#include "engine/platform/Texture.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "support/BattleFixture.h"

namespace {

class LiBaTest : public battle_test::BattleFixture {
  protected:
    // The fence stands at (600, 300) whatever its arguments, which is the point the box checks
    // count from.
    LiBa* fence(int hp, int defense = 0, bool enemy = false, int quality = 2) {
        LiBa* made = LiBa::create(quality, hp, defense, 1, enemy);
        made->setPosition(600, 300);
        battlefield()->addChild(made);
        return made;
    }
    // Returns the first direct child that is a sprite, or null. pictureFile dereferences the
    // result, so it needs a fence that has its picture.
    static engine::Sprite* pictureOf(LiBa* fence) {
        for (engine::Node* child : fence->getChildren()) {
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) {
                return sprite;
            }
        }
        return nullptr;
    }
    static std::string pictureFile(LiBa* fence) {
        const std::string& path = pictureOf(fence)->getTexture()->getPath();
        return path.substr(path.rfind('/') + 1);
    }
    // The bar inside the "blood" layout, which is itself named "blood".
    static float barPercent(LiBa* fence) {
        for (engine::Node* child : fence->getChildByName("blood")->getChildren()) {
            if (auto* bar = seekChildByNameWithRetType<engine::LoadingBar>(child, "blood")) {
                return bar->getPercent();
            }
        }
        // No real percentage is negative, so a missing bar fails the comparison instead of passing
        // for an empty one.
        return -1;
    }
};

TEST_F(LiBaTest, ShowsItsDamageThenExplodesAndLeaves) {
    LiBa* made = fence(100);
    EXPECT_EQ(pictureFile(made), "lb2.png");
    EXPECT_FALSE(made->hpReduce(60));
    EXPECT_EQ(pictureFile(made), "lb2_1.png");
    EXPECT_FLOAT_EQ(barPercent(made), 40.0f);

    // True marks the hit that kills. The 60 before it left 40 and returned false, and hits on a
    // dead fence return false again.
    EXPECT_TRUE(made->hpReduce(40));
    EXPECT_TRUE(made->getDead());
    EXPECT_FLOAT_EQ(barPercent(made), 0.0f);
    // The fence outlives its last hit point by the length of its explosion, which ends between
    // 0.40 and 0.44 s.
    step(0.40f);
    EXPECT_EQ(made->getParent(), battlefield());
    step(0.04f);
    EXPECT_TRUE(battlefield()->getChildren().empty());
}

TEST_F(LiBaTest, HalfItsHitPointsIsNotYetDamaged) {
    LiBa* made = fence(100);
    EXPECT_FALSE(made->hpReduce(50));
    EXPECT_EQ(pictureFile(made), "lb2.png");
    // 50 of 100 still shows the whole picture; this one point leaves 49, below half, and switches
    // it.
    EXPECT_FALSE(made->hpReduce(1));
    EXPECT_EQ(pictureFile(made), "lb2_1.png");
}

TEST_F(LiBaTest, ADeadFenceTakesNothingAndShowsNothing) {
    LiBa* made = fence(10);
    made->retain();
    ASSERT_TRUE(made->hpReduce(10));
    // Counted after the death, so that a number or effect added by the later hits would show as an
    // extra child.
    const size_t shown = made->getChildrenCount();
    // A draw of 0 is below the chance of 100, so a living fence would take a critical hit here.
    custom::Random::script({0});
    EXPECT_FALSE(made->hurt(500, 1, 100, 2.0f));
    EXPECT_FALSE(made->hpReduce(5));
    EXPECT_EQ(made->getChildrenCount(), shown);
    EXPECT_FLOAT_EQ(barPercent(made), 0.0f);
    made->release();
}

struct Hit {
    float damage;
    int defense;
    int critChance;
    long draw;
    int taken;
};

TEST_F(LiBaTest, AHitIsTheDamageLessTheDefenceButAtLeastAFifth) {
    // The second row shows the plain difference winning: 100 - 30 = 70, more than the fifth, 20.
    const Hit hits[] = {
        {100, 90, 0, 0, 20},    // a fifth beats 10
        {100, 30, 0, 0, 70},    //
        {0, 0, 0, 0, 1},        // at least 1
        {100, 90, 50, 49, 31},  // critical: 20 x 1.5 + 1
        {100, 90, 50, 50, 20},  // the draw is not below the chance
    };
    for (const Hit& hit : hits) {
        SCOPED_TRACE(std::to_string(hit.damage) + " " + std::to_string(hit.draw));
        LiBa* made = fence(1000, hit.defense);
        custom::Random::script({hit.draw});
        EXPECT_FALSE(made->hurt(hit.damage, 0, hit.critChance, 1.5f));
        // With 1000 hit points a loss of 20 leaves 980, which the bar shows as 98 percent.
        EXPECT_FLOAT_EQ(barPercent(made), (1000.0f - hit.taken) / 10);
        made->removeFromParent();
    }
}

TEST_F(LiBaTest, ItsBoxIsTheUnscaledPictureAndItsWidthStopsSoldiers) {
    LiBa* own = fence(100);
    // The picture is drawn at 0.6, yet the box keeps the full 100 by 120, centred on (600, 300).
    // The enemy's mirrored picture, with its negative scale, must give the same box.
    EXPECT_EQ(own->getRect(), engine::Rect(550, 240, 100, 120));
    EXPECT_EQ(own->getWidth(), 100);
    EXPECT_EQ(own->getDao(), 1);
    EXPECT_EQ(own->getMaxHP(), 100);
    EXPECT_EQ(own->getTag(), -720);
    EXPECT_EQ(pictureOf(own)->getTag(), -60);
    EXPECT_FLOAT_EQ(pictureOf(own)->getScaleX(), 0.6f);

    LiBa* enemy = fence(100, 0, true, 5);
    EXPECT_EQ(pictureFile(enemy), "lb5.png");
    EXPECT_FLOAT_EQ(pictureOf(enemy)->getScaleX(), -0.6f);
    EXPECT_EQ(enemy->getRect(), own->getRect());
}

TEST_F(LiBaTest, AimingTintsItAndADravikHitIsForgottenAfterAFifthOfASecond) {
    LiBa* made = fence(100);
    made->beChoose(true);
    EXPECT_EQ(pictureOf(made)->getColor(), engine::Color3B(238, 3, 0));
    made->beChoose(false);
    EXPECT_EQ(pictureOf(made)->getColor(), engine::Color3B(255, 255, 255));

    made->setDravik(true);
    EXPECT_TRUE(made->getDravik());
    // The flag clears itself between 0.18 and 0.22 s, without a setDravik(false).
    step(0.18f);
    EXPECT_TRUE(made->getDravik());
    step(0.04f);
    EXPECT_FALSE(made->getDravik());
}

}  // namespace
