/*
 * Uses skills in a battle and checks the aiming and the strike that follows. A chariot skill first
 * shows its banner over the paused battle, then slows the game to a time scale of 0.1 until a tap
 * or the end of the countdown decides the target; after that the former speed returns. startAiming
 * brings a test to the slowed part, from where it taps or waits. The class at the end takes
 * screenshots of the same course in a whole battle.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/Boss.h"
#include "core/UIHelpers.h"
#include "data/Skill.h"
#include "engine/ui/ImageView.h"
#include "tests/battle/SkillsFixture.h"

using engine::VariantMap;
using engine::Vec2;

namespace {

class ChariotSkillsTest : public battle_test::SkillsFixture {
  protected:
    // The banner (1.2 s, battle paused), then the aiming mode.
    void startAiming(int id, int quality = 1) {
        useChariotSkill(id, quality);
        step(1.3f);
        ASSERT_EQ(timeScale(), 0.1f);
    }
    std::string digit() const {
        auto* image = dynamic_cast<engine::ImageView*>(
            seekChildByName(battle->getChildByName("shijian"), "Image_2"));
        return image != nullptr ? image->getTextureFile() : "";
    }
    float param(int id, int quality, const char* name) const {
        return data::Skill::getInstance()->getSkillData(id, quality)[name].asFloat();
    }
};

TEST_F(ChariotSkillsTest, TheRadiusGrowsWithTheQuality) {
    // Each quality adds 40, so quality 3 has 200 + 2 x 40 = 280.
    const float radii[] = {200.00002f, 240, 280, 320, 360};
    for (int quality = 1; quality <= 5; ++quality) {
        EXPECT_FLOAT_EQ(Battle::aimingRadius(quality), radii[quality - 1]) << quality;
    }
}

TEST_F(ChariotSkillsTest, TheCountdownShowsFiveToOneAndFiresOnTheSixthTick) {
    Soldier* soldier = enemyAt(Vec2(700, 271));
    useChariotSkill(11);
    step(0.6f);
    EXPECT_TRUE(battle->getPaused());  // the banner holds the battle
    step(0.65f);
    EXPECT_FALSE(battle->getPaused());
    EXPECT_FLOAT_EQ(timeScale(), 0.1f);
    EXPECT_EQ(battle->getAimingSkill(), 11);
    // step counts real seconds, and the countdown does too, although the game runs at a tenth. The
    // banner ended 0.05 s ago, so the digits are read at 0.9 s (5), 1.9 s (4) and 4.9 s (1) of the
    // aiming.
    step(0.85f);  // 0.08 s of game time
    EXPECT_EQ(digit(), "studioRes/ui/5.png");
    step(1);
    EXPECT_EQ(digit(), "studioRes/ui/4.png");
    step(3);
    EXPECT_EQ(digit(), "studioRes/ui/1.png");
    step(0.75f);  // 5.7 s into the aiming
    EXPECT_EQ(battle->getAimingSkill(), 11);
    step(0.2f);
    EXPECT_EQ(battle->getAimingSkill(), 0);
    EXPECT_EQ(timeScale(), 1);
    EXPECT_EQ(battle->getChildByName("shijian"), nullptr);
    EXPECT_EQ(battle->getChildByName("touch"), nullptr);
    // The aim went to the soldier + (radius − 100, 0), which the strike reaches 0.5 s later.
    EXPECT_EQ(battle->getAimPoint(), Vec2(800.00002f, 271));
    step(0.6f);
    EXPECT_LT(soldier->getHP(), soldier->getMaxHP());
}

TEST_F(ChariotSkillsTest, ReleasingNearAnEnemyChariotStrikesItAlone) {
    battle->addBoss(1);
    Boss* boss = battle->getBosses().back();
    // Ends the drive in, which would otherwise go on moving the chariot from the position set
    // here.
    boss->stopAllActions();
    boss->setPosition(900, 360);
    Soldier* soldier = enemyAt(Vec2(950, 360));
    startAiming(11);
    // The tap is 60 from the chariot and about 78 from the soldier. The soldier is therefore
    // within the radius of 200 as well, yet a chosen chariot takes the strike alone.
    tapAt(Vec2(900, 420));
    EXPECT_EQ(timeScale(), 1);
    step(0.6f);
    EXPECT_EQ(boss->getHP(),
              boss->getMaxHP() - static_cast<int>(boss->getMaxHP() * param(11, 1, "param2")));
    EXPECT_EQ(soldier->getHP(), soldier->getMaxHP());
    EXPECT_EQ(battle->getChosenBoss(), nullptr);
}

TEST_F(ChariotSkillsTest, WithNoTargetTheCountdownFiresNothing) {
    startAiming(12);
    step(6);
    EXPECT_EQ(battle->getAimingSkill(), 0);
    EXPECT_EQ(timeScale(), 1);
    EXPECT_FALSE(battle->getShaking());
}

TEST_F(ChariotSkillsTest, WithTheSpeedUpTheTimeScaleReturnsToTwo) {
    // Leaving the aiming has to bring back the speed set before it, here 2, and not simply 1.
    custom::send(JIASU, 1);
    startAiming(13);
    tapAt(Vec2(600, 300));
    EXPECT_EQ(timeScale(), 2);
}

TEST_F(ChariotSkillsTest, FireHurtsOneCatapultArrowsEveryCatapultInTheArea) {
    struct Case {
        int id;
        int hurt;
    };
    for (const Case& c : {Case{11, 2}, Case{12, 1}}) {
        SCOPED_TRACE(c.id);
        Caller* first = catapultAt(Vec2(700, 300));
        Caller* second = catapultAt(Vec2(760, 300));
        startAiming(c.id);
        // Halfway between the two, 30 from each, so both lie in the area and the count tells
        // whether the skill strikes one or all.
        tapAt(Vec2(730, 300));
        step(0.6f);
        const int hurt = (first->getHP() < first->getMaxHP() ? 1 : 0) +
                         (second->getHP() < second->getMaxHP() ? 1 : 0);
        EXPECT_EQ(hurt, c.hurt);
        // Moved far out of the area, so that the next case counts only its own pair. The 1.5 s
        // after that give this strike time to run out.
        first->setPosition(-2000, 0);
        second->setPosition(-2000, 0);
        step(1.5f);
    }
}

// Here param2 is the number of kills, and the soldiers use it up before the catapults get a share.
// Units beyond it lose the general's attack times param1, at least 1. All of this holds right
// after the tap, without a step.
TEST_F(ChariotSkillsTest, TheWhirlwindKillsTheFirstParam2UnitsSoldiersFirst) {
    ASSERT_EQ(param(15, 2, "param2"), 2);
    Soldier* soldiers[] = {enemyAt(Vec2(600, 300)), enemyAt(Vec2(620, 300)),
                           enemyAt(Vec2(640, 300))};
    Caller* catapults[] = {catapultAt(Vec2(660, 300)), catapultAt(Vec2(680, 300))};
    startAiming(15, 2);
    tapAt(Vec2(640, 320));
    const int amount = static_cast<int>(battle->getGeneral()->getAttack() * param(15, 2, "param1"));
    EXPECT_TRUE(soldiers[0]->getDead());
    EXPECT_TRUE(soldiers[1]->getDead());
    EXPECT_FALSE(soldiers[2]->getDead());
    EXPECT_EQ(soldiers[2]->getHP(), soldiers[2]->getMaxHP() - std::max(amount, 1));
    for (Caller* catapult : catapults) {
        EXPECT_FALSE(catapult->getDead());
        EXPECT_LT(catapult->getHP(), catapult->getMaxHP());
    }
}

TEST_F(ChariotSkillsTest, ASecondShakeWithinTheFirstDoesNothing) {
    battle->shockScreen();
    step(0.3f);
    battle->shockScreen();
    // Now 0.67 s after the first shake. Had the second call started it anew, its end would have
    // moved back by 0.3 s.
    step(0.37f);
    EXPECT_FALSE(battle->getShaking());
    EXPECT_EQ(battle->getPosition(), Vec2());
    battle->shockScreen();
    EXPECT_TRUE(battle->getShaking());
}

TEST_F(ChariotSkillsTest, ADecisionDuringTheAimingFiresNothing) {
    Soldier* soldier = enemyAt(Vec2(700, 271));
    startAiming(14);
    custom::send(GAME_RESULT, nullptr);
    scheduler()->setTimeScale(1);  // as the battle interface does
    // Longer than the whole countdown, so a timer left running would fire at the soldier in this
    // time and change the time scale again.
    step(7);
    EXPECT_EQ(battle->getAimingSkill(), 0);
    EXPECT_EQ(battle->getChildByName("shijian"), nullptr);
    EXPECT_EQ(battle->getChildByName("touch"), nullptr);
    EXPECT_EQ(battle->getBattlefield()->getChildByName("fanwei"), nullptr);
    EXPECT_EQ(soldier->getHP(), soldier->getMaxHP());
    EXPECT_EQ(timeScale(), 1);
}

TEST_F(ChariotSkillsTest, AGeneralSkillJustBeforeTheDecisionChangesNothingAfterIt) {
    custom::send(JIASU, 1);
    useGeneralSkill(10);
    // The decision catches the skill in the middle of its course. From then on it may neither
    // bring soldiers nor set the time scale back to 2.
    step(0.25f);  // 0.5 s of game time at double speed
    custom::send(GAME_RESULT, nullptr);
    scheduler()->setTimeScale(1);
    step(2);
    EXPECT_TRUE(battle->getPlayerSoldiers().empty());
    EXPECT_EQ(timeScale(), 1);
    EXPECT_EQ(battle->getChildByTag(PAUSE_EXEMPT_TAG), nullptr);
}

}  // namespace

namespace {

class SkillShotTest : public battle_test::BattleFixture {
  protected:
    SkillShotTest() : BattleFixture(Visible::GAME) {}
    // The scheduler belongs to the shared director, so a scale left over from the aiming would
    // slow the tests that follow.
    void TearDown() override {
        engine::Director::getInstance()->getScheduler()->setTimeScale(1);
        BattleFixture::TearDown();
    }
};

// At the game's size: the chariot skill's banner over the paused battle, then the aiming ring
// held over the enemies with the countdown at the top.
TEST_F(SkillShotTest, TheBannerAndTheAiming) {
    lineUp("maingeneralid", 1);
    // A fixed seed gives the battle the same random draws on each run, which keeps the pictures
    // comparable.
    seed(3);
    openBattle(101);
    fight();
    step(12);
    VariantMap use{{"id", 12}, {"quality", 3}, {"tag", 1}};
    custom::send(USE_CHARIOT_SKILL, use);
    step(0.4f);
    screen_test::Screenshot banner = screenshot("ChariotSkillBanner");
    ASSERT_GT(banner.width, 0);
    step(1.0f);
    // The touch is held and not released, so the ring stays up for the picture; the release
    // further down fires the skill.
    touches().began(1, Vec2(1100, 480));
    step(1.0f);
    screen_test::Screenshot aiming = screenshot("ChariotSkillAiming");
    ASSERT_GT(aiming.width, 0);
    EXPECT_NE(battle->getBattlefield()->getChildByName("fanwei"), nullptr);
    touches().ended(1, Vec2(1100, 480));
    step(2);
    VariantMap general{{"id", 3}, {"quality", 1}, {"tag", 2}};
    custom::send(USE_GENERAL_SKILL, general);
    step(0.4f);
    screenshot("GeneralSkillBanner");
}

}  // namespace
