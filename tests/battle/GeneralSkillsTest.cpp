/*
 * Uses the player's general skills by number and quality and checks their effects on the field:
 * flames, tigers, towers, caltrops, fences, turned soldiers and Draviks. use() starts a skill and
 * steps just past its one-second delay, while param() reads the same skill's numbers from the data
 * tables. Several tests first assert a table value, so that a changed table fails there and not in
 * a later count. Enemies are placed before use(), since the effect takes its targets when it
 * starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "battle/Bullet.h"
#include "battle/DiCiRow.h"
#include "battle/Dravik.h"
#include "battle/HuBen.h"
#include "battle/JianTa.h"
#include "battle/LiBa.h"
#include "data/Skill.h"
#include "tests/battle/SkillsFixture.h"

using engine::Vec2;

namespace {

class GeneralSkillsTest : public battle_test::SkillsFixture {
  protected:
    // The skill's effect starts 1 s after its use.
    void use(int id, int quality = 1) {
        useGeneralSkill(id, quality);
        step(1.0f + FRAME);
    }
    float param(int id, int quality, const char* name) const {
        return data::Skill::getInstance()->getSkillData(id, quality)[name].asFloat();
    }
};

TEST_F(GeneralSkillsTest, TheFlameTicksTwiceASecondOfItsLength) {
    // Three seconds at two ticks a second make the six flames expected below.
    ASSERT_EQ(param(1, 1, "param1"), 3);
    std::set<Bullet*> flames;
    use(1);
    // 240 frames are 4 s, one second beyond the skill's length, so a seventh flame would be
    // caught.
    for (int frame = 0; frame < 4 * 60; ++frame) {
        for (Bullet* flame : battle->getFlameBullets()) {
            // A flame stays listed over many frames; insert() reports it as new only once, so it
            // gets one retain, matched by one release at the end.
            if (flames.insert(flame).second) {
                flame->retain();  // so no later flame takes a freed one's address
            }
        }
        stepFrames(1);
    }
    EXPECT_EQ(flames.size(), 6u);
    for (Bullet* flame : flames) {
        flame->release();
    }
}

TEST_F(GeneralSkillsTest, TigersRunAtTargetsThenFromTheLeftEdge) {
    // Four tigers for two targets: two run at the heights of the soldier and the catapult, the
    // other two at random heights.
    ASSERT_EQ(param(3, 3, "param1"), 4);
    enemyAt(Vec2(900, 271));
    catapultAt(Vec2(1000, 365));
    use(3, 3);
    std::vector<float> heights;
    for (HuBen* tiger : battle->getTigers()) {
        heights.push_back(tiger->getPositionY());
    }
    ASSERT_EQ(heights.size(), 4u);
    EXPECT_EQ(heights[0], 271);
    EXPECT_EQ(heights[1], 365);
    for (size_t k = 2; k < 4; ++k) {  // the middle half of the screen
        EXPECT_GE(heights[k], 180);
        EXPECT_LT(heights[k], 540);
    }
}

TEST_F(GeneralSkillsTest, FiveTowersFillTheLanesInTheirOrder) {
    ASSERT_EQ(param(18, 5, "param1"), 5);
    enemyAt(Vec2(900, 271));
    use(18, 5);
    std::vector<Vec2> places;
    for (JianTa* tower : battle->getPlayerTowers()) {
        places.push_back(tower->getPosition());
    }
    // The first tower stands 100 left of the enemy at 900 and each next one 25 further left. Four
    // lanes serve five towers, so the fifth is back at 241.
    EXPECT_EQ(places,
              (std::vector<Vec2>{{800, 241}, {775, 335}, {750, 147}, {725, 429}, {700, 241}}));
    step(param(18, 5, "param2"));
    EXPECT_TRUE(battle->getPlayerTowers().empty());
}

TEST_F(GeneralSkillsTest, CaltropsStrikeEverySecondAndTheRowGoes) {
    ASSERT_EQ(param(19, 1, "param2"), 3);
    Soldier* soldier = enemyAt(Vec2(600, 270));
    // Moves the soldier so that its foot point, not its position, lands on (600, 270). With a foot
    // 30 below the position, the position becomes y = 300.
    soldier->setPosition(Vec2(600, 270) - (soldier->getFootPos() - soldier->getPosition()));
    use(19);
    ASSERT_EQ(battle->getCaltropRows().size(), 1u);
    const int amount =
        static_cast<int>(static_cast<float>(battle->getCaltropDamage()) * param(19, 1, "param3"));
    // Also keeps the division in strikes() from dividing by zero.
    ASSERT_GT(amount, 0);
    // Counts strikes from the hit points lost: at 20 a strike, a loss of 60 is 3. The soldier has
    // to outlive all four for this to hold.
    auto strikes = [&] { return (soldier->getMaxHP() - soldier->getHP()) / amount; };
    // The first strike falls at the start, so a length of 3 s gives four: at 0, 1, 2 and 3 s.
    EXPECT_EQ(strikes(), 1);
    for (int k = 2; k <= 4; ++k) {
        step(1);
        EXPECT_EQ(strikes(), k);
    }
    step(0.25f);
    EXPECT_TRUE(battle->getCaltropRows().empty());
    step(1);
    EXPECT_EQ(strikes(), 4);
}

TEST_F(GeneralSkillsTest, FencesWithoutEnemiesStandAtTheRightInRandomLanes) {
    // Lane 2 gives 130 + 190 + 47 = 367, lane 3 gives 130 + 285 + 47 = 462.
    custom::Random::script({2, 3});
    use(20);
    const auto& fences = battle->getEnemyStopFences();
    ASSERT_EQ(fences.size(), 2u);
    EXPECT_EQ(fences[0]->getPosition(), Vec2(880, 130 + 2 * 95 + 47));
    EXPECT_EQ(fences[1]->getPosition(), Vec2(880, 130 + 3 * 95 + 47));
    EXPECT_EQ(fences[0]->getDao(), 2);
}

TEST_F(GeneralSkillsTest, TurnedSoldiersReturnAliveAndStayDead) {
    Soldier* alive = enemyAt(Vec2(700, 271));
    Soldier* doomed = enemyAt(Vec2(750, 271));
    use(4);
    ASSERT_TRUE(battle->getEnemySoldiers().empty());
    ASSERT_EQ(battle->getPlayerSoldiers().size(), 2u);
    // Killed while on the player's side. The revert passes over it, so it stays in the player's
    // list while the living one goes back.
    doomed->hpReduce(doomed->getMaxHP() + 1, HurtType::SKILL);
    step(param(4, 1, "param2"));
    EXPECT_EQ(battle->getEnemySoldiers().size(), 1u);
    EXPECT_EQ(battle->getEnemySoldiers().front(), alive);
    EXPECT_EQ(battle->getPlayerSoldiers().size(), 1u);
    EXPECT_EQ(battle->getPlayerSoldiers().front(), doomed);
}

TEST_F(GeneralSkillsTest, TwoDraviksOnOneSoldierHitItOncePerFifthOfASecond) {
    Soldier* soldier = enemyAt(Vec2(600, 300));
    battle->addDravik(false, soldier->getPosition(), 10);
    battle->addDravik(false, soldier->getPosition(), 10);
    use(17);  // sets the Dravik damage; its own Draviks start at the chariot, far away
    const int before = soldier->getHP();
    // Only the two Draviks added by the test are beyond x = 300; they are put back on the soldier
    // before each pass, so a missing hit cannot be a missed contact.
    for (Dravik* dravik : battle->getPlayerDraviks()) {
        if (dravik->getPositionX() > 300) {
            dravik->setPosition(soldier->getPosition());
        }
    }
    battle->generalSkill();
    const int once = before - soldier->getHP();
    // Two Draviks touch the soldier in one pass, yet it loses a single damage, at least 1.
    EXPECT_EQ(once, std::max(1, battle->getPlayerDravikDamage()));
    step(0.1f);
    for (Dravik* dravik : battle->getPlayerDraviks()) {
        if (dravik->getPositionX() > 300) {
            dravik->setPosition(soldier->getPosition());
        }
    }
    battle->generalSkill();
    EXPECT_EQ(before - soldier->getHP(), once);
    // 0.25 s after the first hit, past the fifth of a second, so exactly one more hit lands.
    step(0.15f);
    for (Dravik* dravik : battle->getPlayerDraviks()) {
        if (dravik->getPositionX() > 300) {
            dravik->setPosition(soldier->getPosition());
        }
    }
    battle->generalSkill();
    EXPECT_EQ(before - soldier->getHP(), 2 * once);
}

// Under the sanitizers: the revert reads a soldier that the battle freed meanwhile.
TEST_F(GeneralSkillsTest, ATurnedSoldierFreedBeforeItsRevert) {
    fight();
    Soldier* turned = enemyAt(Vec2(700, 271));
    use(4);
    ASSERT_EQ(battle->getEnemySoldiers().size(), 0u);
    turned->hpReduce(turned->getMaxHP() + 1, HurtType::SKILL);
    step(param(4, 1, "param2") + 0.5f);  // removed at 0.7 s, dropped by the frame, reverted
    // The freed soldier's pointer is not read here; an empty list passes as well.
    for (Soldier* soldier : battle->getEnemySoldiers()) {
        EXPECT_FALSE(soldier->getDead());
    }
}

}  // namespace
