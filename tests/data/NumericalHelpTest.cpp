/*
 * Pins down the results of the upgrade cost, level target, fighting capacity and attribute
 * formulas in `NumericalHelp`. The first tests call pure functions on plain numbers and need no
 * database. The attribute tests add their own general, coefficient and chariot rows first, because
 * those formulas look up base values by id and quality. Many expected values depend on
 * single-precision rounding followed by truncation to an int, so changing a float to a double, or
 * the order of operations, can move a result by one.
 */
#include <string>

#include "core/DBSqlite.h"
#include "data/Coefficient.h"
#include "data/NumericalHelp.h"
#include "support/DataFixture.h"

namespace {

using data::NumericalHelp;

// Expected values are worked out independently in single precision (each float operation
// rounded to float) wherever the formula calls for it.
TEST(NumericalHelpTest, GeneralLevelCost) {
    struct Case {
        int level, quality, cost;
    };
    // Qualities 1 to 5 have real costs. Values outside that range, here 0, 6 and -1, cost 1 at any
    // level tried.
    const Case cases[] = {
        {0, 1, 50},
        {0, 2, 850},
        {1, 1, 52},
        {1, 2, 852},
        {1, 5, 10634},
        {10, 3, 2532},
        {40, 2, 4700},
        {50, 4, 19623},
        {99, 5, 215500},
        {100, 5, 223032},
        {0, 0, 1},
        {5, 6, 1},
        {30, -1, 1},
        // Single precision loses a unit here that double precision would keep.
        {130, 4, 249745},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumericalHelp::generalRankUpgradeCaculate(c.level, c.quality), c.cost)
            << "level " << c.level << " quality " << c.quality;
    }
}

TEST(NumericalHelpTest, ChariotLevelCosts) {
    struct Case {
        int level, common, payed;
    };
    // The common cost in these rows is 100 x level + level x level: level 10 gives 1000 + 100 =
    // 1100, and level 259 gives 25900 + 67081 = 92981. The other column grows faster, from about
    // 1.4 times the common cost at level 1 to 2.45 times at level 100.
    const Case cases[] = {{0, 0, 0},
                          {1, 101, 142},
                          {2, 204, 289},
                          {10, 1100, 1637},
                          {80, 14400, 32000},
                          {100, 20000, 49000},
                          // Double precision would give 404366.
                          {259, 92981, 404367}};
    for (const Case& c : cases) {
        EXPECT_EQ(NumericalHelp::commonChariotUpgradeCaculate(c.level), c.common) << c.level;
        EXPECT_EQ(NumericalHelp::payedChariotUpgradeCaculate(c.level), c.payed) << c.level;
    }
}

TEST(NumericalHelpTest, DirectUpgradeTargets) {
    struct Case {
        int level, chariot, general;
    };
    // The target is the next multiple of 20 for a chariot and of 10 for a general, strictly above
    // the current level. Level 20 therefore goes to 40 and 30, not to itself, and level 99 goes to
    // 100 for both.
    const Case cases[] = {{0, 20, 10},  {9, 20, 10},    {10, 20, 20},   {19, 20, 20},
                          {20, 40, 30}, {99, 100, 100}, {100, 120, 110}};
    for (const Case& c : cases) {
        EXPECT_EQ(NumericalHelp::chariotDirectUpMaxLevel(c.level), c.chariot) << c.level;
        EXPECT_EQ(NumericalHelp::generalDirectUpMaxLevel(c.level), c.general) << c.level;
    }
}

TEST(NumericalHelpTest, FightingCapacities) {
    EXPECT_EQ(NumericalHelp::generalFightingCapacity(1000, 200, 100), 310);
    // The same three values count half for an assistant: 310 becomes 155.
    EXPECT_EQ(NumericalHelp::assistantFightingCapacity(1000, 200, 100), 155);
    EXPECT_EQ(NumericalHelp::chariotFightingCapacity(200, 100), 110);
    EXPECT_EQ(NumericalHelp::generalFightingCapacity(1, 1, 1), 1);
    // Truncation toward zero.
    EXPECT_EQ(NumericalHelp::assistantFightingCapacity(1, 1, 1), 0);
    EXPECT_EQ(NumericalHelp::chariotFightingCapacity(3, 1), 1);
}

