/*
 * Checks the fragment counts a player holds, the prices per quality and the stages where fragments
 * drop. Rows are written with SQL, and the three singletons are then asked about them. Changes are
 * also checked in the table itself, so a wrong write cannot hide behind a matching read. Missing
 * rows are covered as well: they read as 0 or as an empty list or map.
 */
#include <string>
#include <utility>
#include <vector>

#include "core/DBSqlite.h"
#include "data/Fallinglevel.h"
#include "data/Fragment.h"
#include "data/FragmentPrice.h"
#include "support/DataFixture.h"

namespace {

using data::Fallinglevel;
using data::Fragment;
using data::FragmentPrice;

using Rows = std::vector<std::pair<int, int>>;

// Both helpers use SQL directly and bypass the class under test, so its own reads and writes are
// compared with something independent.
class FragmentTest : public data_test::DataFixture {
  protected:
    void hold(const Rows& rows) {
        for (const auto& [gid, num] : rows) {
            db()->query("INSERT INTO `user_general_fragment` (`gid`, `num`) VALUES (" +
                        std::to_string(gid) + ", " + std::to_string(num) + ")");
        }
    }

    // Every fragment row as stored, highest gid first.
    Rows stored() {
        Rows rows;
        const engine::VariantVector all =
            db()->getAll("SELECT `gid`, `num` FROM `user_general_fragment` ORDER BY `gid` DESC")
                .asVariantVector();
        for (const engine::Variant& row : all) {
            const engine::VariantMap& map = row.asVariantMap();
            rows.emplace_back(map.at("gid").asInt(), map.at("num").asInt());
        }
        return rows;
    }
};

// One change to the count of gid 7. `delta` is added for Insert and Plus, but for Set it is the
// new count itself. `before` and `after` hold the rows of gid 7 only, and empty means that there
// is no row.
struct ChangeCase {
    const char* name;
    Rows before;
    enum Op { Insert, Plus, Set } op;
    int delta;
    bool written;
    Rows after;
};

TEST_F(FragmentTest, ChangesAddCreateOrRefuseAsTheCountAllows) {
    // Only Insert may create a row, while Plus and Set return false without one. No count may go
    // below zero: 3 - 4 is refused and the 3 stays. Taking exactly everything, 5 - 5, is allowed
    // and leaves a row with 0.
    const ChangeCase cases[] = {
        {"insert creates the row", {}, ChangeCase::Insert, 3, true, {{7, 3}}},
        {"insert adds to the row", {{7, 3}}, ChangeCase::Insert, 2, true, {{7, 5}}},
        {"insert takes all, the row stays", {{7, 5}}, ChangeCase::Insert, -5, true, {{7, 0}}},
        {"insert taking too many is refused", {{7, 3}}, ChangeCase::Insert, -4, false, {{7, 3}}},
        {"insert of a negative count is refused", {}, ChangeCase::Insert, -1, false, {}},
        {"plus without a row changes nothing", {}, ChangeCase::Plus, 5, false, {}},
        {"plus adds to the row", {{7, 3}}, ChangeCase::Plus, 5, true, {{7, 8}}},
        {"plus below zero is refused", {{7, 3}}, ChangeCase::Plus, -4, false, {{7, 3}}},
        {"set writes the row", {{7, 3}}, ChangeCase::Set, 9, true, {{7, 9}}},
        {"set without a row changes nothing", {}, ChangeCase::Set, 9, false, {}},
        {"set below zero is refused", {{7, 3}}, ChangeCase::Set, -1, false, {{7, 3}}},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        db()->query("DELETE FROM `user_general_fragment`");
        hold(c.before);
        hold({{12, 1}});  // a neighbour that no change may touch
        Fragment* fragment = Fragment::getInstance();
        bool written = false;
        switch (c.op) {
            case ChangeCase::Insert:
                written = fragment->insertFragment(7, c.delta);
                break;
            case ChangeCase::Plus:
                written = fragment->GeneralFragmentNumPlus(7, c.delta);
                break;
            case ChangeCase::Set:
                written = fragment->setGeneralFragmentNum(7, c.delta);
                break;
        }
        EXPECT_EQ(written, c.written);
        // The neighbour comes first because stored() lists the highest gid first, and 12 is above
        // 7.
        Rows expected{{12, 1}};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(stored(), expected);
        // A missing row and a row with 0 both read as 0 here. Only judgeGidOrnot() tells them
        // apart, since it stays true for a count of 0.
        EXPECT_EQ(fragment->getFragmentNumByGid(7), c.after.empty() ? 0 : c.after[0].second);
        EXPECT_EQ(fragment->judgeGidOrnot(7), !c.after.empty());
    }
}

TEST_F(FragmentTest, ListingRunsByGidDescendingAsNumbers) {
    // Sorted as text in descending order these would come as 7, 3, 12, so the gids have to be
    // compared as numbers. The row with a count of 0 must be listed too.
    hold({{7, 3}, {12, 0}, {3, 9}});
    std::vector<std::pair<int, int>> listed;
    for (const engine::Variant& row : Fragment::getInstance()->getAllGeneralFragmentNum()) {
        const engine::VariantMap& map = row.asVariantMap();
        EXPECT_EQ(map.size(), 2u);
        listed.emplace_back(map.at("gid").asInt(), map.at("num").asInt());
    }
    EXPECT_EQ(listed, (Rows{{12, 0}, {7, 3}, {3, 9}}));
}

TEST_F(FragmentTest, PricesOfAQualityComeFromItsRowAndMissingOnesReadZero) {
    FragmentPrice* price = FragmentPrice::getInstance();
    // The values go in by column position: quality 3, 40 fragments required, 8000 to compose, 200
    // for a fragment, 4000 for a general and 150 for the flash sale. They all differ, so a getter
    // reading the wrong column is caught.
    db()->query("REPLACE INTO `generalfragment_price` VALUES (3, 40, 8000, 200, 4000, 150)");
    engine::VariantMap row = price->getPriceDataByQuality(3);
    EXPECT_EQ(row["requirefragment"].asInt(), 40);
    EXPECT_EQ(row["flashsale"].asInt(), 150);
    EXPECT_EQ(price->getComposePriceByquality(3), 8000);
    EXPECT_EQ(price->getFragmentPriceByQuality(3), 200);
    EXPECT_EQ(price->getGeneralPrice(3), 4000);

    // There is no row for quality 9. A caller that spends these prices has to treat 0 as possibly
    // unknown, not just as free.
    EXPECT_TRUE(price->getPriceDataByQuality(9).empty());
    EXPECT_EQ(price->getComposePriceByquality(9), 0);
    EXPECT_EQ(price->getFragmentPriceByQuality(9), 0);
    EXPECT_EQ(price->getGeneralPrice(9), 0);
}

TEST_F(FragmentTest, DropStagesComeInTableOrderAndAGeneralWithoutThemHasNone) {
    db()->query("DELETE FROM `generalfragment_falling`");
    // Stage 203 is inserted before 101, so sorting by barrier would show. The row of gid 6 lies
    // between the two and must be left out.
    db()->query(
        "INSERT INTO `generalfragment_falling` VALUES (5, 203, '第2章 第3关', 2, 3), "
        "(6, 104, '第1章 第4关', 1, 4), (5, 101, '第1章 第1关', 1, 1)");
    Fallinglevel* falling = Fallinglevel::getInstance();

    engine::VariantVector rows = falling->getFragmentFallinglevelByGid(5);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].asVariantMap().at("barrier").asInt(), 203);
    EXPECT_EQ(rows[0].asVariantMap().at("fallinglevels").asString(), "第2章 第3关");
    EXPECT_EQ(rows[1].asVariantMap().at("barrier").asInt(), 101);

    engine::VariantVector barriers = falling->getBarrierByGid(5);
    ASSERT_EQ(barriers.size(), 2u);
    // Each entry holds the barrier alone, without the text, stage or round.
    EXPECT_EQ(barriers[0].asVariantMap(), (engine::VariantMap{{"barrier", "203"}}));
    // With several drop stages the first row decides: 203 gives stage 2 and round 3, where 101
    // would give 1 and 1.
    EXPECT_EQ(falling->getFragmentStageByGid(5), 2);
    EXPECT_EQ(falling->getFragmentRoundByGid(5), 3);

    EXPECT_TRUE(falling->getFragmentFallinglevelByGid(9).empty());
    EXPECT_EQ(falling->getFragmentStageByGid(9), 0);
    EXPECT_EQ(falling->getFragmentRoundByGid(9), 0);
}

}  // namespace
