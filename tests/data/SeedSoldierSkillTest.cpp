/*
 * Checks the seeded soldier and skill tables by running SQL through the fixture's db() and
 * comparing the answers with fixed id sets or with a count of offending rows that must be 0. Id
 * columns pass through ints(), which drops order and duplicates, so repeated rows show only in the
 * separate counts. The tests just read, so they can run in any order.
 */
#include <set>
#include <string>

#include "core/DBSqlite.h"
#include "support/DataFixture.h"

namespace {

class SeedSoldierSkillTest : public data_test::DataFixture {
  protected:
    // Reads the first entry of each row's map, so a query has to select exactly one column.
    // Repeated values collapse into one, and a query without rows gives an empty set.
    std::set<int> ints(const std::string& sql) {
        std::set<int> found;
        for (const engine::Variant& row : db()->getAll(sql).asVariantVector()) {
            found.insert(row.asVariantMap().begin()->second.asInt());
        }
        return found;
    }
};

// The battle keys attacks on fixed ids (spread hits, shooters, area hits) and pairs every
// ordinary kind with its large form at kind x 100.
TEST_F(SeedSoldierSkillTest, SoldierKindsAndTheirLargeForms) {
    const std::set<int> kinds{1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(ints("SELECT `sid` FROM `soldier`"), kinds);
    std::set<int> large;
    for (int kind : kinds) {
        large.insert(kind * 100);
    }
    EXPECT_EQ(ints("SELECT `sid` FROM `ssoldier`"), large);

    for (const char* table : {"soldier", "ssoldier"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(ints(std::string("SELECT `type` FROM `") + table + "`"),
                  (std::set<int>{1, 2, 3}));
        EXPECT_EQ(db()->getOne(std::string("SELECT COUNT(*) FROM `") + table +
                               "` WHERE `icon` = '' OR `csbname_b` = '' OR `csbname_r` = ''"
                               " OR `food` < 1 OR `attackfrequency` <= 0"
                               " OR `baojidamage2` < `baojidamage1`")
                      .asInt(),
                  0);
    }
}

TEST_F(SeedSoldierSkillTest, EverySkillHasNumbersAtEveryQuality) {
    EXPECT_EQ(db()->getOne("SELECT COUNT(*) FROM `skill_data`").asInt(), 100);
    // Quality stays below 10, so sid * 10 + quality is different for each pair: skill 3 at quality
    // 5 gives 35. Twenty skills at five qualities make 100 pairs; with the row count of 100 above,
    // no pair is missing or repeated and no row lies outside the ranges.
    EXPECT_EQ(db()->getOne("SELECT COUNT(DISTINCT `sid` * 10 + `quality`) FROM `skill_data`"
                           " WHERE `sid` BETWEEN 1 AND 20 AND `quality` BETWEEN 1 AND 5")
                  .asInt(),
              100);
    EXPECT_EQ(ints("SELECT `sid` FROM `skill`"),
              (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 17, 18, 19, 20}));
    EXPECT_EQ(db()->getOne("SELECT COUNT(DISTINCT `sid2`) FROM `skill`").asInt(), 14);
}

TEST_F(SeedSoldierSkillTest, EnemySkillsCoverEveryTypeAndLevel) {
    std::set<int> expected;
    for (int type = 1; type <= 14; ++type) {
        for (int level = 1; level <= 5; ++level) {
            expected.insert(type * 100 + level);
        }
    }
    EXPECT_EQ(ints("SELECT `sid` FROM `skill_enemy`"), expected);
    // The set above would still match if a row had a valid sid but the wrong type or level. This
    // ties the three columns together: type 14 at level 5 must be 1405.
    EXPECT_EQ(db()->getOne("SELECT COUNT(*) FROM `skill_enemy`"
                           " WHERE `sid` <> `type` * 100 + `level`")
                  .asInt(),
              0);
}

// A catapult (type 3) throws every param5 seconds with param2 to param4 percent of the
// general's attack, defence and hit points: an interval of 0 would throw nothing at all.
TEST_F(SeedSoldierSkillTest, CatapultsThrowAtAnIntervalAndHaveHitPoints) {
    EXPECT_EQ(db()->getOne("SELECT COUNT(*) FROM `skill_enemy` WHERE `type` = 3 AND"
                           " (`param5` <= 0 OR `param2` <= 0 OR `param4` <= 0 OR `param3` < 0)")
                  .asInt(),
              0);
}

// Reinforcement skills summon soldiers by id.
TEST_F(SeedSoldierSkillTest, SummonedSoldiersExist) {
    const std::set<int> kinds = ints("SELECT `sid` FROM `soldier`");
    for (const char* sql : {"SELECT `param2` FROM `skill_data` WHERE `sid` = 10",
                            "SELECT `param2` FROM `skill_enemy` WHERE `type` = 11"}) {
        SCOPED_TRACE(sql);
        for (int sid : ints(sql)) {
            EXPECT_TRUE(kinds.count(sid)) << sid;
        }
    }
}

}  // namespace