// Uses ids of its own (quality 9, generals 901 and 902, chariot 90), so the expected values do not
// depend on the rows the game ships with.
class NumericalHelpAttributeTest : public data_test::DataFixture {
  protected:
    void SetUp() override {
        // Must run first, since it prepares the database the inserts below write to. A failed
        // insert ends the setup and the test body is then not run.
        DataFixture::SetUp();
        // Quality 9 with coefficients 1.2 (hit points) and 1.3 (attack); quality 8 has no row.
        ASSERT_TRUE(db()->query(
            "INSERT INTO `generalcoefficient` (`quality`, `cdt`, `bloodcoe`, `attackcoe`, "
            "`defensecoe`) VALUES (9, 20, '1.2', '1.3', '0.7')"));
        ASSERT_TRUE(db()->query(
            "INSERT INTO `general` (`gid`, `name`, `quality`, `skillid`, `skillid2`, "
            "`photoname`, `soldiertypenum`, `blood`, `attack`, `defense`, `cdt`, "
            "`enemyskillid`) VALUES (901, 'a', 9, 1, 110200, 'a.png', 2, 100, 190, 330, 20, "
            "101), (902, 'b', 8, 1, 110200, 'b.png', 2, 100, 100, 100, 20, 101)"));
        ASSERT_TRUE(
            db()->query("INSERT INTO `chariot_data` (`cid`, `quality`, `attack`, `defense`, "
                        "`attackincreaserate`, `defenseincreaserate`, `photo`, `maxlevel`) "
                        "VALUES (90, 3, 240, 190, 9, 7, 'c.csb', 60)"));
    }
};

TEST_F(NumericalHelpAttributeTest, GeneralAttributeGrowsWithLevel) {
    struct Case {
        int gid, level, attribute, value;
    };
    // The result is the base value times its coefficient, plus a growth term that reaches the full
    // base value at level 100. Hit points of 901 are 100 x 1.2 = 120 at level 0, 120 + 46 = 166 at
    // level 50 and 120 + 100 = 220 at level 100. The sum is truncated at the end: attack at level
    // 100 is 246.99998 + 190, giving 436.
    const Case cases[] = {
        {901, 0, NumericalHelp::BLOOD, 120},
        {901, 1, NumericalHelp::BLOOD, 120},
        {901, 50, NumericalHelp::BLOOD, 166},
        {901, 100, NumericalHelp::BLOOD, 220},
        // 190 x 1.3 formed in single precision is 246.99998; in double it would give 247.
        {901, 0, NumericalHelp::ATTACK, 246},
        {901, 100, NumericalHelp::ATTACK, 436},
        // 330 x 0.7 rounds to 231 in single precision; in double it stays just below.
        {901, 0, NumericalHelp::DEFENSE, 231},
        // No coefficient row: the growth term alone.
        {902, 50, NumericalHelp::BLOOD, 46},
        {902, 100, NumericalHelp::DEFENSE, 100},
        // No general, or no such attribute.
        {999, 100, NumericalHelp::BLOOD, 0},
        {901, 100, 3, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumericalHelp::generalAttributeCaculate(c.gid, c.level, c.attribute), c.value)
            << "gid " << c.gid << " level " << c.level << " attribute " << c.attribute;
    }
}

TEST_F(NumericalHelpAttributeTest, ChariotAttribute) {
    // Base value plus rate times level: attack is 240 + 9 x 10 = 330 and defense 190 + 7 x 10 =
    // 260. A chariot has no hit points, and quality 4 has no row for this chariot, so both give 0.
    EXPECT_EQ(NumericalHelp::chariotAttributeCaculate(90, 10, 3, NumericalHelp::ATTACK), 330);
    EXPECT_EQ(NumericalHelp::chariotAttributeCaculate(90, 10, 3, NumericalHelp::DEFENSE), 260);
    EXPECT_EQ(NumericalHelp::chariotAttributeCaculate(90, 10, 3, NumericalHelp::BLOOD), 0);
    EXPECT_EQ(NumericalHelp::chariotAttributeCaculate(90, 10, 4, NumericalHelp::ATTACK), 0);
}

TEST_F(NumericalHelpAttributeTest, CoefficientColumnsReadAsIntegers) {
    data::Coefficient* coefficients = data::Coefficient::getInstance();
    EXPECT_EQ(coefficients->getSkillCDTByquality(9), 20);
    // The stored 1.2 and 1.3 are cut to 1 by these integer getters. A formula that needs the
    // fraction has to read the row as float, as the next check does for 0.7; with the getter, 100
    // hit points would stay 100 instead of 120.
    EXPECT_EQ(coefficients->getBloodcoeByQuality(9), 1);
    EXPECT_EQ(coefficients->getAttackcoeByQuality(9), 1);
    EXPECT_EQ(coefficients->getCoeDataByQuality(9)["defensecoe"].asFloat(), 0.7f);
    EXPECT_TRUE(coefficients->getCoeDataByQuality(8).empty());
    // A quality without a row reads as 0, which matches general 902 above receiving the growth
    // term alone.
    EXPECT_EQ(coefficients->getBloodcoeByQuality(8), 0);
}

}  // namespace
