/*
 * Checks the seeded generals, their skills, soldiers, coefficients, titles and combination skills,
 * and the player's initial rows. Most checks count the rows that break a rule and expect 0, or
 * compare a column's set of values with a range or with another table's ids. Rules that depend on
 * several columns of a row, such as soldier thresholds and title ranges, are walked row by row.
 * The expected ids and totals are written out here, so adding a general or a combination skill
 * means changing them too.
 */
#include <climits>
#include <map>
#include <set>
#include <string>

#include "core/DBSqlite.h"
#include "support/DataFixture.h"

namespace {

class SeedGeneralTest : public data_test::DataFixture {
  protected:
    // The result stays in a local variable so that it outlives the loop over its rows. Only the
    // first entry of each row is read, so queries should select one column; duplicates collapse.
    std::set<int> ints(const std::string& sql) {
        std::set<int> found;
        const engine::Variant rows = db()->getAll(sql);
        for (const engine::Variant& row : rows.asVariantVector()) {
            found.insert(row.asVariantMap().begin()->second.asInt());
        }
        return found;
    }

    // Returns whatever single integer the query yields. Some tests use it for a stored value, such
    // as a quality or an id, and not for a row count.
    int count(const std::string& sql) { return db()->getOne(sql).asInt(); }

    // Both ends are included: range(1, 5) holds five values. A last below first gives an empty
    // set.
    static std::set<int> range(int first, int last) {
        std::set<int> values;
        for (int v = first; v <= last; ++v) {
            values.insert(v);
        }
        return values;
    }
};

TEST_F(SeedGeneralTest, GeneralsAndTheirReferences) {
    EXPECT_EQ(ints("SELECT `gid` FROM `general`"), range(1, 55));
    // The lottery's pools: every quality has generals among the first 40.
    EXPECT_EQ(ints("SELECT `quality` FROM `general` WHERE `gid` <= 40"), range(1, 5));
    EXPECT_EQ(ints("SELECT `quality` FROM `general`"), range(1, 5));
    EXPECT_EQ(count("SELECT COUNT(*) FROM `general` WHERE `name` = '' OR `photoname` = ''"), 0);

    // Skills: the battle's id and the combination skill it names must be one skill row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM `general` LEFT JOIN `skill` ON `skill`.`sid` = "
                    "`general`.`skillid` WHERE `skill`.`sid2` IS NULL OR `skill`.`sid2` <> "
                    "`general`.`skillid2`"),
              0);
    // skillid2 must also be a seid, the key by which the combination skill tables are checked
    // further down.
    EXPECT_EQ(count("SELECT COUNT(*) FROM `general` WHERE `skillid2` NOT IN "
                    "(SELECT `seid` FROM `skillenhance_name`)"),
              0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM `general` WHERE `enemyskillid` NOT IN "
                    "(SELECT `sid` FROM `skill_enemy`)"),
              0);
    // Every skill is shared, so the flash sale always has a partner to offer.
    EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT `skillid2` FROM `general` GROUP BY "
                    "`skillid2` HAVING COUNT(*) < 2)"),
              0);

    // Soldiers: the listed types exist, the unused columns are empty, and the quality's
    // thresholds reach 99 at the last listed type.
    const std::set<int> soldiers = ints("SELECT `sid` FROM `soldier`");
    // Puts the thresholds of the general's quality beside its own row. They are renamed c1 to c4
    // because general has columns soldier1 to soldier4 of its own, which hold soldier ids.
    const engine::Variant generals = db()->getAll(
        "SELECT `general`.*, `c`.`soldier1` AS `c1`, `c`.`soldier2` AS `c2`, `c`.`soldier3` AS "
        "`c3`, `c`.`soldier4` AS `c4` FROM `general` JOIN `generalcoefficient` AS `c` USING "
        "(`quality`)");
    for (const engine::Variant& row : generals.asVariantVector()) {
        engine::VariantMap general = row.asVariantMap();
        const int types = general["soldiertypenum"].asInt();
        SCOPED_TRACE("gid " + general["gid"].asString());
        EXPECT_GE(types, 2);
        EXPECT_LE(types, 4);
        // A general with soldiertypenum 3 needs existing soldiers in slots 1 to 3 and a 0 in slot
        // 4.
        for (int k = 1; k <= 4; ++k) {
            const int sid = general["soldier" + std::to_string(k)].asInt();
            if (k <= types) {
                EXPECT_TRUE(soldiers.count(sid)) << sid;
            } else {
                EXPECT_EQ(sid, 0);
            }
        }
        // Reads the threshold of the last listed type only: c3 for three types, whatever c4 holds.
        // Generals of one quality share these thresholds, so the one with the fewest types sets
        // the limit.
        EXPECT_GE(general["c" + std::to_string(types)].asInt(), 99);
    }
    // The inner join drops a general whose quality has no coefficient row, and the loop above
    // would pass over it in silence. The full count of 55 exposes that.
    EXPECT_EQ(count("SELECT COUNT(*) FROM `general` JOIN `generalcoefficient` USING (`quality`)"),
              55);
}

