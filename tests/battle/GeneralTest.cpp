/*
 * Exercises the player's chariot unit on its own: its stats, the outcome of hits, death, aiming,
 * badges and the timed effects of skills. The line-up and the combination skills must be set
 * before place() creates a chariot, as its stats are built from them. Skills reach the chariot as
 * events, and results are read back from its child nodes, its getters and the recorded events and
 * sounds. Random draws are scripted ahead of each hit whose damage is checked, the dodge first and
 * the critical hit second. Overlap tests choose their steps so that one check falls between the
 * end of the first cast and that of the second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/BattleTips.h"
#include "battle/General.h"
#include "core/EventNames.h"
#include "core/Random.h"
#include "core/UIHelpers.h"
#include "data/Chariot.h"
#include "data/General.h"
#include "data/Music.h"
#include "data/NumericalHelp.h"
#include "data/Skill.h"
#include "data/Skillenhance.h"
#include "engine/layout/LayoutFile.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/platform/AudioSilent.h"
#include "engine/platform/Texture.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextAtlas.h"
#include "support/BattleFixture.h"

using engine::VariantMap;
using engine::Vec2;

namespace {

// The main general of the tests: 周仓, quality 1, at level 1.
constexpr int MAIN_GID = 2;

// Helpers that place a chariot, send it skills and read what it shows. The static readers look
// only at the node tree, so they work on a dead chariot too, as long as it has not been freed.
class GeneralTest : public battle_test::BattleFixture {
  protected:
    // The main general goes into the line-up here, before a test can create a chariot. A test that
    // wants assistants adds them before its own place().
    void SetUp() override {
        BattleFixture::SetUp();
        lineUp("maingeneralid", MAIN_GID);
    }

    // The battlefield holds the chariot from here on and the caller gets a borrowed pointer.
    // Calling it again puts another chariot on the same spot, and each one hears the skills sent
    // afterwards.
    General* place() {
        General* chariot = General::create();
        chariot->setPosition(100, 360);
        battlefield()->addChild(chariot);
        return chariot;
    }
    // Attribute 0 is hit points, 1 attack and 2 defence, taken at level 1 to match the line-up
    // from SetUp().
    static int mainStat(int attribute) {
        return data::NumericalHelp::generalAttributeCaculate(MAIN_GID, 1, attribute);
    }
    // The texts of the damage numbers shown so far, oldest first.
    static std::vector<std::string> numbers(General* chariot) {
        // The texts keep their leading dot, so a damage of 100 reads ".100".
        std::vector<std::string> shown;
        for (engine::Node* child : chariot->getChildren()) {
            if (child->getName() == "shanghai") {
                shown.push_back(seekChildByNameWithRetType<engine::TextAtlas>(child, "AtlasLabel_1")
                                    ->getString());
            }
        }
        return shown;
    }
    // The bar's percentage from 0 to 100, not the hit points themselves.
    static float hitPoints(General* chariot) {
        return seekChildByNameWithRetType<engine::LoadingBar>(chariot, "blood")->getPercent();
    }
    static int marks(General* chariot, const std::string& picture) {
        int count = 0;
        for (engine::Node* child : chariot->getChildren()) {
            // The cast gives null for children that are not sprites, and the chain stops there or
            // at a missing texture before the path is read. Part of the path is enough for a
            // match.
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            count += sprite && sprite->getTexture() &&
                     sprite->getTexture()->getPath().find(picture) != std::string::npos;
        }
        return count;
    }
    // Counts every time the sound has played so far, over all chariots of the test. Callers
    // therefore compare with a count taken before the action.
    int effects(data::Music::Effect id) {
        const std::vector<std::string> played = effectsPlayed();
        return static_cast<int>(
            std::count(played.begin(), played.end(),
                       data::Music::getInstance()->getSoundEffectStringByEnum(id)));
    }
    // Only sends the event. The effect is checked a frame or two later, so callers step before
    // they look.
    static void useSkill(int id, int quality = 1) {
        VariantMap use;
        use["id"] = id;
        use["quality"] = quality;
        use["tag"] = 2;
        custom::send(USE_GENERAL_SKILL, use);
    }
    static VariantMap skillRow(int id, int quality = 1) {
        return data::Skill::getInstance()->getSkillData(id, quality);
    }
    // Each upgrade raises the skill by one level, so the count is the level reached from zero. The
    // gain adds to what the test already activated.
    static void activateCombination(int seid, int level) {
        for (int i = 0; i < level; ++i) {
            data::Skillenhance::getInstance()->UpgradeSkillenhance(seid);
        }
    }
};

TEST_F(GeneralTest, StatsComeFromTheMainGeneralTheChariotAndTheCombinationSkills) {
    // One assistant is set and the other slot stays empty, to check that an empty slot reports
    // zeros.
    lineUp("assistant1generalid", 7, 10);
    activateCombination(General::COE_HIT_POINTS, 1);
    General* chariot = place();

    const float hpBonus = data::Skillenhance::getInstance()->getPlayerCoe(General::COE_HIT_POINTS);
    // The product is truncated, not the stat: 105 hit points with a bonus of 0.1 give 115.5, so
    // 115.
    const int hp = static_cast<int>(mainStat(0) * (1 + hpBonus));
    // The chariot attacks with a fifth of the main general's attack, cut to a whole number: 57
    // gives 11.
    EXPECT_FLOAT_EQ(chariot->getAttack(), static_cast<int>(mainStat(1) * 0.2));
    EXPECT_EQ(chariot->getCID(), 1);
    EXPECT_EQ(chariot->getQuality(), 1);
    EXPECT_EQ(chariot->getChariotStr(), "baizhanche.csb");
    EXPECT_EQ(chariot->getBaoJiLv(), 5);
    EXPECT_FLOAT_EQ(chariot->getBaoJiDamage(), 1.5f);
    EXPECT_EQ(chariot->getSoldierData()["baojilv"].asInt(), 5);

    VariantMap data = chariot->getGeneralData();
    auto stat = [&data](const char* general, const char* name) {
        // at() throws when a stat is missing, so an absent entry cannot pass for the zero expected
        // of the empty slot.
        return data[general].asVariantMap().at(name).asInt();
    };
    EXPECT_EQ(stat("g0", "blood"), mainStat(0));
    EXPECT_EQ(stat("g1", "attack"), data::NumericalHelp::generalAttributeCaculate(7, 10, 1));
    EXPECT_EQ(stat("g2", "blood"), 0);  // an empty slot
    VariantMap own = data["cid"].asVariantMap();
    // The hit points are the main general's with the combination bonus, while the attack on the
    // next line is the chariot's own table value.
    EXPECT_EQ(own["blood"].asInt(), hp);
    EXPECT_EQ(own["attack"].asInt(), data::NumericalHelp::chariotAttributeCaculate(1, 1, 1, 1));

    EXPECT_EQ(chariot->getScale(), 0.5f);
    EXPECT_EQ(chariot->getTag(), -110);
    auto* portrait = dynamic_cast<engine::Sprite*>(seekChildByName(chariot, "wujiang"));
    ASSERT_NE(portrait, nullptr);
    // The portrait's number is the main general's id, 2.
    EXPECT_NE(portrait->getTexture()->getPath().find("wujiang2.png"), std::string::npos);
}

TEST_F(GeneralTest, EveryChariotAndQualityHasItsLayoutInOneShape) {
    const char* const bases[] = {"zhuque", "xuanwu", "qinglong", "baihu", "guitou"};
    const char* const chariotOne[] = {"baizhanche", "lvzhanche", "lanzhanche", "zizhanche",
                                      "chengzhanche"};
    for (int cid = 1; cid <= 6; ++cid) {
        for (int quality = 1; quality <= 5; ++quality) {
            // Chariot 1 has a name of its own for each quality; the others join a base name and
            // the quality. Chariot 3 at quality 4 is bases[1] and "4", so "xuanwu4.csb".
            const std::string expected =
                (cid == 1 ? std::string(chariotOne[quality - 1])
                          : std::string(bases[cid - 2]) + std::to_string(quality)) +
                ".csb";
            SCOPED_TRACE(expected);
            EXPECT_EQ(ChariotUnit::pictureName(cid, quality), expected);
            // The name built in code and the one in the data table have to agree, or the two would
            // point to different layouts.
            EXPECT_EQ(data::Chariot::getInstance()
                          ->getChariotByCidAndQuality(cid, quality)["photo"]
                          .asString(),
                      expected);
            engine::Timeline* timeline = engine::LayoutLoader::createTimeline(expected);
            // Each layout must run at least to the last frame of the death animation, whose frame
            // numbers are shared by all chariots.
            EXPECT_GE(timeline->getDuration(), ChariotUnit::DIE_LAST);
        }
    }
    // A quality outside 1 to 5 or a chariot above 6 gives an empty name.
    EXPECT_EQ(ChariotUnit::pictureName(1, 0), "");
    EXPECT_EQ(ChariotUnit::pictureName(1, 6), "");
    EXPECT_EQ(ChariotUnit::pictureName(7, 1), "");
    EXPECT_FLOAT_EQ(ChariotUnit::weaponAngleOffset(1, 1), 33.3f);
    EXPECT_FLOAT_EQ(ChariotUnit::weaponAngleOffset(1, 2), 0);
}

TEST_F(GeneralTest, AHitIsDodgedCriticalOrPlainByTheScriptedDraws) {
    // Chariot 1 at quality 1 dodges when the first draw is below 2.
    const int defense = mainStat(2);
    // The first case needs this: with a defence of 10 or more, an attack of 10 leaves nothing
    // after subtraction, and the minimum of a fifth, 2, applies.
    ASSERT_GE(defense, 10);
    const struct {
        const char* name;
        float attack;
        long dodgeDraw;
        long critDraw;
        bool dodged;
        int damage;
    } cases[] = {
        {"an attack below the defence still deals a fifth", 10, 50, 99, false, 2},
        {"a plain hit deals attack minus defence", defense + 100.0f, 50, 99, false, 100},
        {"a critical hit multiplies, then adds 1", defense + 100.0f, 50, 0, false, 151},
        {"a dodge changes nothing", defense + 100.0f, 1, 0, true, 0},
    };
    // A new chariot for each case, so numbers, marks and hit points start fresh.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        General* chariot = place();
        const float before = hitPoints(chariot);
        const int sounds = effects(data::Music::HURT);
        // The first draw decides the dodge: 1 is below 2, 50 is not. The second decides the
        // critical hit against the rate of 50 passed to hurt(): 0 is one, 99 is not. A critical
        // hit of 100 then deals 100 * 1.5 + 1 = 151.
        custom::Random::script({c.dodgeDraw, c.critDraw});
        chariot->hurt(c.attack, 1, 50, 1.5f);

        // The sound plays once for a dodged hit as well.
        EXPECT_EQ(effects(data::Music::HURT), sounds + 1);
        EXPECT_EQ(marks(chariot, "shanbi.png"), c.dodged ? 1 : 0);
        if (c.dodged) {
            EXPECT_TRUE(numbers(chariot).empty());
            EXPECT_FLOAT_EQ(hitPoints(chariot), before);
            continue;
        }
        // Only the critical case has a damage of 151, so the number stands for it here.
        EXPECT_EQ(marks(chariot, "baoji.png"), c.damage == 151 ? 1 : 0);
        EXPECT_EQ(numbers(chariot), std::vector<std::string>{"." + std::to_string(c.damage)});
        const int hp = mainStat(0);
        // With 500 hit points a damage of 100 leaves the bar at 80.
        EXPECT_NEAR(hitPoints(chariot), (hp - c.damage) * 100.0f / hp, 0.01f);
        chariot->removeFromParent();
    }
}

TEST_F(GeneralTest, WhileInvincibleOrDeadNothingHappensNotEvenTheSound) {
    General* invincible = place();
    useSkill(9);
    stepFrames(2);
    // Placed after the skill was sent, so it does not become invincible and can be killed.
    General* dead = place();
    dead->hpReduce(mainStat(0));
    ASSERT_TRUE(dead->getDead());

    for (General* chariot : {invincible, dead}) {
        // The dead chariot already shows the number of the blow that killed it, so the counts are
        // compared with these and not with zero.
        const size_t shown = numbers(chariot).size();
        const float bar = hitPoints(chariot);
        const int sounds = effects(data::Music::HURT);
        // Draws of 99 rule out a dodge, which would also leave the hit points unchanged.
        custom::Random::script({99, 99});
        chariot->hurt(1000, 1, 0, 1);
        chariot->hpReduce(1000);
        EXPECT_EQ(effects(data::Music::HURT), sounds);
        EXPECT_EQ(numbers(chariot).size(), shown);
        EXPECT_FLOAT_EQ(hitPoints(chariot), bar);
    }
}

TEST_F(GeneralTest, DeathRunsOnceAndEndsTheBattleASecondLater) {
    General* chariot = place();
    // Drops whatever was recorded while the chariot was made, so that the list below holds only
    // what the damage sends.
    events.clear();
    recordSenders(DELETE_GENERAL);
    // Leaves exactly one hit point, the last value at which the chariot lives.
    chariot->hpReduce(mainStat(0) - 1);
    EXPECT_FALSE(chariot->getDead());
    EXPECT_TRUE(events.records().empty());

    chariot->hpReduce(5);  // hit points below zero
    EXPECT_TRUE(chariot->getDead());
    // The order counts: the chariot's removal is announced before the skills are stopped.
    EXPECT_EQ(events.names(), (std::vector<std::string>{DELETE_GENERAL, STOP_SKILL}));
    EXPECT_EQ(senders, std::vector<void*>{chariot});
    EXPECT_EQ(effects(data::Music::DEAD), 1);
    EXPECT_NE(chariot->getChildByName("boom"), nullptr);

    custom::Random::script({99, 99});
    chariot->hurt(1000, 1, 0, 1);
    chariot->hpReduce(10);
    chariot->attact(Vec2(900, 360), Vec2());
    // The two numbers come from the two blows before death; the three calls on the dead chariot
    // add none.
    EXPECT_EQ(numbers(chariot).size(), 2u);

    // Just short of the second: the chariot is still seen and no result is out. The next step
    // reaches 1.05 s, past the end.
    step(0.95f);
    EXPECT_TRUE(chariot->isVisible());
    EXPECT_TRUE(events.of(GAME_RESULT).empty());
    step(0.1f);
    EXPECT_FALSE(chariot->isVisible());
    ASSERT_EQ(events.of(GAME_RESULT).size(), 1u);
    EXPECT_FALSE(events.of(GAME_RESULT)[0].hadPayload);
    // Still one, although more damage came after death.
    EXPECT_EQ(events.of(DELETE_GENERAL).size(), 1u);
    EXPECT_EQ(effects(data::Music::DEAD), 1);
}

TEST_F(GeneralTest, TheWeaponTurnsToTheTargetFromTheLaunchPoint) {
    General* chariot = place();
    // Taken before the first shot and used for all targets, so each angle is measured from the
    // same point.
    const Vec2 launch = chariot->getPDPosition();
    engine::Node* weapon = seekChildByName(chariot, "pt");
    const struct {
        Vec2 delta;
        float rotation;
    } cases[] = {{{100, 0}, 0}, {{100, 100}, -45}, {{100, -100}, 45}, {{-100, 100}, -135}};
    // Rotation runs clockwise while y points up, so a target up and to the right gives -45 and one
    // up and to the left gives -135.
    for (const auto& c : cases) {
        chariot->attact(launch + c.delta, Vec2());
        EXPECT_NEAR(chariot->getRotation(), c.rotation, 0.01f);
        // The weapon of chariot 1 at quality 1 is drawn raised.
        EXPECT_NEAR(weapon->getRotation(), 33.3f + c.rotation, 0.01f);
    }
}

TEST_F(GeneralTest, HitBoxAndLaunchPointStayInTheBattlefieldWhileTheSceneShakes) {
    General* chariot = place();
    const engine::Rect box = chariot->getRect();
    // The box is 391 wide and centred on x = 100, so it starts at 100 - 195.5 = -95.5. It is not
    // centred in height: it runs from 232.5 to 445 around y = 360.
    EXPECT_EQ(box.origin, Vec2(100 - 195.5f, 360 - 127.5f));
    EXPECT_EQ(box.size, engine::Size(391, 212.5f));
    const Vec2 launch = chariot->getPDPosition();
    engine::Node* weapon = seekChildByName(chariot, "pt");
    // The weapon of a chariot at scale 0.85 in a unit of 0.5.
    EXPECT_NEAR(launch.x, 100 + weapon->getPosition().x * 0.425f, 0.01f);
    EXPECT_NEAR(launch.y, 360 + weapon->getPosition().y * 0.425f, 0.01f);

    // Shifts the layer above the battlefield, as a shake does. A hit box or launch point worked
    // out in screen coordinates would move along and fail the checks below.
    sceneLayer()->setPosition(13.2f, -13.2f);
    EXPECT_EQ(chariot->getRect().origin, box.origin);
    EXPECT_EQ(chariot->getPDPosition(), launch);
}

TEST_F(GeneralTest, BadgesOverTheChariotStackFromSlotOne) {
    General* chariot = place();
    // Slot n is at 200 + 80 * (n - 1), so the fourth is at 440. There is no fifth slot, and the
    // fifth badge stays at (0, 0).
    const Vec2 expected[] = {{0, 200}, {0, 280}, {0, 360}, {0, 440}, {0, 0}};
    for (const Vec2& position : expected) {
        // Earlier badges stay on the chariot, which is what pushes each new one a slot higher.
        BattleTips* tip = BattleTips::create(TipsName::pushang, 5, 0);
        chariot->setTipsPos(tip);
        EXPECT_EQ(tip->getPosition(), position);
    }
}

TEST_F(GeneralTest, EachSkillUseLeavesNoCarrierBehind) {
    General* chariot = place();
    // The node with this tag appears as soon as the skill is sent and has to be gone two frames
    // later. Each skill is checked before the next is sent, so a leftover cannot be mistaken for
    // the next one's node.
    for (int id : {1, 2, 5, 7, 9, 12}) {
        SCOPED_TRACE(id);
        useSkill(id);
        EXPECT_NE(chariot->getChildByTag(PAUSE_EXEMPT_TAG), nullptr);
        stepFrames(2);
        EXPECT_EQ(chariot->getChildByTag(PAUSE_EXEMPT_TAG), nullptr);
    }
}

TEST_F(GeneralTest, OverlappingStrengthCastsEndAtTheBaseAttack) {
    // The five levels lengthen the effect, which needs at least 2 s for two casts to overlap; the
    // assertion below checks it.
    activateCombination(110400, 5);
    General* chariot = place();
    const int base = static_cast<int>(chariot->getAttack());
    const float rise = skillRow(5)["param3"].asFloat();
    // The second rise builds on the first, with a cut to whole numbers after each. A base of 10
    // and a rise of 0.25 give 12, then 12 + 3 = 15.
    const int once = static_cast<int>(base + base * rise);
    const int twice = static_cast<int>(once + once * rise);
    const int seconds = static_cast<int>(skillRow(5)["param4"].asFloat() +
                                         data::Skillenhance::getInstance()->getPlayerCoe(110400));
    ASSERT_GE(seconds, 2);

    useSkill(5);
    stepFrames(2);
    EXPECT_TRUE(chariot->getManLi());
    EXPECT_FLOAT_EQ(chariot->getAttack(), once);
    EXPECT_NE(chariot->getChildByName("manli"), nullptr);
    step(1);
    useSkill(5);  // cancels the first end and takes it over
    stepFrames(2);
    EXPECT_FLOAT_EQ(chariot->getAttack(), twice);

    // The clock is now at about seconds + 0.5 from the first cast, while the second ends at
    // seconds + 1.
    step(seconds - 0.5f);  // past the first cast's end
    EXPECT_TRUE(chariot->getManLi());
    EXPECT_FLOAT_EQ(chariot->getAttack(), twice);
    step(1);
    EXPECT_FALSE(chariot->getManLi());
    // One end takes off both rises: the attack goes back to the base, not to the value after the
    // first cast.
    EXPECT_FLOAT_EQ(chariot->getAttack(), base);
    EXPECT_EQ(chariot->getChildByName("manli"), nullptr);
}

TEST_F(GeneralTest, OverlappingFuryCastsEachTakeOffTheirOwnRise) {
    activateCombination(110300, 5);
    General* chariot = place();
    const int base = chariot->getBaoJiLv();
    // Both casts are sent within one frame, so their ends fall together too.
    useSkill(7);
    useSkill(7);
    stepFrames(1);
    EXPECT_TRUE(chariot->getNuJi());
    EXPECT_GT(chariot->getBaoJiLv(), base);
    const int restore = static_cast<int>(skillRow(7)["param3"].asFloat());
    const float coe = data::Skillenhance::getInstance()->getPlayerCoe(110300);
    // The fury outlasts its rise by this many seconds. It has to exceed the half second of margin
    // below, or the fury would be over before it is checked.
    ASSERT_GE(coe, 2);
    // Each cast adds its share in whole points: with a base of 5 and a share of 0.25, two casts
    // give 5 + 2 * 25 = 55.
    EXPECT_EQ(chariot->getBaoJiLv(),
              base + 2 * static_cast<int>(skillRow(7)["param2"].asFloat() * 100));
    step(static_cast<float>(restore) + 0.5f);  // both restores (after param3 seconds) have run
    EXPECT_EQ(chariot->getBaoJiLv(), base);
    // The critical rate is back but the fury is still on: the two end at different times.
    EXPECT_TRUE(chariot->getNuJi());
    step(coe);
    EXPECT_FALSE(chariot->getNuJi());
    EXPECT_EQ(chariot->getChildByName("nuji"), nullptr);
}

TEST_F(GeneralTest, DamageReductionIsTheCastsOwnAndNeverHeals) {
    General* chariot = place();
    useSkill(2);
    stepFrames(2);
    // The badge carries the skill's id as its tag, here 2.
    BattleTips* badge = dynamic_cast<BattleTips*>(chariot->getChildByTag(2));
    ASSERT_NE(badge, nullptr);
    const float reduction = skillRow(2)["param2"].asFloat();
    // The badge shows a whole percentage followed by a slash: 0.25 reads "25/".
    EXPECT_EQ(seekChildByNameWithRetType<engine::TextAtlas>(badge, "num")->getString(),
              std::to_string(static_cast<int>(reduction * 100)) + "/");

    // An enemy skill whose second number is a whole percent.
    VariantMap enemy;
    enemy["sid"] = 101;
    // The value must be above 1 for the test to tell: taken for the chariot's reduction, 20 would
    // turn a hit of 100 into 100 * (1 - 20) = -1900, a healing.
    ASSERT_GT(data::Skill::getInstance()->getEnemySkillData(101)["param2"].asFloat(), 1);
    custom::send(BOOS_SKILL, enemy);

    const float before = hitPoints(chariot);
    custom::Random::script({99, 99});
    // The attack is 100 above the defence, so the plain damage is 100, and a reduction of 0.25
    // leaves 75.
    chariot->hurt(mainStat(2) + 100.0f, 1, 0, 1);
    const int reduced = static_cast<int>(100 * (1 - reduction));
    EXPECT_EQ(numbers(chariot).back(), "." + std::to_string(reduced));
    EXPECT_LT(hitPoints(chariot), before);

    const int seconds = static_cast<int>(skillRow(2)["param3"].asFloat());
    step(seconds);
    EXPECT_EQ(chariot->getChildByTag(2), nullptr);
    EXPECT_EQ(chariot->getChildByName("jianyi"), nullptr);
    // Scripted anew, as the earlier hit has used its draws.
    custom::Random::script({99, 99});
    chariot->hurt(mainStat(2) + 100.0f, 1, 0, 1);
    EXPECT_EQ(numbers(chariot).back(), ".100");
}

TEST_F(GeneralTest, ARecastInvincibilityReplacesTheBadgeAndTheEnd) {
    General* chariot = place();
    const int seconds = static_cast<int>(skillRow(9)["param1"].asFloat());
    // The second cast comes after 1 s and must still find the first one active.
    ASSERT_GE(seconds, 2);
    useSkill(9);
    stepFrames(2);
    step(1);
    useSkill(9);
    stepFrames(2);
    int badges = 0;
    for (engine::Node* child : chariot->getChildren()) {
        badges += dynamic_cast<BattleTips*>(child) != nullptr;
    }
    EXPECT_EQ(badges, 1);
    // The new badge takes slot 1, which shows that the old one had left before it was placed.
    EXPECT_EQ(dynamic_cast<BattleTips*>(chariot->getChildByTag(9))->getPos(), 1);

    // About seconds + 0.5 after the first cast and half a second before the second one's end. If
    // the first end still ran, the blow below would show a number.
    step(seconds - 0.5f);  // past the first cast's end
    chariot->hpReduce(10);
    EXPECT_TRUE(numbers(chariot).empty());
    step(1);
    EXPECT_EQ(chariot->getChildByTag(9), nullptr);
    EXPECT_EQ(chariot->getChildByName("wudi"), nullptr);
    chariot->hpReduce(10);
    // hpReduce() takes the amount as it is, without defence or draws, so the number is exactly 10.
    EXPECT_EQ(numbers(chariot), std::vector<std::string>{".10"});
}

TEST_F(GeneralTest, TheFlameBurnsOnTheWeaponForItsSeconds) {
    General* chariot = place();
    chariot->lieYan(3);
    engine::Node* weapon = seekChildByName(chariot, "pt");
    engine::Node* flame = weapon->getChildByName("lieyan");
    ASSERT_NE(flame, nullptr);
    // The negative order draws the flame behind the weapon it is attached to.
    EXPECT_EQ(flame->getLocalZOrder(), -2);
    // Cancels the weapon's own 33.3 degrees, so the flame lies level while the weapon is at rest.
    EXPECT_FLOAT_EQ(flame->getRotation(), -33.3f);
    EXPECT_EQ(flame->getPosition(),
              Vec2(weapon->getContentSize().width / 2, weapon->getContentSize().height / 2));
    // Checked at 2.9 s and again at 3.1 s, either side of the three seconds asked for.
    step(2.9f);
    EXPECT_NE(weapon->getChildByName("lieyan"), nullptr);
    step(0.2f);
    EXPECT_EQ(weapon->getChildByName("lieyan"), nullptr);
}

TEST_F(GeneralTest, ContactAndDravikFlagsClearThemselves) {
    General* chariot = place();
    chariot->setDt();
    chariot->setDravik(true);
    EXPECT_TRUE(chariot->getDt());
    EXPECT_TRUE(chariot->getDravik());
    // The flags clear by time, without a call: the contact flag is still set at 0.15 s, and both
    // are gone at 0.25 s.
    step(0.15f);
    EXPECT_TRUE(chariot->getDt());
    step(0.1f);
    EXPECT_FALSE(chariot->getDt());
    EXPECT_FALSE(chariot->getDravik());
}

}  // namespace
