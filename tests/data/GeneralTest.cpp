/*
 * Checks the rules for owned generals against a test database: how lists are ordered, how random
 * draws pick a result, and when sales, composing and upgrades go through. A test puts rows in
 * place with SQL or own(), scripts the next random numbers where a draw is involved, calls the
 * General singleton, then reads back tables, events and analytics. Table-driven tests reuse one
 * database for all their cases, so those that count rows delete them at the top of the loop and
 * start the event recorder afresh.
 */
#include <climits>
#include <string>
#include <vector>

#include "core/DBSqlite.h"
#include "core/EventNames.h"
#include "core/Random.h"
#include "data/Coefficient.h"
#include "data/Fragment.h"
#include "data/General.h"
#include "data/Lineup.h"
#include "data/Skillenhance.h"
#include "data/User.h"
#include "support/DataFixture.h"

namespace {

using data::General;

// Keeps the order of the rows, so comparing the result with a list of ids checks the sorting as
// well as the membership.
std::vector<int> idsOf(const engine::VariantVector& rows) {
    std::vector<int> ids;
    for (const engine::Variant& row : rows) {
        ids.push_back(row.asVariantMap().at("id").asInt());
    }
    return ids;
}

// Counts the attribute events whose first argument is the name. The method name is tested first,
// so args.at(0), which throws on an empty list, is not reached for other calls.
int countOf(const std::vector<umeng::MobClickCpp::Call>& calls, const std::string& name) {
    int n = 0;
    for (const auto& call : calls) {
        n += call.name == "eventWithAttributesString" && call.args.at(0) == name;
    }
    return n;
}

class GeneralTest : public data_test::DataFixture {
  protected:
    General* generals() { return General::getInstance(); }

    // Adds an owned general of the gid at that level and returns its id.
    int own(int gid, int level) {
        // The second argument fixes the soldier type, so the new general does not depend on a
        // random draw.
        const int id = generals()->UserGeneralPlus(gid, 1);
        generals()->setGeneralLevel(id, level);
        return id;
    }

    // A failed ASSERT leaves only this helper: the test is marked failed but carries on after the
    // call.
    void sql(const std::string& statement) { ASSERT_TRUE(db()->query(statement)) << statement; }
};

// Eight owned generals: duplicates of gids 7 and 22, two copies of gid 7 tied on level, and a
// line-up with empty slots whose fourth assistant has the lowest gid.
class OwnedListTest : public GeneralTest {
  protected:
    // The order of the own() calls decides the ids, and the expected lists rely on them to break
    // ties. The analytics are cleared last, so the tests count only the reports of their own
    // calls.
    void SetUp() override {
        GeneralTest::SetUp();
        main = own(1, 5);        // 1
        lowSeven = own(7, 3);    // 2
        tieFirst = own(7, 9);    // 3
        outside22 = own(22, 4);  // 4
        tieSecond = own(7, 9);   // 5
        four = own(3, 2);        // 6
        inside22 = own(22, 4);   // 7
        orange = own(31, 6);     // 8
        data::Lineup* lineup = data::Lineup::getInstance();
        lineup->setLineup(MAINGENERALID, main);
        lineup->setLineup(ASSISTANT2GENERALID, inside22);
        lineup->setLineup(ASSISTANT4GENERALID, four);
        umeng::MobClickCpp::clearCalls();
    }

