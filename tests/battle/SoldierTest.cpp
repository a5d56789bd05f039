/*
 * Drives single soldiers through their stats, hits, walking, attacks and timed effects, and reads
 * the outcome from their getters, their children and the events they send. spawn wires a soldier
 * to the shared lists of both sides and puts it on the field; a case then calls its methods
 * directly and steps time to just before and just after a change is due. Random draws are scripted
 * where a critical hit matters. A second fixture at the end fills the field with both sides for a
 * screenshot.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleTips.h"
#include "battle/Boss.h"
#include "battle/Soldier.h"
#include "core/EventNames.h"
#include "core/Random.h"
#include "core/UIHelpers.h"
#include "data/Mission.h"
#include "engine/layout/Timeline.h"
#include "engine/platform/AudioSilent.h"
#include "engine/ui/TextAtlas.h"
#include "support/BattleFixture.h"

using engine::VariantMap;
using engine::Vec2;

namespace {

// A leader of blood 1000, attack 100, defence 250: an infantryman (id 1) has 400 hit points,
// attack 40, defence 100, walks 46.08 a second at 1280 wide and attacks once a second.
const VariantMap kLeader = {{"blood", 1000}, {"attack", 100}, {"defense", 250}};
// The same leader without defence, so that a hit can be read straight off the hit points: an
// infantryman's attack of 40 takes 40.
const VariantMap kNoDefence = {{"blood", 1000}, {"attack", 100}, {"defense", 0}};

class SoldierTest : public battle_test::BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        enemies = std::make_shared<SoldierList>();
        players = std::make_shared<SoldierList>();
        bosses = std::make_shared<BossList>();
        // Recorded from the start of each case, so a case that records other senders as well
        // clears the list before it counts.
        recordSenders(DELETE_DIAN);
        events.listen(ADD_BINGLIANG);
    }
    // Ids from 100 up are created as large soldiers. The soldier joins the list of its side, and
    // since the lists are shared, those spawned earlier can find it too: the area hits below reach
    // soldiers that came after the attacker.
    Soldier* spawn(int id, bool enemy, const Vec2& at = Vec2(600, 177), int lane = 0,
                   const VariantMap& leader = kLeader, bool helper = false) {
        Soldier* soldier = Soldier::create(leader, id, lane, enemy, id >= 100, helper);
        soldier->setData(nullptr, bosses, enemies, players);
        soldier->setPosition(at);
        battlefield()->addChild(soldier);
        (enemy ? enemies : players)->push_back(soldier);
        return soldier;
    }
    // The picture's timeline is found as the action carrying INVALID_TAG; the result is null if
    // there is none or it is of another kind.
    static engine::Timeline* timelineOf(Soldier* soldier) {
        return dynamic_cast<engine::Timeline*>(
            soldier->getPicture()->getActionByTag(engine::Action::INVALID_TAG));
    }
    // Counts the direct children that are BattleTips, the marks a running effect puts on the
    // soldier. Zero after an effect's end means it has tidied up.
    static int badges(Soldier* soldier) {
        int count = 0;
        for (engine::Node* child : soldier->getChildren()) {
            count += dynamic_cast<BattleTips*>(child) != nullptr;
        }
        return count;
    }

    std::shared_ptr<SoldierList> enemies;
    std::shared_ptr<SoldierList> players;
    std::shared_ptr<BossList> bosses;
};

TEST_F(SoldierTest, TakesItsStatsFromItsRowAndTheLeader) {
    Soldier* soldier = spawn(1, true);
    ASSERT_NE(soldier, nullptr);
    EXPECT_EQ(soldier->getMaxHP(), 400);
    EXPECT_EQ(soldier->getHP(), 400);
    EXPECT_EQ(soldier->getAttack(), 40);
    EXPECT_EQ(soldier->getDefense(), 100);
    EXPECT_FLOAT_EQ(soldier->getSpeed(), 1280 * 0.12f * 0.3f);
    EXPECT_EQ(soldier->getAttackDistance(), 19);
    EXPECT_EQ(soldier->getRange(), 153);
    EXPECT_FLOAT_EQ(soldier->getAttackRate(), 1);
    EXPECT_EQ(soldier->getBaoJiLv(), 5);
    EXPECT_EQ(soldier->getTag(), -60);
    // The box is centred on the soldier across and starts 50 below its position, while the foot
    // point lies 60 below. A large soldier doubles the offsets and both sides of the box.
    EXPECT_EQ(soldier->getRect(), engine::Rect(600 - 21.25f, 177 - 50, 42.5f, 106.25f));
    EXPECT_EQ(soldier->getFootPos(), Vec2(600, 117));

    Soldier* large = spawn(500, false);
    EXPECT_EQ(large->getTag(), -130);
    EXPECT_EQ(large->getRect(), engine::Rect(600 - 42.5f, 177 - 100, 85, 212.5f));
}

TEST_F(SoldierTest, CriticalFactorsKeepTheirTenths) {
    Soldier* soldier = spawn(1, true);  // 1.5 to 2.0
    // The draws count tenths above the lower bound: 0 gives 1.5 and 3 gives 1.8, which
    // whole-number arithmetic would lose.
    custom::Random::script({0, 3});
    EXPECT_FLOAT_EQ(soldier->getBaoJiDamage(), 1.5f);
    EXPECT_FLOAT_EQ(soldier->getBaoJiDamage(), 1.8f);
}

// `lost` is what a hit of 11 takes. The types form a ring, 1 over 2, 2 over 3 and 3 over 1: the
// stronger doubles to 22, the weaker halves to 5.5, cut to 5. Equal types and an attacker of type
// 0 leave it at 11.
struct Counter {
    int attackerType;
    int defenderId;
    int lost;
};

TEST_F(SoldierTest, SoldierTypesCounterEachOther) {
    // Ids 1, 4 and 7 are of types 1, 2 and 3; a hit of 11 on no defence.
    const Counter cases[] = {{1, 4, 22}, {1, 7, 5},  {1, 1, 11}, {2, 7, 22},
                             {2, 1, 5},  {3, 1, 22}, {3, 4, 5},  {0, 4, 11}};
    for (const Counter& c : cases) {
        SCOPED_TRACE(std::to_string(c.attackerType) + " on " + std::to_string(c.defenderId));
        Soldier* defender = spawn(c.defenderId, true, Vec2(600, 177), 0, kNoDefence);
        // A critical chance of 0 keeps the random draw out of the result.
        defender->hurt(11, 0, HurtType::PLAIN, 0, 0, c.attackerType);
        EXPECT_EQ(defender->getMaxHP() - defender->getHP(), c.lost);
    }
}

TEST_F(SoldierTest, DamageBelowOneStillTakesOne) {
    Soldier* soldier = spawn(1, true);
    soldier->hurt(0, 0, HurtType::PLAIN, 0, 0, 0);
    EXPECT_EQ(soldier->getHP(), 399);
    auto* number = seekChildByNameWithRetType<engine::TextAtlas>(soldier, "AtlasLabel_1");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getString(), ".1");
}

TEST_F(SoldierTest, AReductionHalvesAndInvincibilityTakesNothing) {
    Soldier* halved = spawn(1, true);
    // Five seconds at 50 percent: the hit of 100 below takes 50 of the 400.
    halved->halfHurt(5, 50);
    halved->hpReduce(100, HurtType::PLAIN);
    EXPECT_EQ(halved->getHP(), 350);

    Soldier* guarded = spawn(1, true);
    guarded->wuDi(5);
    // Drops the sounds asked for so far, so that the last check hears only what the two blocked
    // hits would have played.
    audio()->clearRequests();
    EXPECT_EQ(guarded->hurt(1000, 0, HurtType::PLAIN, 100, 2, 1), 0);
    EXPECT_EQ(guarded->hpReduce(1000, HurtType::SKILL), 0);
    EXPECT_EQ(guarded->getHP(), 400);
    EXPECT_TRUE(effectsPlayed().empty());
}

TEST_F(SoldierTest, ACriticalHitMultipliesAndAddsOne) {
    Soldier* soldier = spawn(1, true, Vec2(600, 177), 0, kNoDefence);
    // 9 is the highest draw still below the chance of 10. The hit then comes to 100 x 1.5 + 1 =
    // 151.
    custom::Random::script({9});
    soldier->hurt(100, 0, HurtType::PLAIN, 10, 1.5f, 0);
    EXPECT_EQ(soldier->getHP(), 400 - 151);
}

TEST_F(SoldierTest, DiesOnceThenLeavesTheField) {
    Soldier* soldier = spawn(1, true);
    // Held so that its parent can still be read after it has left the field.
    soldier->retain();
    EXPECT_EQ(soldier->hpReduce(400, HurtType::PLAIN), 1);
    EXPECT_TRUE(soldier->getDead());
    // The killing hit returned 1; a hit on the dead soldier returns 0 and must not announce the
    // death a second time, hence the single sender.
    EXPECT_EQ(soldier->hpReduce(400, HurtType::PLAIN), 0);
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_EQ(senders[0], soldier);
    step(0.1f);
    EXPECT_GE(timelineOf(soldier)->getCurrentFrame(), 90);
    // Together with the 0.1 s above this stops 0.05 s short of the removal, and the next step
    // passes it by as much.
    step(Soldier::REMOVE_SECONDS - 0.15f);
    EXPECT_NE(soldier->getParent(), nullptr);
    step(0.1f);
    EXPECT_EQ(soldier->getParent(), nullptr);
    soldier->release();
}

TEST_F(SoldierTest, OnlyALargeEnemyYieldsItsProvisions) {
    spawn(100, true)->hpReduce(100000, HurtType::PLAIN);
    ASSERT_EQ(events.of(ADD_BINGLIANG).size(), 1u);
    EXPECT_EQ(events.of(ADD_BINGLIANG)[0].value.asInt(), 10);

    // None of these adds to the one event already counted: a large soldier of the player's side, a
    // small enemy, and a large enemy under setLiJian when it dies.
    spawn(100, false)->hpReduce(100000, HurtType::PLAIN);
    spawn(1, true)->hpReduce(100000, HurtType::PLAIN);
    Soldier* turned = spawn(100, true);
    turned->setLiJian(5);
    turned->hpReduce(100000, HurtType::PLAIN);
    EXPECT_EQ(events.of(ADD_BINGLIANG).size(), 1u);
}

struct Kill {
    const char* name;
    bool helper;
    bool nuJi;
    int counted;
};

TEST_F(SoldierTest, HelpersAndFuriousSoldiersKillsCountForTheMission) {
    const Kill cases[] = {
        {"plain", false, false, 0}, {"helper", true, false, 1}, {"nuji", false, true, 1}};
    // An infantryman has 0.4 of the leader's blood, so 2.5 makes 1 hit point and the first blow
    // kills.
    const VariantMap weak = {{"blood", 2.5}, {"attack", 1}, {"defense", 0}};
    for (const Kill& c : cases) {
        SCOPED_TRACE(c.name);
        // The progress would otherwise carry over from the row before.
        data::Mission::getInstance()->resetTempProgress();
        Soldier* attacker = spawn(1, false, Vec2(600, 177), 0, kLeader, c.helper);
        if (c.nuJi) {
            // A rise of 0 leaves the critical chance alone, so the row tests the furious state and
            // nothing else.
            attacker->setNuJi(5, 0);
        }
        Soldier* victim = spawn(1, true, Vec2(610, 177), 0, weak);
        attacker->attack(victim, Soldier::SOLDIER);
        // Long enough for the first blow, which lands between 0.35 and 0.45 s after the attack
        // begins.
        step(0.45f);
        EXPECT_TRUE(victim->getDead());
        EXPECT_EQ(data::Mission::getInstance()->getTempProgress(), c.counted);
    }
}

TEST_F(SoldierTest, WalksAtItsSpeedWithTheClimbCapped) {
    Soldier* rider = spawn(4, true, Vec2(600, 177));  // movetime 0.20: 76.8 a second
    rider->moveToPosition(Vec2(0, 177), 0.5f);
    EXPECT_FLOAT_EQ(rider->getPositionX(), 600 - 38.4f);
    EXPECT_FLOAT_EQ(rider->getPositionY(), 177);

    rider->setPosition(600, 177);
    rider->moveToPosition(Vec2(590, 477), 0.1f);
    // At 76.8 a second, 0.1 s would allow 7.68 along this steep path, but the height changes by 5.
    // The last move, straight down, is held to the same 5.
    EXPECT_FLOAT_EQ(rider->getPositionY(), 177 + 5);

    rider->setPosition(600, 177);
    rider->moveToPosition(Vec2(600, 100), 0.1f);
    EXPECT_FLOAT_EQ(rider->getPositionX(), 600);
    EXPECT_FLOAT_EQ(rider->getPositionY(), 177 - 5);
}

TEST_F(SoldierTest, RunningToAnEnemyHoldsWithinFivePoints) {
    Soldier* soldier = spawn(1, false, Vec2(600, 177));
    soldier->moveToEnemy(Vec2(605, 177), 0.5f);
    EXPECT_FLOAT_EQ(soldier->getPositionX(), 600);
    // At a distance of exactly 5 the soldier stands still and yet counts as running; at 6 it
    // moves.
    EXPECT_TRUE(soldier->getRunStage());
    soldier->moveToEnemy(Vec2(606, 177), 0.5f);
    EXPECT_GT(soldier->getPositionX(), 600);
}

TEST_F(SoldierTest, TurningKeepsThePicturesScale) {
    Soldier* small = spawn(1, true);
    small->moveToPosition(Vec2(0, 177), FRAME);
    // Facing left is a negative horizontal scale, so a turn may change the sign but not the size.
    EXPECT_FLOAT_EQ(small->getPicture()->getScaleX(), -1.25f);
    EXPECT_FLOAT_EQ(small->getPicture()->getScaleY(), 1.25f);
    small->moveToPosition(Vec2(1000, 177), FRAME);
    EXPECT_FLOAT_EQ(small->getPicture()->getScaleX(), 1.25f);

    Soldier* large = spawn(300, true);  // the file's 0.65, doubled
    large->setFlipX(true);
    EXPECT_FLOAT_EQ(large->getPicture()->getScaleX(), -1.3f);
    // The mirrored scale must not reach the box, whose width stays positive.
    EXPECT_EQ(large->getRect().size.width, 85);
}

TEST_F(SoldierTest, HitsLandAfterTheDelayAndNotOnAGivenUpTarget) {
    Soldier* attacker = spawn(1, false, Vec2(600, 177));
    Soldier* target = spawn(1, true, Vec2(615, 177), 0, kNoDefence);
    // The first tick comes at once and its hit follows between 0.35 and 0.45 s, taking the
    // attacker's 40.
    attacker->attack(target, Soldier::SOLDIER);
    step(0.35f);
    EXPECT_EQ(target->getHP(), 400);
    step(0.1f);
    EXPECT_EQ(target->getHP(), 360);

    // The next tick comes at 1 s; stopping before its hit cancels it.
    step(0.6f);
    // Now at 1.05 s, between the second tick and its hit; half a second more would have been
    // enough for it to land.
    attacker->stopAttack();
    step(0.5f);
    EXPECT_EQ(target->getHP(), 360);
    EXPECT_FALSE(attacker->getAttackStage());
}

TEST_F(SoldierTest, ATargetThatDiesBeforeTheHitTakesNothing) {
    Soldier* attacker = spawn(1, false, Vec2(600, 177));
    Soldier* target = spawn(1, true, Vec2(615, 177));
    attacker->attack(target, Soldier::SOLDIER);
    step(0.1f);
    // Dies 0.1 s into the attack, with the blow already on its way.
    target->hpReduce(400, HurtType::SKILL);
    // A hit would draw the critical chance and the factor.
    custom::Random::script({77});
    step(0.4f);
    // The scripted number is still waiting, so nothing was drawn in between.
    EXPECT_EQ(custom::Random::next(), 77);
    // The attacker lets go of the dead target in its update, which the case calls itself.
    attacker->update();
    EXPECT_FALSE(attacker->getAttackStage());
}

TEST_F(SoldierTest, ShootersAnnounceTheirShotAThirdOfASecondAfterTheTick) {
    recordSenders(SODIER_SHOOT);
    recordSenders(HELPER_SHOOT);
    Soldier* enemyArcher = spawn(7, true, Vec2(700, 177));
    Soldier* target = spawn(1, false, Vec2(600, 177));
    // One list collects the senders of all the recorded events, so it is emptied right before the
    // attack.
    senders.clear();
    enemyArcher->attack(target, Soldier::SOLDIER);
    step(0.3f);
    EXPECT_TRUE(senders.empty());
    step(0.05f);
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_EQ(senders[0], enemyArcher);
    EXPECT_EQ(enemyArcher->getEnemyPos(), Vec2(600, 177));
    // The shot is merely announced, along with the position it is aimed at; the target loses
    // nothing at this moment.
    EXPECT_EQ(target->getHP(), target->getMaxHP());

    // The sender list does not tell which event arrived, so this part counts by name. The marksman
    // is spawned without the helper flag and still sends HELPER_SHOOT.
    events.listen(HELPER_SHOOT, SODIER_SHOOT);
    Soldier* marksman = spawn(700, false, Vec2(500, 177));
    marksman->attack(target, Soldier::SOLDIER);  // an odd target, but the shot is the point
    step(0.35f);
    EXPECT_EQ(events.of(HELPER_SHOOT).size(), 1u);
    EXPECT_EQ(events.of(SODIER_SHOOT).size(), 0u);
}

TEST_F(SoldierTest, AnAreaHitSparesOtherLanesButHitsChariotsAnywhere) {
    lineUp("maingeneralid", 2);
    startStage(101);
    Boss* boss = Boss::create(1, false);
    battlefield()->addChild(boss);
    step(2);
    boss->setPosition(640, 300);  // after its entry
    bosses->push_back(boss);

    // The other positions are measured from the target at x 620. The soldier on the other lane is
    // 10 away, closer than the one on the same lane at 20, so it can only be spared for its lane.
    // The far one shares the lane and is spared for its distance of 80. The boss, 20 away, is hit
    // with no regard to lanes.
    Soldier* burner = spawn(8, false, Vec2(500, 177), 0);
    Soldier* target = spawn(1, true, Vec2(620, 300), 0, kNoDefence);
    Soldier* sameLane = spawn(1, true, Vec2(640, 300), 0, kNoDefence);
    Soldier* otherLane = spawn(1, true, Vec2(630, 300), 1, kNoDefence);
    Soldier* far = spawn(1, true, Vec2(700, 300), 0, kNoDefence);
    const int bossHP = boss->getHP();
    burner->attack(target, Soldier::SOLDIER);
    step(0.55f);
    EXPECT_LT(target->getHP(), 400);
    EXPECT_LT(sameLane->getHP(), 400);
    EXPECT_EQ(otherLane->getHP(), 400);
    EXPECT_EQ(far->getHP(), 400);
    EXPECT_LT(boss->getHP(), bossHP);
    // This area hit wounds without slowing, unlike that of the freezers in the next case.
    EXPECT_FALSE(target->getSheShui());
}

TEST_F(SoldierTest, FreezingAreaHitsSlowWhatTheyHit) {
    // An ordinary soldier and a large one, which must slow in the same way.
    for (int id : {9, 900}) {
        SCOPED_TRACE(id);
        Soldier* freezer = spawn(id, false, Vec2(500, 177), 0);
        Soldier* target = spawn(1, true, Vec2(620, 300), 0, kNoDefence);
        const float speed = target->getSpeed();
        freezer->attack(target, Soldier::SOLDIER);
        step(0.6f);
        EXPECT_LT(target->getHP(), 400);
        EXPECT_TRUE(target->getSheShui());
        EXPECT_FLOAT_EQ(target->getSpeed(), speed * 0.5f);
        // The attack rate is the time between attacks, so slowing raises it, from 1 to 1.5, while
        // the speed is halved.
        EXPECT_FLOAT_EQ(target->getAttackRate(), 1.5f);
        // The first freezer would otherwise go on attacking beside the second one's target, and
        // its area hits could slow that one too. The 3 s let the running slow end.
        freezer->stopAttack();
        step(3);
    }
}

// Two casts, the second 1 s after the first, each 3 s long; the stat read before, during the
// first, during both, during the second alone and after both.
struct Overlap {
    const char* name;
    std::function<void(Soldier*)> first;
    std::function<void(Soldier*)> second;
    // Reading may change the soldier: the damage reduction row strikes it for 10 at each probe and
    // loses 41 of its 400 in all.
    std::function<float(Soldier*)> read;
    // Read at 0, 0.5, 1.5, 3.5 and 4.5 s; the casts start at 0 and 1 s and end at 3 and 4 s.
    float expected[5];
};

TEST_F(SoldierTest, OverlappingEffectsEachTakeTheirOwnChangeOff) {
    // Percentages compound: a defence of 100 goes to 150, then 225, and back to 150 when the first
    // cast takes its own factor off. Fury adds instead, 0.05 to 0.15 to 0.25. The damage reduction
    // does neither; the later cast counts, so 10 becomes 5 and then 8. The effects order their
    // arguments differently: manLi takes the seconds first, kuangNu last.
    const Overlap cases[] = {
        {"defence rises",
         [](Soldier* s) { s->defenseUp(3, 50); },
         [](Soldier* s) { s->defenseUp(3, 50); },
         [](Soldier* s) { return static_cast<float>(s->getDefense()); },
         {100, 150, 225, 150, 100}},
        {"strength",
         [](Soldier* s) { s->manLi(3, 50, 0); },
         [](Soldier* s) { s->manLi(3, 50, 0); },
         [](Soldier* s) { return s->getAttack(); },
         {40, 60, 90, 60, 40}},
        {"rage inside strength",
         [](Soldier* s) { s->kuangNu(0, 50, 3); },
         [](Soldier* s) { s->manLi(3, 50, 0); },
         [](Soldier* s) { return s->getAttack(); },
         {40, 60, 90, 60, 40}},
        {"slowing",
         [](Soldier* s) { s->setSheShui(3, 0.5f); },
         [](Soldier* s) { s->setSheShui(3, 0.5f); },
         [](Soldier* s) { return s->getSpeed() / (1280 * 0.12f * 0.3f); },
         {1, 0.5f, 0.25f, 0.5f, 1}},
        {"slowed attacks, then the freezing slow",
         [](Soldier* s) { s->setBingDong(50, 3); },
         [](Soldier* s) { s->BingDaoShi(); },
         [](Soldier* s) { return s->getAttackRate(); },
         {1, 1.5f, 2.25f, 1.5f, 1}},
        {"fury",
         [](Soldier* s) { s->setNuJi(3, 0.1f); },
         [](Soldier* s) { s->setNuJi(3, 0.1f); },
         [](Soldier* s) { return s->getCritRate(); },
         {0.05f, 0.15f, 0.25f, 0.15f, 0.05f}},
        {"invincibility",
         [](Soldier* s) { s->wuDi(3); },
         [](Soldier* s) { s->wuDi(3); },
         [](Soldier* s) { return s->getInvincible() ? 1.0f : 0.0f; },
         {0, 1, 1, 1, 0}},
        {"slowed state",
         [](Soldier* s) { s->setSheShui(3, 0.5f); },
         [](Soldier* s) { s->setSheShui(3, 0.5f); },
         [](Soldier* s) { return s->getSheShui() ? 1.0f : 0.0f; },
         {0, 1, 1, 1, 0}},
        {"damage reduction: the latest running cast",
         [](Soldier* s) { s->halfHurt(3, 50); },
         [](Soldier* s) { s->halfHurt(3, 20); },
         [](Soldier* s) {
             const int before = s->getHP();
             s->hpReduce(10, HurtType::SKILL);
             return static_cast<float>(before - s->getHP());
         },
         {10, 5, 8, 8, 10}},
    };
    for (const Overlap& c : cases) {
        SCOPED_TRACE(c.name);
        Soldier* soldier = spawn(1, false);
        float seen[5];
        seen[0] = c.read(soldier);
        c.first(soldier);
        step(0.5f);
        seen[1] = c.read(soldier);
        step(0.5f);
        c.second(soldier);
        step(0.5f);
        seen[2] = c.read(soldier);
        step(2);
        seen[3] = c.read(soldier);
        step(1);
        seen[4] = c.read(soldier);
        for (int i = 0; i < 5; ++i) {
            // Factors multiplied on and divided off again need not return to the exact float,
            // hence the tolerance.
            EXPECT_NEAR(seen[i], c.expected[i], 1e-4) << "probe " << i;
        }
        EXPECT_EQ(badges(soldier), 0);
        soldier->removeFromParent();
    }
}

TEST_F(SoldierTest, FreezingTicksEverySecondAndThawsAtItsEnd) {
    Soldier* soldier = spawn(1, true);
    // Each second takes 0.1 of the 400 hit points. Were the second cast counted, the losses would
    // double or new ticks would start.
    soldier->setBingShuang(3, 0.1f);
    soldier->setBingShuang(3, 0.1f);  // ignored: no second ticks
    // Times since the cast, not step lengths; the loop steps the difference. The tick at 3 s still
    // takes its 40, and the soldier is thawed by 3.1 s.
    const float probes[] = {0.95f, 1.05f, 2.05f, 2.9f, 3.1f};
    const int hp[] = {400, 360, 320, 320, 280};
    const bool frozen[] = {true, true, true, true, false};
    float now = 0;
    for (int i = 0; i < 5; ++i) {
        step(probes[i] - now);
        now = probes[i];
        EXPECT_EQ(soldier->getHP(), hp[i]) << now;
        EXPECT_EQ(soldier->getBingShuang(), frozen[i]) << now;
    }
    // No tick follows the thaw.
    step(2);
    EXPECT_EQ(soldier->getHP(), 280);
}

TEST_F(SoldierTest, GuardedEffectsIgnoreASecondCast) {
    Soldier* soldier = spawn(1, true);
    soldier->kuangNu(10, 50, 3);
    soldier->kuangNu(10, 50, 3);
    EXPECT_EQ(soldier->getAttack(), 60);
    // The soldier's own 5 percent and one rise of 10; a second rise would make 0.25.
    EXPECT_NEAR(soldier->getCritRate(), 0.15f, 1e-6);
    soldier->setBingDong(50, 3);
    soldier->setBingDong(50, 3);
    EXPECT_FLOAT_EQ(soldier->getAttackRate(), 1.5f);
    // The repeated casts add no badges to those of the first ones.
    EXPECT_EQ(badges(soldier), 3);
    step(3.05f);
    EXPECT_EQ(soldier->getAttack(), 40);
    EXPECT_FLOAT_EQ(soldier->getAttackRate(), 1);
    EXPECT_EQ(badges(soldier), 0);
}

TEST_F(SoldierTest, TheFreezingSlowIsNotDoubledButRenewed) {
    Soldier* soldier = spawn(1, true);
    const float speed = soldier->getSpeed();
    soldier->BingDaoShi();
    step(2);
    // Cast again 2 s in, the slow restarts its 3 s instead of halving the speed once more. It
    // therefore still holds at 4.5 s and is over at 5.1 s. Two setSheShui casts, by contrast,
    // stack to a quarter.
    soldier->BingDaoShi();
    EXPECT_FLOAT_EQ(soldier->getSpeed(), speed * 0.5f);
    step(2.5f);
    EXPECT_TRUE(soldier->getSheShui());
    step(0.6f);
    EXPECT_FALSE(soldier->getSheShui());
    EXPECT_FLOAT_EQ(soldier->getSpeed(), speed);
    EXPECT_FLOAT_EQ(soldier->getAttackRate(), 1);
}

TEST_F(SoldierTest, FuryReplacesItsBadge) {
    Soldier* soldier = spawn(1, false);
    soldier->setNuJi(3, 0.1f);
    step(1);
    soldier->setNuJi(3, 0.2f);
    // The second cast takes the first one's badge away before showing its own, although both
    // raises of the critical chance run on side by side.
    EXPECT_EQ(badges(soldier), 1);
    EXPECT_TRUE(soldier->getNuJi());
    // 3.5 s have passed: the first cast ended at 3 s, the second runs until 4 s.
    step(2.5f);
    // The first cast's end no longer clears the flag.
    EXPECT_TRUE(soldier->getNuJi());
    step(1);
    EXPECT_FALSE(soldier->getNuJi());
    EXPECT_EQ(badges(soldier), 0);
}

TEST_F(SoldierTest, StrengthTakesItsHitPointsOnlyWhenAsked) {
    Soldier* keeps = spawn(1, true);
    keeps->manLi(3, 50, 0);
    EXPECT_EQ(keeps->getHP(), 400);
    Soldier* pays = spawn(1, true);
    // The last argument is a price in percent of the hit points: 10 takes 40 of the 400.
    pays->manLi(3, 50, 10);
    EXPECT_EQ(pays->getHP(), 360);
}

TEST_F(SoldierTest, AShortBindingEndsBothItsEffects) {
    Soldier* soldier = spawn(1, true);
    soldier->setTianYi(1);
    EXPECT_TRUE(soldier->getTianYi());
    step(1.05f);
    EXPECT_FALSE(soldier->getTianYi());
    // At 2.05 s the binding is long over. The child with tag 8 is present 1.4 s into a 3 s
    // binding, as the second half shows, so a short one must not bring it up late or leave it
    // behind.
    step(1);
    EXPECT_EQ(soldier->getChildByName("tianyi"), nullptr);
    EXPECT_EQ(soldier->getChildByTag(8), nullptr);

    Soldier* bound = spawn(1, true, Vec2(700, 177));
    bound->setTianYi(3);
    step(1.4f);
    EXPECT_NE(bound->getChildByTag(8), nullptr);
    step(1.7f);
    EXPECT_EQ(bound->getChildByTag(8), nullptr);
}

TEST_F(SoldierTest, TouchingASoldierShowsItsReachAndHidesTheOthers) {
    Soldier* first = spawn(1, false, Vec2(400, 177));
    Soldier* second = spawn(7, false, Vec2(800, 177));
    // The reach markers are there from the start, and a touch makes them visible.
    auto* firstMarker = first->getChildByName("gongji");
    auto* secondMarker = second->getChildByName("gongji");
    touches().began(1, Vec2(400, 177));
    touches().ended(1, Vec2(400, 177));
    EXPECT_TRUE(firstMarker->isVisible());
    EXPECT_EQ(firstMarker->getOpacity(), 255);
    touches().began(2, Vec2(800, 177));
    touches().ended(2, Vec2(800, 177));
    EXPECT_FALSE(firstMarker->isVisible());
    EXPECT_TRUE(secondMarker->isVisible());
    step(3.1f);
    // The marker fades out, so its opacity is read here instead of its visibility.
    EXPECT_EQ(secondMarker->getOpacity(), 0);
}

}  // namespace

namespace {

// Kept apart from SoldierTest, whose lists and recorders this scene does without.
class SoldiersOnFieldTest : public battle_test::BattleFixture {};

// Both sides of every ordinary kind and three large ones, walking towards each other on the four
// lanes; one frozen, one with two badges.
TEST_F(SoldiersOnFieldTest, EveryKindStandsOnItsShadowFacingTheOtherSide) {
    // Required by setData but left empty, so the soldiers have nobody to fight and keep their
    // poses for the picture.
    auto enemies = std::make_shared<SoldierList>();
    auto players = std::make_shared<SoldierList>();
    auto bosses = std::make_shared<BossList>();
    const int heights[] = {177, 271, 365, 459};
    std::vector<Soldier*> shown;
    for (int id = 1; id <= 9; ++id) {
        for (bool enemy : {false, true}) {
            // The nine kinds go round the four lanes, so kinds 1, 5 and 9 share the first.
            const int lane = (id - 1) % 4;
            Soldier* soldier = Soldier::create(kLeader, id, lane, enemy, false, false);
            soldier->setData(nullptr, bosses, enemies, players);
            // Players stand from x 120 to 600 and enemies from 760 to 1240, 60 apart, which leaves
            // a gap in the middle.
            soldier->setPosition(enemy ? 700 + 60 * id : 60 + 60 * id, heights[lane]);
            battlefield()->addChild(soldier);
            // One frame of walking turns the soldier towards the other side and starts its walk
            // without moving it far.
            soldier->moveToPosition(Vec2(enemy ? 0 : 1280, heights[lane]), FRAME);
            shown.push_back(soldier);
        }
    }
    for (int id : {100, 500, 900}) {
        Soldier* large = Soldier::create(kLeader, id, 3, id == 900, true, false);
        large->setData(nullptr, bosses, enemies, players);
        // The two players land at x 100 and 180, the enemy at 1180, all above the four lanes.
        large->setPosition(id == 900 ? 1180 : 80 + id / 5, 600);
        battlefield()->addChild(large);
        large->moveToPosition(Vec2(id == 900 ? 0 : 1280, 600), FRAME);
    }
    // The list alternates player and enemy for each kind, so 0 and 2 are the players' soldiers of
    // kinds 1 and 2. The freeze takes no hit points, as its share is 0.
    shown[0]->setBingShuang(5, 0);
    shown[2]->defenseUp(5, 50);
    shown[2]->wuDi(5);
    step(0.2f);
    screen_test::Screenshot shot = screenshot("BattleSoldiers");
    EXPECT_GT(shot.width, 0);
}

}  // namespace
