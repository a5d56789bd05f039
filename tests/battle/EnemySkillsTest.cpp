/*
 * Casts enemy skills by number into a running battle scene and checks what they leave behind:
 * catapults, tigers, fences, Draviks or a silenced button. Most tests go through cast(), which
 * starts a skill and steps past its banner, so the checks see the effect just begun. Soldiers and
 * scripted random draws must be in place before the cast, because the effect picks its targets and
 * lanes when it starts. Contact damage is checked by calling bossSkill() by hand, without time
 * passing between two passes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle/BattleUI.h"
#include "battle/Dravik.h"
#include "battle/LiBa.h"
#include "core/UIHelpers.h"
#include "tests/battle/SkillsFixture.h"

using engine::Vec2;

namespace {

class EnemySkillsTest : public battle_test::SkillsFixture {
  protected:
    // The banner shows 1.2 s before the effect.
    void cast(int sid, int attack = 100) {
        // The extra frame carries the clock past the banner's end, so the effect has started when
        // cast() returns.
        castEnemySkill(sid, attack);
        step(1.2f + FRAME);
    }
    // The fliers heading right to left (type 7).
    int tigerFliers() const {
        // Fliers are told apart by their horizontal scale alone, so another battlefield child at
        // exactly -4 would be counted too.
        int count = 0;
        for (engine::Node* child : battle->getBattlefield()->getChildren()) {
            count += child->getScaleX() == -4 ? 1 : 0;
        }
        return count;
    }
};

TEST_F(EnemySkillsTest, CatapultsComeAboveAndBelowTheMiddleOnlyWhereMissing) {
    // With an empty field both heights are missing: the upper catapult comes first, then the
    // lower, 100 either side of 360.
    cast(301);
    ASSERT_EQ(battle->getCatapults().size(), 2u);
    EXPECT_EQ(battle->getCatapults()[0]->getPositionY(), 460);
    EXPECT_EQ(battle->getCatapults()[1]->getPositionY(), 260);
    events.listen(BOOS_SKILL);
    cast(301);  // two on the field: dropped, no banner
    EXPECT_EQ(battle->getCatapults().size(), 2u);
    EXPECT_EQ(battle->getChildByTag(PAUSE_EXEMPT_TAG), nullptr);
}

TEST_F(EnemySkillsTest, WithOneCatapultAtTheUpperHeightOnlyTheLowerComes) {
    Caller* upper = catapultAt(Vec2(1000, 460));
    // The pointer carries the number 460 itself and points at nothing, so it must not be
    // dereferenced or freed.
    upper->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(460)));
    cast(301);
    ASSERT_EQ(battle->getCatapults().size(), 2u);
    EXPECT_EQ(battle->getCatapults()[1]->getPositionY(), 260);
    EXPECT_NEAR(battle->getCatapults()[1]->getPositionX(), 1280, 5);  // walking in from x = w
}

TEST_F(EnemySkillsTest, TigersGoAtEachSoldierAndOneMoreAtTheChariot) {
    Soldier* soldier = playerAt(Vec2(500, 271));
    const int chariotHP = battle->getGeneral()->getHP();
    cast(703);  // three tigers, damage factor 2
    // The targets decide the count, not the skill's three: one soldier plus the chariot makes two.
    EXPECT_EQ(tigerFliers(), 2);
    step(1.2f);
    EXPECT_EQ(tigerFliers(), 0);
    // Attack 100 times factor 2 takes 200; a soldier with only 150 hit points ends at 0, not at
    // -50.
    EXPECT_EQ(soldier->getHP(), std::max(0, soldier->getMaxHP() - 200));
    EXPECT_LT(battle->getGeneral()->getHP(), chariotHP);
}

TEST_F(EnemySkillsTest, FencesWithoutPlayerSoldiersStandAt400InRandomLanes) {
    // The draws are used in order, one lane per fence: lane 1 gives 130 + 95 + 47 = 272, lane 3
    // gives 130 + 285 + 47 = 462.
    custom::Random::script({1, 3});
    cast(1301);
    const auto& fences = battle->getPlayerStopFences();
    ASSERT_EQ(fences.size(), 2u);
    EXPECT_EQ(fences[0]->getPosition(), Vec2(400, 130 + 95 + 47));
    EXPECT_EQ(fences[1]->getPosition(), Vec2(400, 130 + 3 * 95 + 47));
    EXPECT_EQ(fences[0]->getMaxHP(), 900);
}

TEST_F(EnemySkillsTest, TheDraviksDamageTruncatesTwice) {
    cast(1401, 100);  // (100 / 30 = 3) × 150 / 100 = 4.5
    // Both truncations matter: with 100 / 30 kept as a fraction the result would be 5.
    EXPECT_EQ(battle->getEnemyDravikDamage(), 4);
    ASSERT_EQ(battle->getEnemyDraviks().size(), 1u);
    EXPECT_EQ(battle->getEnemyDraviks()[0]->getPosition(), Vec2(1180, 360));
    step(5);
    EXPECT_TRUE(battle->getEnemyDraviks().empty());
}

TEST_F(EnemySkillsTest, TheEnemyDravikHitsTheChariotOncePerFifthOfASecond) {
    // By the same formula, 3000 / 30 = 100, times 1.5 makes a damage of 150.
    cast(1401, 3000);
    Dravik* dravik = battle->getEnemyDraviks().at(0);
    General* chariot = battle->getGeneral();
    const int before = chariot->getHP();
    dravik->setPosition(chariot->getPosition());
    battle->bossSkill();
    const int once = before - chariot->getHP();
    EXPECT_GT(once, 0);
    // Put back on the chariot, so that the missing second hit comes from the interval and not from
    // a lost contact.
    dravik->setPosition(chariot->getPosition());
    battle->bossSkill();
    EXPECT_EQ(before - chariot->getHP(), once);
}

TEST_F(EnemySkillsTest, ACastDuringTheAimingIsDropped) {
    useChariotSkill(11);
    step(1.3f);
    ASSERT_EQ(battle->getAimingSkill(), 11);
    castEnemySkill(301);
    // Longer than the 1.2 s banner, so a cast that was accepted would have brought its catapults
    // by now.
    step(2);
    EXPECT_TRUE(battle->getCatapults().empty());
}

TEST_F(EnemySkillsTest, WithSpeedUpTheBannerEndsAtDoubleSpeed) {
    custom::send(JIASU, 1);
    cast(301);
    EXPECT_EQ(timeScale(), 2);
}

// The silence through the battle's own interface: the flier flies to the ring of the general
// skill button it silences, and that button takes no touch until its count ends.
TEST_F(EnemySkillsTest, ASilenceFliesToTheInterfacesButtonAndHoldsIt) {
    auto* ui = dynamic_cast<BattleUI*>(battle->getChildByName("panel"));
    ASSERT_NE(ui, nullptr);
    fight();
    const auto generalLooks = [ui] {
        std::vector<BattleUI::ButtonLook> looks = ui->skillButtonLooks();
        // Needs at least one look in the list; the two generals' buttons remain and are read
        // afresh at each call.
        looks.erase(looks.begin());  // the chariot's
        return looks;
    };
    ASSERT_EQ(generalLooks().size(), 2u);
    // Stops once both buttons are ready, after 40 s at the latest. A button still cooling down
    // would refuse the taps below for the wrong reason.
    for (int s = 0; s < 40 && !(generalLooks()[0].ready && generalLooks()[1].ready); ++s) {
        step(1);  // the opening cooldowns
    }
    events.listen(USE_GENERAL_SKILL);
    cast(202);  // five seconds
    engine::Node* flier = nullptr;
    for (engine::Node* child : battle->getChildren()) {
        flier = child->getLocalZOrder() == 6 && child->getScaleX() == 2 ? child : flier;
    }
    ASSERT_NE(flier, nullptr);
    // Landing takes the flier off its parent; this reference keeps it readable for the position
    // and parent checks until the release below.
    flier->retain();
    step(0.5f);
    // Either general may be hit, so the silenced button is found by its visible picture.
    std::vector<engine::Widget*> silenced;
    for (const BattleUI::ButtonLook& look : generalLooks()) {
        if (seekChildByName(look.button, "Image_1")->isVisible()) {
            silenced.push_back(look.button);
        }
    }
    ASSERT_EQ(silenced.size(), 1u);
    const Vec2 ring = worldPosition(seekChildByName(silenced[0], "timer"));
    EXPECT_NEAR(flier->getPosition().x, ring.x, 1);
    EXPECT_NEAR(flier->getPosition().y, ring.y, 1);
    EXPECT_EQ(flier->getParent(), nullptr);
    flier->release();

    tap(silenced[0]);
    step(4.9f);  // 5.4 s after the call: its count shows 0
    tap(silenced[0]);
    EXPECT_TRUE(events.of(USE_GENERAL_SKILL).empty());
    // Now 5.6 s after the call. The five seconds count from the landing, not from the call, which
    // is why the tap at 5.4 s was still refused.
    step(0.2f);
    tap(silenced[0]);
    EXPECT_EQ(events.of(USE_GENERAL_SKILL).size(), 1u);
}

// Under the sanitizers: the flier lands on a soldier the battle freed during its flight.
TEST_F(EnemySkillsTest, ATigersTargetKilledDuringTheFlight) {
    fight();
    Soldier* soldier = playerAt(Vec2(300, 271));
    cast(701);
    // One more than the maximum kills whatever the soldier has left. The pointer must not be used
    // after the next step.
    soldier->hpReduce(soldier->getMaxHP() + 1, HurtType::SKILL);
    step(2);
    EXPECT_EQ(tigerFliers(), 0);
}

}  // namespace