TEST_F(SeedGeneralTest, GeneralsTheGameNames) {
    // The first-run gift leads archers (soldier 7); the guided lottery and the missions name
    // the others.
    EXPECT_EQ(count("SELECT COUNT(*) FROM `general` WHERE `gid` = 1 AND 7 IN (`soldier1`, "
                    "`soldier2`, `soldier3`, `soldier4`)"),
              1);
    // Pairs of gid and expected quality: {31, 5} means general 31 must have quality 5. Renumbering
    // generals or changing one of these qualities breaks the match.
    const std::map<int, int> qualities{{1, 2}, {3, 1},  {4, 1},  {5, 1},  {6, 1}, {7, 2},
                                       {9, 2}, {11, 2}, {22, 3}, {31, 5}, {38, 4}};
    for (const auto& [gid, quality] : qualities) {
        EXPECT_EQ(count("SELECT `quality` FROM `general` WHERE `gid` = " + std::to_string(gid)),
                  quality)
            << gid;
    }
}

TEST_F(SeedGeneralTest, CoefficientsAndTitles) {
    EXPECT_EQ(ints("SELECT `quality` FROM `generalcoefficient`"), range(1, 5));
    EXPECT_EQ(ints("SELECT `quality` FROM `generalfragment_price`"), range(1, 5));
    // The WHERE clause lists the faults, so one bad column in any row makes the count non-zero.
    // soldier1 may equal soldier2 but not exceed it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM `generalcoefficient` WHERE `bloodcoe` <= 0 OR "
                    "`attackcoe` <= 0 OR `defensecoe` <= 0 OR `soldier1` > `soldier2` OR "
                    "`sewaikuang` = '' OR `ldwaikuang` = ''"),
              0);

    // Titles: contiguous ranges from 0 up to the largest value.
    const engine::VariantVector titles =
        db()->getAll("SELECT * FROM `generaltitle` ORDER BY `minvalue`").asVariantVector();

    ASSERT_FALSE(titles.empty());
    // Holds where the preceding range ended. Neighbours share that bound: after a range of 0 to
    // 100 the next must start at 100, not 101.
    int next = 0;
    for (const engine::Variant& row : titles) {
        engine::VariantMap title = row.asVariantMap();
        EXPECT_EQ(title["minvalue"].asInt(), next);
        EXPECT_GT(title["maxvalue"].asInt(), title["minvalue"].asInt());
        EXPECT_FALSE(title["title"].asString().empty());
        next = title["maxvalue"].asInt();
    }
    // Ending at INT_MAX, with no gap on the way from 0, leaves no non-negative int without a
    // title.
    EXPECT_EQ(next, INT_MAX);
}

