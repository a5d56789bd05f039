/*
 * Checks the packaged chariot, goods, fragment and line-up rows against each other and against ids
 * written out here. The tests query the fixture's database, mostly reduce one column to a set of
 * ints with ids(), and compare that set with another table's or a fixed one. Where several columns
 * of a row belong together, they walk the whole rows from rows() instead. Player rows are those of
 * uid 10001, and the tests only read, so they can run in any order.
 */
#include <set>
#include <string>

#include "core/DBSqlite.h"
#include "support/DataFixture.h"

// Cross references of the packaged chariot, goods, fragment and line-up tables.
namespace {

class SeedChariotTest : public data_test::DataFixture {
  protected:
    engine::VariantVector rows(const std::string& sql) {
        return db()->getAll(sql).asVariantVector();
    }

    // Takes the first entry of each row's map, so the query should select a single column.
    // Duplicates collapse in the set: comparing two results proves the same values, not the same
    // number of rows.
    std::set<int> ids(const std::string& sql) {
        std::set<int> found;
        for (const engine::Variant& row : rows(sql)) {
            found.insert(row.asVariantMap().begin()->second.asInt());
        }
        return found;
    }

    // A stage id is the chapter times 100 plus the stage. 310 splits into 3 and 10 and passes; 311
    // fails on the stage, 600 on both the chapter and the stage.
    static bool isStage(int id) {
        return id / 100 >= 1 && id / 100 <= 5 && id % 100 >= 1 && id % 100 <= 10;
    }
};

TEST_F(SeedChariotTest, ChariotsNameExistingSkillsAndLargeSoldiers) {
    EXPECT_EQ(ids("SELECT `cid` FROM `chariot`"), (std::set<int>{1, 2, 3, 4, 5, 6}));
    const std::set<int> largeSoldiers = ids("SELECT `sid` FROM `ssoldier`");
    std::set<int> skills;
    for (const engine::Variant& row : rows("SELECT * FROM `chariot`")) {
        engine::VariantMap chariot = row.asVariantMap();
        const int cid = chariot["cid"].asInt();
        SCOPED_TRACE("chariot " + std::to_string(cid));
        EXPECT_EQ(largeSoldiers.count(chariot["soldierid"].asInt()), 1u);
        const int skill = chariot["skillid"].asInt();
        EXPECT_GE(skill, 11);
        EXPECT_LE(skill, 16);
        skills.insert(skill);
        // The skill needs a row at each of the five qualities. A missing skill gives an empty set
        // and fails here too.
        EXPECT_EQ(ids("SELECT `quality` FROM `skill_data` WHERE `sid` = " + std::to_string(skill)),
                  (std::set<int>{1, 2, 3, 4, 5}));
        EXPECT_FALSE(chariot["name"].asString().empty());
        EXPECT_FALSE(chariot["skillname"].asString().empty());
        EXPECT_FALSE(chariot["skillphoto"].asString().empty());
        EXPECT_GT(chariot["cdt"].asInt(), 0);
        // Chariot 1 is the player's first; the others are sold for yuanbao at the paid table.
        EXPECT_EQ(chariot["attribute"].asInt() == 1, cid == 1);
        // Comparing two booleans tests both directions at once: chariot 1 must have no positive
        // price, and chariots 2 to 6 must each have one.
        EXPECT_EQ(chariot["price"].asInt() > 0, cid != 1);
    }
    // With every skill held between 11 and 16, six distinct values mean that no skill of the range
    // is left without a chariot.
    EXPECT_EQ(skills.size(), 6u);
}

TEST_F(SeedChariotTest, EveryChariotHasEveryQualityWithTheLevelCapsOfDevelopment) {
    // Indexed by quality - 1, so quality 3 must have a maxlevel of caps[2], which is 60.
    const int caps[] = {20, 40, 60, 80, 100};
    for (int cid = 1; cid <= 6; ++cid) {
        for (int quality = 1; quality <= 5; ++quality) {
            SCOPED_TRACE(std::to_string(cid) + "-" + std::to_string(quality));
            engine::VariantMap row =
                db()->getRow("SELECT * FROM `chariot_data` WHERE `cid` = " + std::to_string(cid) +
                             " AND `quality` = " + std::to_string(quality))
                    .asVariantMap();
            // Fatal on purpose: the checks below would only report default values of a row that is
            // not there.
            ASSERT_FALSE(row.empty());
            EXPECT_EQ(row["maxlevel"].asInt(), caps[quality - 1]);
            EXPECT_FALSE(row["photo"].asString().empty());
            EXPECT_GT(row["attack"].asInt(), 0);
            EXPECT_GT(row["defense"].asInt(), 0);
            // Quality 5 is the last one and has no further raise, so its cost columns are left
            // unchecked.
            if (quality < 5) {
                // Parts of quality q are goods id q; each raise needs some and costs both ways.
                EXPECT_GT(row["lingjian"].asInt(), 0);
                EXPECT_GT(row["shengjiejinbi"].asInt(), 0);
                EXPECT_GT(row["directdevelop"].asInt(), 0);
            }
        }
    }
    // The loops found all 6 * 5 = 30 pairs, so a total of 30 also rules out duplicate pairs and
    // rows for other chariots or qualities.
    EXPECT_EQ(db()->getOne("SELECT COUNT(*) FROM `chariot_data`").asInt(), 30);
}

TEST_F(SeedChariotTest, PlayerChariotTablesAgreeWithTheCatalogue) {
    const std::set<int> catalogue = ids("SELECT `cid` FROM `chariot`");
    EXPECT_EQ(ids("SELECT `chariotid` FROM `user_chariotbuyornot` WHERE `uid` = 10001"), catalogue);
    const std::set<int> owned = ids("SELECT `cid` FROM `user_chariot` WHERE `uid` = 10001");
    EXPECT_FALSE(owned.empty());
    for (int cid : owned) {
        EXPECT_EQ(catalogue.count(cid), 1u);
    }
    // Ownership is stored twice, as a row in user_chariot and as the buyornot flag, so seed
    // changes must touch both tables or the sets differ.
    EXPECT_EQ(ids("SELECT `chariotid` FROM `user_chariotbuyornot` WHERE `buyornot` = 1"), owned);
    const int selected = db()->getOne("SELECT `chariotid` FROM `user_selectedchariotid`").asInt();
    EXPECT_EQ(owned.count(selected), 1u);
    // The line-up repeats the selected chariot, which the line above requires to be an owned one.
    EXPECT_EQ(db()->getOne("SELECT `chariot_id` FROM `user_lineup`").asInt(), selected);
    // This chariot only has to exist in the catalogue; unlike the selected one, it need not be
    // owned.
    EXPECT_EQ(
        catalogue.count(db()->getOne("SELECT `chariotid` FROM `user_updevechariotid`").asInt()),
        1u);
}

TEST_F(SeedChariotTest, GoodsRunFromOneWithAPlayerRowForEach) {
    const std::set<int> goods = ids("SELECT `goods_id` FROM `goods`");
    // Guards the begin() and rbegin() reads below, which are undefined on an empty set, and makes
    // room for goods 6.
    ASSERT_GE(goods.size(), 6u);
    EXPECT_EQ(*goods.begin(), 1);
    // Distinct ids that start at 1 and end at their own count can have no gap: 1, 2, 4 would end
    // at 4 with a count of 3.
    EXPECT_EQ(*goods.rbegin(), static_cast<int>(goods.size()));
    EXPECT_EQ(ids("SELECT `goods_id` FROM `user_goods` WHERE `uid` = 10001"), goods);
    // The chariot parts are sold, the token only shown, the chest used.
    EXPECT_EQ(ids("SELECT `goods_id` FROM `goods` WHERE `attribute` = 1 AND `price` > 0"),
              (std::set<int>{1, 2, 3, 4}));
    // A missing goods 6 fails as well, because the query would then give an empty set.
    EXPECT_EQ(ids("SELECT `attribute` FROM `goods` WHERE `goods_id` = 6"), std::set<int>{3});
    for (const engine::Variant& row : rows("SELECT * FROM `goods`")) {
        engine::VariantMap item = row.asVariantMap();
        SCOPED_TRACE("goods " + item["goods_id"].asString());
        EXPECT_FALSE(item["goods_name"].asString().empty());
        EXPECT_FALSE(item["goods_photo"].asString().empty());
        EXPECT_FALSE(item["waikuang"].asString().empty());
        EXPECT_FALSE(item["buttonname"].asString().empty());
    }
}

TEST_F(SeedChariotTest, FragmentPricesCoverEveryQualityAndDropsNameGeneralsAndStages) {
    // A quality enters the set only through a row in which all five amounts are positive, so a
    // single zero price makes that quality drop out.
    EXPECT_EQ(ids("SELECT `quality` FROM `generalfragment_price` WHERE `requirefragment` > 0 "
                  "AND `composeprice` > 0 AND `fragmentprice` > 0 AND `generalprice` > 0 "
                  "AND `flashsale` > 0"),
              (std::set<int>{1, 2, 3, 4, 5}));
    const std::set<int> generals = ids("SELECT `gid` FROM `general`");
    const engine::VariantVector drops = rows("SELECT * FROM `generalfragment_falling`");
    ASSERT_FALSE(drops.empty());
    for (const engine::Variant& row : drops) {
        engine::VariantMap drop = row.asVariantMap();
        const int barrier = drop["barrier"].asInt();
        SCOPED_TRACE(drop["gid"].asString() + " at " + std::to_string(barrier));
        EXPECT_EQ(generals.count(drop["gid"].asInt()), 1u);
        EXPECT_TRUE(isStage(barrier));
        // The row stores the two halves of barrier again: 203 needs stage 2 and round 3. Here the
        // column stage holds the chapter part, the hundreds.
        EXPECT_EQ(drop["stage"].asInt(), barrier / 100);
        EXPECT_EQ(drop["round"].asInt(), barrier % 100);
        EXPECT_FALSE(drop["fallinglevels"].asString().empty());
    }
}

TEST_F(SeedChariotTest, LineupStartsEmptyWithLockedSlotsThatOpenAtStagesWithHints) {
    const engine::VariantVector all = rows("SELECT * FROM `user_lineup`");
    ASSERT_EQ(all.size(), 1u);
    engine::VariantMap lineup = all[0].asVariantMap();
    EXPECT_EQ(lineup["uid"].asInt(), 10001);
    EXPECT_EQ(lineup["maingeneralid"].asInt(), 0);
    // Starts below every valid stage id, so slot 1 passes the order check with whatever stage it
    // opens at.
    int lastUnlock = 0;
    for (int k = 1; k <= 4; ++k) {
        const std::string n = std::to_string(k);
        SCOPED_TRACE("slot " + n);
        EXPECT_EQ(lineup["assistant" + n + "generalid"].asInt(), 0);
        EXPECT_EQ(lineup["ug" + n + "_status"].asInt(), 0);
        const int unlock = lineup["level_id" + n].asInt();
        EXPECT_TRUE(isStage(unlock));
        // Strictly rising: slots that open at 105 and then 103, or twice at 105, fail.
        EXPECT_GT(unlock, lastUnlock);
        lastUnlock = unlock;
        EXPECT_FALSE(lineup["suolian" + n + "_unlocklevel"].asString().empty());
    }
    // The left and right hints are copies of the texts for slots 1 and 2, so each pair must be
    // edited together.
    EXPECT_EQ(lineup["left_unlocklevel"], lineup["suolian1_unlocklevel"]);
    EXPECT_EQ(lineup["right_unlocklevel"], lineup["suolian2_unlocklevel"]);
}

}  // namespace
