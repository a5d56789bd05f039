/*
 * Checks the read-only lookups of soldiers and skills against the rows that the fixture's database
 * starts with, and the refilling of emptied tables. The lookups return a row as a map, and a
 * missing id gives an empty map or string instead of an error. Expected values are literal seed
 * data, so a change to the seeds has to be made here too.
 */
#include <string>

#include "core/DBSqlite.h"
#include "data/Skill.h"
#include "data/Soldier.h"
#include "support/DataFixture.h"

namespace {

using data::Skill;
using data::Soldier;

// Adds nothing of its own; the name only groups these tests.
class SoldierSkillTest : public data_test::DataFixture {};

// Ordinary and large soldiers are looked up by separate methods: 500 is found only as a large one
// and 5 only as an ordinary one.
TEST_F(SoldierSkillTest, SoldierLookupsByKind) {
    Soldier* soldiers = Soldier::getInstance();
    engine::VariantMap archer = soldiers->getSoldierByID(7);
    EXPECT_EQ(archer["name"].asString(), "弓箭手");
    EXPECT_EQ(archer["type"].asInt(), 3);
    EXPECT_FLOAT_EQ(archer["attackdistance"].asFloat(), 0.45f);
    EXPECT_EQ(soldiers->getSoldierIcon(7), "gongjianshou.png");
    EXPECT_EQ(soldiers->getSoldierCsb(5), "qibing_b.csb");
    EXPECT_EQ(soldiers->getBigSoldierByID(500)["csbname_r"].asString(), "zhongzhuangtieqi_r.csb");

    // Large kinds live only in their own table, and a missing id reads as nothing.
    EXPECT_TRUE(soldiers->getSoldierByID(500).empty());
    EXPECT_TRUE(soldiers->getBigSoldierByID(5).empty());
    EXPECT_EQ(soldiers->getSoldierIcon(42), "");
}

// sid is the battle's id, sid2 the combination skill a general names: the same number finds
// different rows, or none, depending on which one is asked.
TEST_F(SoldierSkillTest, SkillLookupsBySidAndSid2) {
    Skill* skills = Skill::getInstance();
    engine::VariantMap bySid = skills->getSkillByID(18);
    engine::VariantMap bySid2 = skills->getSkillDataBySid(111200);
    EXPECT_EQ(bySid["skillname"].asString(), "箭楼");
    // Both numbers lead to the same row, so the two maps must be equal as a whole.
    EXPECT_EQ(bySid, bySid2);

    EXPECT_TRUE(skills->getSkillByID(111200).empty());
    EXPECT_TRUE(skills->getSkillDataBySid(18).empty());
}

TEST_F(SoldierSkillTest, SkillOfAGeneralFollowsItsSkillid2) {
    Skill* skills = Skill::getInstance();
    const int gid = 1;
    // Read from the general's own row, so the test follows the seed data instead of fixing a skill
    // number.
    const int skillid2 =
        db()->getOne("SELECT `skillid2` FROM `general` WHERE `gid` = " + std::to_string(gid))
            .asInt();
    EXPECT_EQ(skills->getSkillByGID(gid), skills->getSkillDataBySid(skillid2));
    // Two empty maps would also be equal, so this makes sure that a skill was really found.
    EXPECT_FALSE(skills->getSkillByGID(gid).empty());
    EXPECT_TRUE(skills->getSkillByGID(999).empty());
}

TEST_F(SoldierSkillTest, SkillNumbersByQualityAndEnemySkillsByLevel) {
    Skill* skills = Skill::getInstance();
    engine::VariantMap frost = skills->getSkillData(13, 3);
    EXPECT_EQ(frost["param1"].asInt(), 4);
    EXPECT_FLOAT_EQ(frost["param2"].asFloat(), 0.07f);
    // Quality 6 has no row for this skill, which gives an empty map and not the nearest quality.
    EXPECT_TRUE(skills->getSkillData(13, 6).empty());

    engine::VariantMap catapults = skills->getEnemySkillData(305);
    EXPECT_EQ(catapults["type"].asInt(), 3);
    EXPECT_EQ(catapults["level"].asInt(), 5);
    EXPECT_FLOAT_EQ(catapults["param5"].asFloat(), 2.0f);
    EXPECT_TRUE(skills->getEnemySkillData(306).empty());
}

// Both tables are emptied first, so the counts can only come from rows loaded again. Exact counts
// also catch seeds that were loaded twice.
TEST_F(SoldierSkillTest, InitRefillsTablesFromTheirSeedFiles) {
    ASSERT_TRUE(db()->query("DELETE FROM `soldier`; DELETE FROM `skill_enemy`"));

    Soldier::getInstance()->init();
    Skill::getInstance()->init();

    EXPECT_EQ(db()->getOne("SELECT COUNT(*) FROM `soldier`").asInt(), 9);
    EXPECT_EQ(db()->getOne("SELECT COUNT(*) FROM `skill_enemy`").asInt(), 70);
}

}  // namespace
