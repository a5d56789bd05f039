/*
 * Checks how an enemy boss gets its stats from the stage tables, how timed effects hold, hurt or
 * shield it, when it casts, and what its death reports. Most tests start a stage, place a boss,
 * move time on with step and then read the boss, the recorded events or the mission progress.
 * Changes to the database come before the stage starts, because the boss is built from the stage's
 * data. Tests that count events clear the recorder first, so that only the part under test is
 * counted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/BattleTips.h"
#include "battle/Boss.h"
#include "core/DBSqlite.h"
#include "core/EventNames.h"
#include "core/Random.h"
#include "core/UIHelpers.h"
#include "data/Battle.h"
#include "data/Dialogue.h"
#include "data/General.h"
#include "data/Level.h"
#include "data/Mission.h"
#include "data/Music.h"
#include "data/NumericalHelp.h"
#include "engine/platform/AudioSilent.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "support/BattleFixture.h"

using engine::VariantMap;
using engine::Vec2;

namespace {

// Stage 1-1: enemy general 43 (quality 1) enters at once, shoots every 4 s and casts every
// 45 s; its chariot is chariot 1 at level 1.
constexpr int STAGE = 101;
constexpr int GID = 43;
// Seconds after which a boss placed at x 1380 is expected to stand at x 1180.
constexpr float ENTRY = 2;
constexpr float CAST_SECONDS = 45;

class BossTest : public battle_test::BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        lineUp("maingeneralid", 2);
    }

    // Needs a started stage. The battlefield holds the boss, so the returned pointer must not be
    // used once the boss has left the field.
    Boss* place(int number = 1, bool exempt = false) {
        Boss* boss = Boss::create(number, exempt);
        boss->setPosition(1380, 360);
        battlefield()->addChild(boss);
        return boss;
    }
    // A boss of stage 1-1 that has driven in.
    Boss* arrived() {
        startStage(STAGE);
        Boss* boss = place();
        step(ENTRY);
        return boss;
    }
    // Looks at direct children only; a bar nested deeper is not counted.
    static int bars(Boss* boss) {
        int count = 0;
        for (engine::Node* child : boss->getChildren()) {
            count += dynamic_cast<engine::ProgressTimer*>(child) != nullptr;
        }
        return count;
    }
    static int progressOf(int panel) {
        return data::Mission::getInstance()->getPanelByPiD(panel)["progress"].asInt();
    }
    // Counts since the last events.clear().
    size_t casts() const { return events.of(BOOS_SKILL).size(); }
    // The boss's defence, read off a hit too strong to be floored.
    static int defenseOf(Boss* boss) {
        // The hit costs 100000 minus the defence, so a loss of 99900 points means a defence of
        // 100. Each probe therefore takes almost 100000 points, and the boss needs far more health
        // than that to be probed repeatedly.
        const int before = boss->getHP();
        // A fixed roll keeps chance out of the measured damage.
        custom::Random::script({99});
        boss->hurt(100000, 0, 0, 1);
        return 100000 - (before - boss->getHP());
    }
};

// Levels go in bands of twenty: 20 is the last of quality 1, 21 the first of quality 2, and 100
// still gives 5. Outside 1 to 100 the bands do not apply: 101 gives 0, while 0 and -3 give 2.
TEST_F(BossTest, ChariotQualityFollowsItsLevel) {
    const struct {
        int level;
        int quality;
    } cases[] = {{1, 1}, {20, 1}, {21, 2}, {61, 4}, {100, 5}, {101, 0}, {0, 2}, {-3, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(Boss::qualityOfLevel(c.level), c.quality) << c.level;
    }
}

TEST_F(BossTest, StatsComeFromTheStageAndItsEnemyGeneral) {
    startStage(STAGE);
    // Drops whatever starting the stage recorded, so that ADD_BOSS must be the only event of the
    // placing.
    events.clear();
    recordSenders(ADD_BOSS);
    Boss* boss = place();
    VariantMap general = data::Battle::getInstance()->getLevelGeneralById(1);
    const int chariotAttack = data::NumericalHelp::chariotAttributeCaculate(1, 1, 1, 1);
    // The 3 is the stage's g1_blood_time, the multiplier that the strengthening test reads from
    // the table.
    EXPECT_EQ(boss->getMaxHP(), 3 * general["blood"].asInt());
    EXPECT_EQ(boss->getHP(), boss->getMaxHP());
    // The division is done in floats and cut off afterwards: a sum of 410 gives 20.5 and so an
    // attack of 20.
    EXPECT_EQ(boss->getAttack(),
              static_cast<int>((general["attack"].asInt() + chariotAttack) / (4 * 5.0f)));
    EXPECT_EQ(boss->getCID(), 1);
    EXPECT_EQ(boss->getQuality(), 1);
    EXPECT_EQ(boss->getChariotStr(), "baizhanche.csb");
    EXPECT_EQ(boss->getBaoJiLv(), 5);
    EXPECT_LT(boss->getChildByName("baizhanche")->getScaleX(), 0);  // faces left
    EXPECT_EQ(boss->getScale(), 0.5f);
    EXPECT_EQ(boss->getTag(), -110);
    EXPECT_EQ(events.names(), std::vector<std::string>{ADD_BOSS});
    EXPECT_EQ(senders, std::vector<void*>{boss});

    step(ENTRY);
    EXPECT_EQ(boss->getPosition(), Vec2(1180, 360));
    auto* line = seekChildByNameWithRetType<engine::Text>(boss, "Text_1");
    ASSERT_NE(line, nullptr);
    const std::string text = line->getString();
    EXPECT_EQ(text, data::Dialogue::getInstance()->getBossDialogueByNum(1));
    // Allows a second for every 18 bytes, rounded down, and one more: 40 bytes wait 3 seconds.
    step(text.size() / 18 + 1);
    EXPECT_EQ(seekChildByName(boss, "Text_1"), nullptr);
}

TEST_F(BossTest, OnlyTheFirstBossOfAFirstPlayIsStrengthenedAndNeverOnStage104) {
    // Two bosses are placed in each case, the second never exempt, and the flag is read between
    // them. On stage 210 the first boss uses the flag up, so the second is plain; an exempt boss
    // leaves it at 1 for the second to take. Stage 104 strengthens neither, even with the flag
    // raised, and leaves it at 1.
    const struct {
        const char* name;
        int stage;
        bool raiseFlag;
        bool exempt;
        bool strengthened;
        int flagAfter;
        bool laterStrengthened;
    } cases[] = {
        {"a first play", 210, false, false, true, 0, false},
        {"an exempt boss", 210, false, true, false, 1, true},
        {"stage 104", 104, true, false, false, 1, false},
        {"a stage without the flag", 101, false, false, false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stage 2-10 is strengthened by 1.2 on its first play.
        db()->query("UPDATE `level` SET `strong` = 1 WHERE `lid` = 210");
        startStage(c.stage);
        if (c.raiseFlag) {
            data::Level::getInstance()->add104();
        }
        data::Battle* battle = data::Battle::getInstance();
        const int blood = battle->getCurrentData()["g1_blood_time"].asInt() *
                          battle->getLevelGeneralById(1)["blood"].asInt();
        // The cast drops the fraction: 1001 points at 1.2 become 1201.
        const int strengthened = static_cast<int>(blood * data::Level::getInstance()->getCoe());
        // If both numbers were equal on stage 210, the checks below could not tell a strengthened
        // boss from a plain one.
        ASSERT_TRUE(c.stage != 210 || strengthened > blood);

        EXPECT_EQ(place(1, c.exempt)->getMaxHP(), c.strengthened ? strengthened : blood);
        EXPECT_EQ(data::Level::getInstance()->getFirst(), c.flagAfter);
        EXPECT_EQ(place(1)->getMaxHP(), c.laterStrengthened ? strengthened : blood)
            << "the next boss";
        // Bosses of one case must not stand on the field during the next.
        battlefield()->removeAllChildren();
    }
}

TEST_F(BossTest, FreezingHoldsTheBossOnceWithOneBarAndTicksEverySecond) {
    Boss* boss = arrived();
    // The share is taken of the maximum health, not of what is left, so every tick is equally
    // large.
    const int tick = static_cast<int>(boss->getMaxHP() * 0.05f);
    boss->setBingShuang(3, 0.05f);
    EXPECT_EQ(bars(boss), 1);
    boss->setBingShuang(3, 0.05f);  // ignored while frozen
    EXPECT_EQ(bars(boss), 1);
    EXPECT_EQ(boss->getChildByName("baizhanche")->getColor(), engine::Color3B(88, 94, 104));

    const int full = boss->getHP();
    step(0.5f);
    EXPECT_EQ(boss->getHP(), full);  // the first tick comes after a second
    step(1);
    EXPECT_EQ(boss->getHP(), full - tick);
    // At 3.5 s the ticks of seconds 1, 2 and 3 have landed: the last one falls together with the
    // end of the freeze and is not lost. The next reading, at 5.5 s, shows that no fourth follows.
    step(2);
    EXPECT_EQ(boss->getHP(), full - 3 * tick);
    step(2);
    EXPECT_EQ(boss->getHP(), full - 3 * tick);
    EXPECT_EQ(boss->getChildByName("baizhanche")->getColor(), engine::Color3B(255, 255, 255));
}

TEST_F(BossTest, AWhirlwindTicksAtOnceAndThenEverySecond) {
    Boss* boss = arrived();
    const int tick = static_cast<int>(boss->getMaxHP() * 0.05f);
    const int full = boss->getHP();
    // Three seconds give ticks at 0, 1 and 2 and none at 3, so the total is the same three as for
    // a freeze, only a second earlier.
    boss->setKuangFeng(3, 0.05f);
    EXPECT_EQ(boss->getHP(), full - tick);
    EXPECT_NE(boss->getChildByName("kuangfeng"), nullptr);
    boss->setKuangFeng(3, 0.05f);  // ignored while it blows
    EXPECT_EQ(boss->getHP(), full - tick);
    // The extra 0.05 keeps the readings just behind the tick moments, at 1.05 and 2.05 s.
    step(1.05f);
    EXPECT_EQ(boss->getHP(), full - 2 * tick);
    step(1);
    EXPECT_EQ(boss->getHP(), full - 3 * tick);
    step(2);
    EXPECT_EQ(boss->getHP(), full - 3 * tick);
    EXPECT_EQ(boss->getChildByName("kuangfeng"), nullptr);
}

TEST_F(BossTest, AFrozenBossNeitherAimsNorCastsAndItsWaitGoesOnWhereItStopped) {
    Boss* boss = arrived();
    events.clear();
    step(10);
    // A share of 0 freezes without damage, leaving only the hold on the boss to be tested.
    boss->setBingShuang(10, 0);
    const float aim = boss->getRotation();
    boss->attack(boss->getPDPosition() + Vec2(-100, 100), Vec2());
    EXPECT_EQ(boss->getRotation(), aim);

    // The clock reaches 50 s, but only 40 of them count as waiting, so 5 s are still to go.
    step(CAST_SECONDS - 10 + 5);  // past the unfrozen time of the cast
    EXPECT_EQ(casts(), 0u);
    step(5.5f);  // 45 s of waiting, 10 of them frozen
    EXPECT_EQ(casts(), 1u);

    // The same target that was ignored during the freeze now turns the boss, which shows that the
    // freeze alone had held it.
    boss->attack(boss->getPDPosition() + Vec2(-100, 100), Vec2());
    EXPECT_NEAR(boss->getRotation(), -45, 0.01f);
}

TEST_F(BossTest, AWhirlwindEndingDuringAFreezeKeepsTheBossFromCasting) {
    Boss* boss = arrived();
    events.clear();
    step(CAST_SECONDS - 5);
    // The wait stands at 40 of 45 s when both effects set in. The whirlwind ends at 42 s and the
    // freeze at 50 s, so the cast is due at 55 s. The reading at 48 s would find a cast if the end
    // of the whirlwind released the boss; the one at 55.5 s must find exactly one.
    boss->setBingShuang(10, 0);
    boss->setKuangFeng(2, 0);
    step(8);  // the whirlwind is over, the freezing is not
    EXPECT_EQ(casts(), 0u);
    step(7.5f);
    EXPECT_EQ(casts(), 1u);
}

TEST_F(BossTest, ACastCarriesTheSkillAndTheBossesBattlefieldPosition) {
    Boss* boss = arrived();
    events.clear();
    // With the layer shifted, a position on the screen differs from one on the battlefield by 13.2
    // in x, so the comparison below would fail if the cast carried the former.
    sceneLayer()->setPosition(13.2f, 0);  // a shake
    step(CAST_SECONDS);
    ASSERT_EQ(casts(), 1u);
    VariantMap cast = events.of(BOOS_SKILL)[0].value.asVariantMap();
    EXPECT_FLOAT_EQ(cast["x"].asFloat(), boss->getPositionX());
    EXPECT_FLOAT_EQ(cast["y"].asFloat(), boss->getPositionY());
    EXPECT_EQ(cast["sid"].asInt(),
              data::General::getInstance()->getGeneralByGID(GID)["enemyskillid"].asInt());
    EXPECT_EQ(cast["gid"].asInt(), GID);
    EXPECT_EQ(cast["num"].asInt(), 1);
    EXPECT_EQ(cast["blood"].asInt(), boss->getMaxHP());
    EXPECT_EQ(boss->getRect().origin, boss->getPosition() - Vec2(195.5f, 127.5f));

    // The wait begins anew after a cast, so another full interval brings exactly one more.
    step(CAST_SECONDS);
    EXPECT_EQ(casts(), 2u);
}

TEST_F(BossTest, AfterThePlayersChariotFellTheBossCastsNoMoreEvenAfterAThaw) {
    Boss* boss = arrived();
    events.clear();
    boss->setBingShuang(2, 0);
    // Sent while the boss is still frozen, so the thaw comes after the stop and must not start the
    // wait again.
    custom::send(STOP_SKILL);
    // These 50 s cover the 2 s of freezing and a whole wait of 45 s, so a resumed wait would show
    // up as a cast.
    step(CAST_SECONDS + 5);
    EXPECT_EQ(casts(), 0u);
}

TEST_F(BossTest, OverlappingDefenceRisesEndAtTheBaseDefence) {
    // Hit points for many probing hits.
    db()->query("UPDATE `battle_normal` SET `g1_blood_time` = 10000 WHERE `id` = 101");
    Boss* boss = arrived();
    const int base = defenseOf(boss);
    // The rise is a percentage and lasts 4 s. A base of 101 goes to 151, and a second rise works
    // on that result, giving 226, with the fraction dropped each time.
    boss->defenseUp(4, 50);
    const int once = static_cast<int>(base * 1.5f);
    EXPECT_EQ(defenseOf(boss), once);
    step(2);
    boss->defenseUp(4, 50);
    EXPECT_EQ(defenseOf(boss), static_cast<int>(once * 1.5f));
    // Overlapping rises share one badge, which shows the 50 of a single rise and not a sum.
    int badges = 0;
    for (engine::Node* child : boss->getChildren()) {
        badges += dynamic_cast<BattleTips*>(child) != nullptr;
    }
    EXPECT_EQ(badges, 1);
    EXPECT_EQ(
        seekChildByNameWithRetType<engine::TextAtlas>(boss->getChildByTag(0), "num")->getString(),
        "50/");

    // The clock is at 4.5 s; the first rise ran from 0 to 4 and the second runs from 2 to 6. The
    // end of the first takes nothing away: both stay in force until the second ends, and at 6.5 s
    // the defence is back at its base in one go.
    step(2.5f);  // past the first rise's end
    EXPECT_EQ(defenseOf(boss), static_cast<int>(once * 1.5f));
    step(2);
    EXPECT_EQ(defenseOf(boss), base);
    EXPECT_EQ(boss->getChildByTag(0), nullptr);
    EXPECT_EQ(boss->getChildByName("manli"), nullptr);
}

TEST_F(BossTest, AKillCountsTheQualityMissionAtOnceAndASkillKillAlsoTheDailyTask) {
    // The daily task names the general of the stage's boss.
    data::Mission* missions = data::Mission::getInstance();
    missions->setDataByMiD(missions->getPanelByPiD(Boss::MISSION_SKILL_KILL)["mid"].asInt(), GID);
    recordSenders(DELETE_BOSS);
    const struct {
        const char* name;
        HurtType type;
        int daily;
    } cases[] = {{"a skill kill", HurtType::SKILL, 1}, {"a plain kill", HurtType::PLAIN, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Progress carries over from one case to the next, so it is compared with a reading taken
        // before the kill.
        const int daily = progressOf(Boss::MISSION_SKILL_KILL);
        const int quality = progressOf(Boss::MISSION_QUALITY_BASE + 1);
        Boss* boss = arrived();
        // Placing the boss has already sent ADD_BOSS, which must not mix with the events of its
        // death.
        events.clear();
        senders.clear();

        // Leaves exactly one point. hpReduce returns 1 only for the hit that kills, so this one
        // gives 0 and the next gives 1.
        EXPECT_EQ(boss->hpReduce(boss->getMaxHP() - 1, c.type), 0);
        EXPECT_EQ(boss->hpReduce(5, c.type), 1);
        EXPECT_TRUE(boss->getDead());
        EXPECT_EQ(progressOf(Boss::MISSION_SKILL_KILL), daily + c.daily);
        EXPECT_EQ(progressOf(Boss::MISSION_QUALITY_BASE + 1), quality + 1);
        EXPECT_EQ(events.names(), std::vector<std::string>{DELETE_BOSS});
        EXPECT_EQ(senders, std::vector<void*>{boss});
        // Dead, it takes nothing more and counts nothing more.
        EXPECT_EQ(boss->hpReduce(5, HurtType::SKILL), 0);
        EXPECT_EQ(progressOf(Boss::MISSION_SKILL_KILL), daily + c.daily);
        EXPECT_EQ(events.names().size(), 1u);

        // Compares addresses without touching the boss, so it can still be asked after the boss
        // has been freed.
        auto onField = [this, boss] {
            const auto& units = battlefield()->getChildren();
            return std::find(units.begin(), units.end(), boss) != units.end();
        };
        // The dead boss stays on the field for about a second: it is still there at 0.95 s and
        // gone at 1.05 s.
        step(0.95f);
        EXPECT_TRUE(onField());
        step(0.1f);  // the boss leaves the field and is freed
        EXPECT_FALSE(onField());
    }
}

TEST_F(BossTest, EveryHitTakesAtLeastOnePointAndOnlyChariotShotsSound) {
    Boss* boss = arrived();
    const std::string hurt =
        data::Music::getInstance()->getSoundEffectStringByEnum(data::Music::HURT);
    // Counts the hurt sound alone, so other effects played meanwhile do not matter.
    auto sounds = [&] {
        const std::vector<std::string> played = effectsPlayed();
        return std::count(played.begin(), played.end(), hurt);
    };
    const int full = boss->getHP();
    // Even a hit of 0 costs a point, and the number shown over the boss is that raised amount.
    EXPECT_EQ(boss->hpReduce(0, HurtType::SKILL), 0);
    EXPECT_EQ(boss->getHP(), full - 1);
    auto* number = seekChildByNameWithRetType<engine::TextAtlas>(boss, "AtlasLabel_1");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getString(), ".1");

    custom::Random::script({99, 99});
    // The two hits differ only in their second argument: with 0 the hit is silent, with 1 it plays
    // the hurt sound.
    boss->hurt(1, 0, 0, 1);
    EXPECT_EQ(sounds(), 0);
    boss->hurt(1, 1, 0, 1);
    EXPECT_EQ(sounds(), 1);
}

TEST_F(BossTest, WhileInvincibleTheBossTakesNoDamage) {
    Boss* boss = arrived();
    boss->WuDi(2);
    const int full = boss->getHP();
    // This hit is as large as all the health left, so it would kill an unprotected boss. The same
    // hit does kill once the 2 s are over, which also proves that the health had stayed whole.
    EXPECT_EQ(boss->hpReduce(full, HurtType::SKILL), 0);
    EXPECT_EQ(boss->getHP(), full);
    EXPECT_NE(boss->getChildByTag(9), nullptr);
    step(2.05f);
    EXPECT_EQ(boss->getChildByTag(9), nullptr);
    EXPECT_EQ(boss->hpReduce(full, HurtType::SKILL), 1);
}

TEST_F(BossTest, TheGhostStrikeLandsAsItFallsOnTheChariot) {
    Boss* boss = arrived();
    const int full = boss->getHP();
    // The call itself takes nothing. The 100 points go between 0.9 and 1.0 s later, in full and
    // without any deduction for defence.
    boss->setEGui(100);
    step(0.9f);
    EXPECT_EQ(boss->getHP(), full);
    step(0.1f);
    EXPECT_EQ(boss->getHP(), full - 100);
}

TEST_F(BossTest, AStageWithoutIntervalsGivesHarmlessShotsAndNoCasts) {
    db()->query(
        "UPDATE `battle_normal` SET `g1_attack_sec` = 0, `g1_skill_sec` = 0 WHERE `id` = 101");
    Boss* boss = arrived();
    // The attack is normally divided by the seconds between shots, so an interval of 0 has to give
    // 0 rather than a division by zero.
    EXPECT_EQ(boss->getAttack(), 0);
    events.clear();
    // A skill interval of 0 means no casting at all, not a cast on every frame.
    step(10);
    EXPECT_EQ(casts(), 0u);
}

}  // namespace