    int main, lowSeven, tieFirst, outside22, tieSecond, four, inside22, orange;
};

// The first list follows the line-up slots and skips the empty ones. The second groups the
// remaining generals by falling gid, and inside a group by falling level, then rising id: gid 7
// gives levels 9, 9, 3 as ids 3, 5, 2. The copy of gid 22 in the line-up is missing from its
// group.
TEST_F(OwnedListTest, LineupFirstThenGroupsByGid) {
    const engine::VariantVector lists = generals()->updateUserGeneralList1();
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(idsOf(lists[0].asVariantVector()), (std::vector<int>{main, inside22, four}));

    std::vector<std::vector<int>> groups;
    for (const engine::Variant& group : lists[1].asVariantVector()) {
        groups.push_back(idsOf(group.asVariantVector()));
    }
    EXPECT_EQ(groups, (std::vector<std::vector<int>>{
                          {orange}, {outside22}, {tieFirst, tieSecond, lowSeven}}));

    // Each row joins the owned row with its catalogue row, the enriched row and the soldier row.
    const engine::VariantMap& first = lists[0].asVariantVector()[0].asVariantMap();
    EXPECT_EQ(first.at("level").asInt(), 5);
    EXPECT_EQ(first.at("quality").asInt(), 2);
    EXPECT_EQ(first.at("name").asString(), "李典");
    EXPECT_EQ(first.at("general").asVariantMap().at("gid").asInt(), 1);
    EXPECT_TRUE(first.at("general").asVariantMap().count("generalcoefficient"));
    EXPECT_EQ(first.at("soldier").asVariantMap().at("sid").asInt(), 1);

    // The count reported covers both lists: 3 in the line-up and 5 outside it.
    ASSERT_EQ(analytics().size(), 1u);
    EXPECT_EQ(analytics()[0].args, (std::vector<std::string>{"general_num", "", "8"}));
}

// After the main general and the second assistant the order is falling gid: 31, 22, 7, 7, 7, 3.
// The fourth assistant gets no place at the front and ends last because its gid is 3.
TEST_F(OwnedListTest, FlatListPutsOnlyMainAndFirstTwoAssistantsFirst) {
    EXPECT_EQ(
        idsOf(generals()->updateUserGeneralList()),
        (std::vector<int>{main, inside22, orange, outside22, tieFirst, tieSecond, lowSeven, four}));
    EXPECT_EQ(countOf(analytics(), "general_num"), 1);
}

TEST_F(OwnedListTest, HighestLevelTakesTheLastOfEqualLevels) {
    // Gid 7 sorts as ids 3, 5, 2 with levels 9, 9, 3, so the last general at level 9 is id 5.
    EXPECT_EQ(generals()->HighestLevel(7)["id"].asInt(), tieSecond);
    // The line-up copy sorts first, so the copy outside it wins the tie.
    EXPECT_EQ(generals()->HighestLevel(22)["id"].asInt(), outside22);
    EXPECT_TRUE(generals()->HighestLevel(12).empty());
    EXPECT_EQ(idsOf(generals()->sameGeneralVec(22)), (std::vector<int>{inside22, outside22}));
    EXPECT_EQ(generals()->samegidGeneralNum(7), 3);
    EXPECT_EQ(generals()->getGeneralNumbyGid(7), 3);
    EXPECT_FALSE(generals()->isHaveGeneralByGid(12));
}

// A draw takes the first of the general's soldier columns whose threshold it does not exceed, so
// thresholds are running totals and not separate shares. With 50 and 100, draw 50 gives type 11
// and 51 gives 12. A column of 0 is passed over by any draw above 0: with 40, 0, 100, draw 41 goes
// to the third column. A type count of 5 is held to the four columns, and a count of 0 gives
// soldier 0.
TEST_F(GeneralTest, SoldierTypeDraw) {
    struct Case {
        int types;
        int thresholds[4];
        long draw;
        int soldier;
    };
    // Soldier types 11..14 in the general's columns 1..4.
    const Case cases[] = {
        {2, {50, 100, 0, 0}, 0, 11},
        {2, {50, 100, 0, 0}, 50, 11},
        {2, {50, 100, 0, 0}, 51, 12},
        {2, {50, 100, 0, 0}, 99, 12},
        {3, {40, 0, 100, 0}, 40, 11},
        {3, {40, 0, 100, 0}, 41, 13},
        {4, {10, 20, 30, 40}, 35, 14},
        {4, {10, 20, 30, 40}, 15, 12},
        // Draws past the last threshold fall back to the last type, never to no soldier.
        {2, {30, 60, 0, 0}, 61, 12},
        {4, {10, 20, 30, 40}, 41, 14},
        {1, {10, 0, 0, 0}, 90, 11},
        {5, {10, 20, 30, 40}, 50, 14},
        {0, {100, 100, 0, 0}, 0, 0},
    };
    // getAllSoldierId must return each result in the order drawn, with repeats and the final 0
    // included.
    std::vector<int> drawn;
    int gid = 900;
    for (const Case& c : cases) {
        // The new gid doubles as the quality, which ties each general to its own row of
        // thresholds.
        ++gid;
        sql("INSERT INTO `generalcoefficient` (`quality`, `cdt`, `bloodcoe`, `attackcoe`, "
            "`defensecoe`, `soldier1`, `soldier2`, `soldier3`, `soldier4`) VALUES (" +
            std::to_string(gid) + ", 20, 1, 1, 1, " + std::to_string(c.thresholds[0]) + ", " +
            std::to_string(c.thresholds[1]) + ", " + std::to_string(c.thresholds[2]) + ", " +
            std::to_string(c.thresholds[3]) + ")");
        sql("INSERT INTO `general` (`gid`, `name`, `quality`, `skillid`, `skillid2`, "
            "`photoname`, `soldiertypenum`, `soldier1`, `soldier2`, `soldier3`, `soldier4`, "
            "`blood`, `attack`, `defense`, `cdt`, `enemyskillid`) VALUES (" +
            std::to_string(gid) + ", 'g', " + std::to_string(gid) + ", 1, 110200, 'g.png', " +
            std::to_string(c.types) + ", 11, 12, 13, 14, 1, 1, 1, 20, 101)");
        // The extra 300 must drop out of the result: a scripted 351 has to act as draw 51.
        custom::Random::script({c.draw + 300});
        EXPECT_EQ(generals()->getSoldiertype(gid), c.soldier)
            << c.types << " types, draw " << c.draw;
        drawn.push_back(c.soldier);
    }
    EXPECT_EQ(generals()->getAllSoldierId(), drawn);
    // Emptied here so that the later check sees only the draw made for the new general.
    generals()->clearAllSoldierId();
    EXPECT_TRUE(generals()->getAllSoldierId().empty());

    // A new general keeps its drawn type; the first-run form keeps the given one.
    custom::Random::script({51});
    const int id = generals()->UserGeneralPlus(901);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(generals()->getSoldierById(id), 12);
    EXPECT_EQ(generals()->getGeneralLevel(id), 1);
    EXPECT_EQ(generals()->getAllSoldierId(), (std::vector<int>{12}));
    EXPECT_EQ(generals()->getSoldierById(generals()->UserGeneralPlus(1, 7)), 7);
}

// The number sold is the count asked for, held between 0 and the fragments owned: 8 asked of 5
// held sells 5 for 500 gold. A sale of nothing still sends its event and reports 0 gold.
TEST_F(GeneralTest, FragmentSaleSellsAtMostTheFragmentsHeld) {
    struct Case {
        const char* name;
        int gid, held, count;
        int gold, left;
    };
    // General 1 is of quality 2: 100 gold per fragment.
    const Case cases[] = {
        {"part of them", 1, 5, 3, 300, 2},
        {"more than held", 1, 5, 8, 500, 0},
        {"none", 1, 5, 0, 0, 5},
        {"a negative count", 1, 5, -2, 0, 5},
        {"no fragments at all", 3, 0, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sql("DELETE FROM `user_general_fragment`");
        // With nothing held no row is written, so the last case covers a general without a
        // fragment row.
        if (c.held > 0) {
            data::Fragment::getInstance()->insertFragment(c.gid, c.held);
        }
        data::User::getInstance()->setGold(0);
        umeng::MobClickCpp::clearCalls();
        events.clear();
        events.listen(AFTER_SALE_FRAGMENT);

        generals()->saleUserGeneralFragment(c.gid, c.count);

        EXPECT_EQ(data::User::getInstance()->getGold(), c.gold);
        EXPECT_EQ(data::Fragment::getInstance()->getFragmentNumByGid(c.gid), c.left);
        const auto sent = events.of(AFTER_SALE_FRAGMENT);
        ASSERT_EQ(sent.size(), 1u);
        // The player starts with 0 gold, so c.gold is the gain and the balance at once.
        EXPECT_EQ(sent[0].value, engine::Variant(engine::VariantMap{
                                     {"gid", c.gid}, {"gold", c.gold}, {"num", c.left}}));
        const std::vector<umeng::MobClickCpp::Call> reported{
            {"eventWithAttributesString", {"get_gold", "", std::to_string(c.gold)}}};
        EXPECT_EQ(analytics(), reported);
        events.stopListening();
    }
}

// The delta is the change in fragments, so a normal compose passes a negative one: 25 held with
// -20 leaves 5, and 5000 gold less 3000 leaves 2000. A positive delta or a negative price is
// refused even though the balances would allow it. A refusal changes nothing and sends no event.
TEST_F(GeneralTest, ComposeNeedsTheFragmentsAndTheGold) {
    struct Case {
        const char* name;
        int held, gold, delta, price;
        bool composed;
        int left, goldAfter;
    };
    // General 1 takes 20 fragments and 3000 gold.
    const Case cases[] = {
        {"exactly enough", 20, 3000, -20, 3000, true, 0, 0},
        {"more than enough", 25, 5000, -20, 3000, true, 5, 2000},
        {"free compose", 20, 0, -20, 0, true, 0, 0},
        {"one fragment short", 19, 5000, -20, 3000, false, 19, 5000},
        {"one gold short", 20, 2999, -20, 3000, false, 20, 2999},
        {"a delta that adds fragments", 0, 5000, 5, 0, false, 0, 5000},
        {"a price that pays out", 20, 0, -20, -100, false, 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sql("DELETE FROM `user_general_fragment`");
        // Generals composed by earlier cases are removed, so the count below is 0 or 1.
        sql("DELETE FROM `user_general`");
        data::Fragment::getInstance()->insertFragment(1, c.held);
        data::User::getInstance()->setGold(c.gold);
        events.clear();
        events.listen(AFTER_COMPOSE_FRAGMENT);
        custom::Random::script({99});

        generals()->composeUserGeneralFragment(1, c.delta, c.price);

        EXPECT_EQ(generals()->getGeneralNumbyGid(1), c.composed ? 1 : 0);
        EXPECT_EQ(data::Fragment::getInstance()->getFragmentNumByGid(1), c.left);
        EXPECT_EQ(data::User::getInstance()->getGold(), c.goldAfter);
        const auto sent = events.of(AFTER_COMPOSE_FRAGMENT);
        ASSERT_EQ(sent.size(), c.composed ? 1u : 0u);
        if (c.composed) {
            EXPECT_EQ(sent[0].value, engine::Variant(engine::VariantMap{
                                         {"gid", 1}, {"gold", c.goldAfter}, {"num", c.left}}));
        }
        events.stopListening();
    }
}

TEST_F(GeneralTest, TitleRangesIncludeTheirMinimumOnly) {
    sql("DELETE FROM `generaltitle`");
    sql("INSERT INTO `generaltitle` (`id`, `title`, `minvalue`, `maxvalue`) VALUES "
        "(1, '甲', 0, 100), (2, '乙', 100, 250)");
    // The two ranges meet at 100, which belongs to the second one because a maximum is left out.
    // Values below 0 or from 250 up fall in no range and give an empty title.
    const std::pair<int, const char*> cases[] = {{-1, ""},    {0, "甲"}, {99, "甲"},   {100, "乙"},
                                                 {249, "乙"}, {250, ""}, {INT_MAX, ""}};
    for (const auto& [value, title] : cases) {
        EXPECT_EQ(generals()->getGeneralTitle(value), title) << value;
    }
}

// Level 100 is the cap: 95 plus 10 ends at 100 and is still announced. Starting from 100 nothing
// is sent or reported, while an upgrade by 0 levels from 40 is announced like any other.
TEST_F(GeneralTest, LevelsStopAtTheHighest) {
    struct Case {
        int level, levels;  // levels < 0: a one-level upgrade
        int after;
        bool announced;
    };
    const Case cases[] = {{1, -1, 2, true},    {99, -1, 100, true}, {100, -1, 100, false},
                          {40, 0, 40, true},   {40, 10, 50, true},  {95, 10, 100, true},
                          {100, 5, 100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " + " + std::to_string(c.levels));
        sql("DELETE FROM `user_general`");
        const int id = own(7, c.level);
        events.clear();
        events.listen(SET_GENERAL_UPGRADE_SUCCESS);
        umeng::MobClickCpp::clearCalls();

        if (c.levels < 0) {
            generals()->setGeneralUpgrade(id);
        } else {
            generals()->setGeneralDirectUpgrade(id, c.levels);
        }

        EXPECT_EQ(generals()->getGeneralLevel(id), c.after);
        const auto sent = events.of(SET_GENERAL_UPGRADE_SUCCESS);
        ASSERT_EQ(sent.size(), c.announced ? 1u : 0u);
        if (c.announced) {
            EXPECT_EQ(sent[0].value.asInt(), id);
            // The type in the report is the id of the owned general, not its gid, and the grade is
            // the level after the upgrade.
            EXPECT_EQ(
                analytics(),
                (std::vector<umeng::MobClickCpp::Call>{
                    {"eventWithAttributesString",
                     {"general_grade",
                      "grade," + std::to_string(c.after) + "|type," + std::to_string(id), "0"}}}));
        } else {
            EXPECT_TRUE(analytics().empty());
        }
        events.stopListening();
    }
}

// Partners share the skill; those of at least the same quality are preferred, and the draw modulo
// their number picks one in gid order. For 911 they are 913 and 914, so draw 2 gives 913 and draw
// 3 gives 914. Nobody matches the quality 5 of 914, so all three others count, and 4 modulo 3
// picks 912. Without a partner the result is null.
TEST_F(GeneralTest, FlashSalePrefersPartnersOfAtLeastTheSameQuality) {
    // Generals 911 to 914 share one skill, 915 has its own.
    sql("INSERT INTO `general` (`gid`, `name`, `quality`, `skillid`, `skillid2`, `photoname`, "
        "`soldiertypenum`, `blood`, `attack`, `defense`, `cdt`, `enemyskillid`) VALUES "
        "(911, 'a', 3, 1, 990000, 'a.png', 2, 1, 1, 1, 20, 101), "
        "(912, 'b', 1, 1, 990000, 'b.png', 2, 1, 1, 1, 20, 101), "
        "(913, 'c', 3, 1, 990000, 'c.png', 2, 1, 1, 1, 20, 101), "
        "(914, 'd', 5, 1, 990000, 'd.png', 2, 1, 1, 1, 20, 101), "
        "(915, 'e', 2, 1, 990001, 'e.png', 2, 1, 1, 1, 20, 101)");
    struct Case {
        int gid;
        long draw;
        int offered;  // 0: none
    };
    const Case cases[] = {{911, 2, 913}, {911, 3, 914}, {912, 2, 914}, {914, 4, 912}, {915, 0, 0}};
    for (const Case& c : cases) {
        // getCurrentGeneral takes the id of an owned general, so each gid has to be owned first.
        const int id = own(c.gid, 1);
        custom::Random::script({c.draw});
        const engine::Variant offered = generals()->getCurrentGeneral(id);
        if (c.offered == 0) {
            EXPECT_TRUE(offered.isNull()) << c.gid;
        } else {
            EXPECT_EQ(offered.asVariantMap().at("gid").asInt(), c.offered) << c.gid;
            EXPECT_FALSE(offered.asVariantMap().at("photoname").asString().empty());
        }
    }
    EXPECT_TRUE(generals()->getCurrentGeneral(0).isNull());
}

// The row brings its related rows along: the skill is found by skillid2, the coefficient and the
// fragment price by quality.
TEST_F(GeneralTest, EnrichedCatalogueRow) {
    engine::VariantMap row = generals()->getGeneralByGID(1);
    EXPECT_EQ(row["name"].asString(), "李典");
    EXPECT_EQ(row["skill"].asVariantMap().at("sid2").asInt(), row["skillid2"].asInt());
    EXPECT_EQ(row["generalcoefficient"].asVariantMap().at("quality").asInt(), 2);
    EXPECT_EQ(row["fragmentprice"].asVariantMap().at("quality").asInt(), 2);
    EXPECT_FALSE(row["fallinglevel"].asVariantVector().empty());
    EXPECT_EQ(generals()->getGeneralQuality(1), 2);
    EXPECT_EQ(generals()->getSkillid(1), row["skillid2"].asInt());

    // A gid outside the catalogue still gives a map with four keys, so a caller has to look inside
    // them; a non-empty map does not prove the general exists.
    const engine::VariantMap missing = generals()->getGeneralByGID(999);
    EXPECT_EQ(missing.size(), 4u);
    EXPECT_TRUE(missing.at("skill").asVariantMap().empty());
    EXPECT_EQ(generals()->getGeneralLevel(999), 0);
}

TEST_F(GeneralTest, SelectedGeneralAndOwnerMove) {
    generals()->setSelectedGeneral(5);
    EXPECT_EQ(generals()->getSelectedGeneral(), 5);
    own(7, 1);
    // Owned rows pass to the other uid, while the count is taken for the current player and so
    // drops to 0.
    generals()->setUserGeneralUid(20002);
    EXPECT_EQ(generals()->getGeneralNumbyGid(7), 0);
}

// The classes' own table set-up, which the loader makes unnecessary, recreates what is missing.
TEST_F(GeneralTest, TableSetUpRecreatesMissingTables) {
    // All six are dropped before any set-up runs, so none of the set-ups can lean on a table left
    // from the loader.
    const char* tables[] = {"general",      "user_general",         "generalcoefficient",
                            "skillenhance", "skillenhance_general", "user_skill_enhance"};
    for (const char* table : tables) {
        sql(std::string("DROP TABLE `") + table + "`");
    }
    generals()->initSystemGeneral();
    data::Coefficient::getInstance()->initGeneralFragment();
    data::Skillenhance::getInstance()->init();
    for (const char* table : tables) {
        EXPECT_TRUE(db()->exist(table)) << table;
    }
    // The catalogue tables must come back with their rows, not just their columns.
    EXPECT_EQ(db()->getOne("SELECT COUNT(*) FROM `general`").asInt(), 55);
    EXPECT_EQ(db()->getOne("SELECT COUNT(*) FROM `generalcoefficient`").asInt(), 5);
    EXPECT_EQ(db()->getOne("SELECT COUNT(*) FROM `user_skill_enhance`").asInt(), 22);
    // The recreated table of owned generals is empty, so numbering starts at 1 again.
    EXPECT_EQ(generals()->UserGeneralPlus(1, 7), 1);
}

}  // namespace