TEST_F(SeedGeneralTest, PlayerTablesStartEmptyButSelected) {
    EXPECT_EQ(count("SELECT COUNT(*) FROM `user_general`"), 0);
    // This selects the id itself, so the 1 is the selected general's id and not a number of rows.
    EXPECT_EQ(count("SELECT `id` FROM `user_selectedgeneralid` WHERE `uid` = 10001"), 1);
    // The player has an entry for each named combination skill from the start, and the check below
    // holds them all at level 0.
    EXPECT_EQ(ints("SELECT `seid` FROM `user_skill_enhance`"),
              ints("SELECT `seid` FROM `skillenhance_name`"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM `user_skill_enhance` WHERE `level` <> 0"), 0);
}

TEST_F(SeedGeneralTest, CombinationSkills) {
    std::set<int> seids;
    // Ids step by 100 from 110100 (k = 0) to 112200 (k = 21).
    for (int k = 0; k < 22; ++k) {
        seids.insert(110100 + 100 * k);
    }
    EXPECT_EQ(ints("SELECT `seid` FROM `skillenhance_name`"), seids);
    EXPECT_EQ(ints("SELECT `seid` FROM `skillenhance`"), seids);
    // The collection guide highlights the twelfth row.
    const engine::Variant names =
        db()->getAll("SELECT `seid` FROM `skillenhance_name` ORDER BY rowid");
    ASSERT_EQ(names.asVariantVector().size(), 22u);
    // Index 11 is the twelfth row in rowid order, and 110100 + 100 * 11 = 111200. Reordering the
    // rows breaks this even when the ids stay the same.
    EXPECT_EQ(names.asVariantVector()[11].asVariantMap().at("seid").asInt(), 111200);

    EXPECT_EQ(count("SELECT COUNT(*) FROM `skillenhance`"), 22 * 6);
    EXPECT_EQ(ints("SELECT `level` FROM `skillenhance`"), range(1, 6));
    // 22 skills of 6 levels give 132 rows; as many distinct cids mean that a cid names exactly one
    // skill and level. The ingredient rows are matched by cid alone.
    EXPECT_EQ(count("SELECT COUNT(DISTINCT `cid`) FROM `skillenhance`"), 22 * 6);
    EXPECT_EQ(count("SELECT COUNT(*) FROM `skillenhance` WHERE `coin` <= 0 OR `effectcoe` <= 0 "
                    "OR `summary` = ''"),
              0);
    // Every level consumes 1 to 6 kinds of existing generals, from the lottery's pool.
    EXPECT_EQ(count("SELECT COUNT(*) FROM `skillenhance` WHERE (SELECT COUNT(*) FROM "
                    "`skillenhance_general` AS `g` WHERE `g`.`cid` = `skillenhance`.`cid`) "
                    "NOT BETWEEN 1 AND 6"),
              0);
    // The reverse direction: an ingredient must belong to an existing level, name a general with
    // gid 40 or lower, and ask for at least one copy.
    EXPECT_EQ(count("SELECT COUNT(*) FROM `skillenhance_general` WHERE `cid` NOT IN (SELECT "
                    "`cid` FROM `skillenhance`) OR `gid` NOT IN (SELECT `gid` FROM `general` "
                    "WHERE `gid` <= 40) OR `num` < 1"),
              0);
    // The guide's free upgrade consumes one copy of general 7, of which the guided draws
    // grant two.
    EXPECT_EQ(db()->getAll("SELECT `gid`, `num` FROM `skillenhance_general` WHERE `cid` = "
                           "111201")
                  .asVariantVector(),
              (engine::VariantVector{engine::VariantMap{{"gid", "7"}, {"num", "1"}}}));
    // Ties the literal cid used just above to level 1 of skill 111200, the row the guide
    // highlights.
    EXPECT_EQ(count("SELECT `cid` FROM `skillenhance` WHERE `seid` = 111200 AND `level` = 1"),
              111201);
}

}  // namespace
