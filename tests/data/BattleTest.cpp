/*
 * Checks how Battle turns database rows into stage data: soldier groups with their sums, enemy
 * general stats, item groups and two stored switches. Most tests insert a row for a stage number
 * of their own, load it through the Battle singleton and compare the result with values worked out
 * by hand. Difficulty decides which table is read, and it is either passed in or taken from the
 * battle that Level has started.
 */
#include <string>
#include <vector>

#include "core/DBSqlite.h"
#include "core/SqlQuote.h"
#include "data/Battle.h"
#include "data/Level.h"
#include "data/NumericalHelp.h"
#include "support/DataFixture.h"

namespace {

using data::Battle;
using engine::Variant;
using engine::VariantVector;

// Some SQL texts below spell out 999, so they must change along with this constant.
constexpr int STAGE = 999;

class BattleTest : public data_test::DataFixture {
  protected:
    void SetUp() override {
        DataFixture::SetUp();
        // Soldier numbers small enough to add up by hand.
        db()->query("UPDATE `soldier` SET `cd` = 2, `food` = 10 WHERE `sid` = 3");
        db()->query("UPDATE `soldier` SET `cd` = 4, `food` = 25 WHERE `sid` = 5");
    }

    // Fills just the first group column, so the remaining ones show how an unset column reads.
    void groupRow(const char* table, const std::string& type1) {
        db()->query(std::string("INSERT INTO `") + table + "` (`lid`, `type1`) VALUES (" +
                    std::to_string(STAGE) + ", " + custom::sqlQuote(type1) + ")");
    }

    // A group ends with two sums, cd and food, which are left out here: {"3", "3", "5", 8, 45}
    // gives the three ids. Writing i + 2 < size() avoids subtracting from an unsigned size, which
    // would wrap for a group shorter than two.
    static std::vector<std::string> texts(const VariantVector& group) {
        std::vector<std::string> ids;
        for (size_t i = 0; i + 2 < group.size(); ++i) {
            ids.push_back(group[i].asString());
        }
        return ids;
    }
};

TEST_F(BattleTest, GroupTextsBecomeSoldierIdsWithTheirCdAndFoodSums) {
    struct Case {
        const char* text;
        std::vector<std::string> ids;
        int cd;
        int food;
    };
    // With the numbers from SetUp, "3/3/5/" gives cd 2 + 2 + 4 = 8 and food 10 + 10 + 25 = 45. A
    // soldier named twice counts twice.
    const Case cases[] = {
        {"3/3/5/", {"3", "3", "5"}, 8, 45},
        {"3/3/5", {"3", "3"}, 4, 20},  // text after the last "/" is no id
        {"", {}, 0, 0},
        {"/", {}, 0, 0},  // an empty piece names no soldier
        {"3//5/", {"3", "5"}, 6, 35},
        {"12/", {"12"}, 0, 0},  // no such soldier: kept, adds nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Removes the row of the case before, so the stage has a single row to read.
        db()->query("DELETE FROM `battle_new_normal` WHERE `lid` = 999");
        groupRow("battle_new_normal", c.text);
        const VariantVector groups = Battle::getInstance()->getNewBattleByID(STAGE);
        ASSERT_EQ(6u, groups.size());
        const VariantVector first = groups[0].asVariantVector();
        ASSERT_GE(first.size(), 2u);
        EXPECT_EQ(c.ids, texts(first));
        EXPECT_EQ(c.cd, first[first.size() - 2].asInt());
        EXPECT_EQ(c.food, first[first.size() - 1].asInt());
        for (size_t i = 1; i < groups.size(); ++i) {
            // An unset column still holds its two sums, so code that reads the last two entries
            // works there too.
            EXPECT_EQ(2u, groups[i].asVariantVector().size()) << "empty column " << i + 1;
        }
    }
}

TEST_F(BattleTest, GroupsFollowTheDifficultyOfTheStageBeingFought) {
    groupRow("battle_new_normal", "3/");
    groupRow("battle_new_hard", "5/5/");
    // getNewBattleByID() takes no difficulty; it follows the battle started here, 1 for the hard
    // table and 0 for the normal one.
    data::Level::getInstance()->startBattle(STAGE, 1);
    VariantVector first = Battle::getInstance()->getNewBattleByID(STAGE)[0].asVariantVector();
    EXPECT_EQ((std::vector<std::string>{"5", "5"}), texts(first));
    // Switching back must give the other group, so the first answer may not be kept for the stage.
    data::Level::getInstance()->startBattle(STAGE, 0);
    first = Battle::getInstance()->getNewBattleByID(STAGE)[0].asVariantVector();
    EXPECT_EQ(std::vector<std::string>{"3"}, texts(first));
}

TEST_F(BattleTest, EnemyGeneralStatsCarryTheStagePercentages) {
    db()->query(
        "INSERT INTO `battle_normal` (`id`, `g1_id`, `g1_level`, `g1_blood_percent`, "
        "`g1_attack_percent`, `g1_defence_percent`) VALUES (999, 13, 20, 150, 50, 100)");
    Battle* battle = Battle::getInstance();
    // Loads the stage row that getLevelGeneralById() then reads, so it has to come first.
    battle->getBattleByID(STAGE, 0);
    engine::VariantMap general = battle->getLevelGeneralById(1);
    using data::NumericalHelp;
    // The third argument picks the attribute: 0 blood, 1 attack, 2 defence. Each is scaled by its
    // percentage in the row, so 150 means times 1.5 and 50 means times 0.5.
    EXPECT_FLOAT_EQ(NumericalHelp::generalAttributeCaculate(13, 20, 0) * 1.5f,
                    general["blood"].asFloat());
    EXPECT_FLOAT_EQ(NumericalHelp::generalAttributeCaculate(13, 20, 1) * 0.5f,
                    general["attack"].asFloat());
    EXPECT_FLOAT_EQ(NumericalHelp::generalAttributeCaculate(13, 20, 2) * 1.0f,
                    general["defense"].asFloat());
    EXPECT_EQ(13, general["gid"].asInt());
    EXPECT_EQ("wujiang13.png", general["photoname"].asString());
    EXPECT_EQ(5u, general.size());

    // A general the stage does not have reads as nothing.
    general = battle->getLevelGeneralById(2);
    EXPECT_EQ(0, general["gid"].asInt());
    EXPECT_EQ(0.0f, general["blood"].asFloat());
}

TEST_F(BattleTest, AStageRowIsOnlyFoundAtItsOwnDifficulty) {
    Battle* battle = Battle::getInstance();
    battle->getBattleByID(101, 0);
    EXPECT_EQ(101, battle->getCurrentData()["id"].asInt());
    battle->getBattleByID(101, 2);
    // A lookup that finds nothing must clear the row loaded just before, or the old stage would
    // still be read.
    EXPECT_TRUE(battle->getCurrentData().empty());
    battle->getBattleByID(101, 1);
    EXPECT_EQ(101, battle->getCurrentData()["id"].asInt());
    battle->getBattleByID(611, 1);
    EXPECT_TRUE(battle->getCurrentData().empty());
}

// "/" ends a group and "+" ends an item, so "3+4+/5+/" becomes {3, 4} and {5}.
TEST_F(BattleTest, ItemGroupsSplitIntoItems) {
    db()->query(
        "INSERT INTO `battle_new3` (`lid`, `type1`, `type2`) VALUES (999, '3+4+/5+/', '7+8')");
    const VariantVector columns = Battle::getInstance()->getNewBattle3ByID(STAGE);
    ASSERT_EQ(12u, columns.size());
    const VariantVector groups = columns[0].asVariantVector();
    ASSERT_EQ(2u, groups.size());
    const VariantVector items = groups[0].asVariantVector();
    ASSERT_EQ(2u, items.size());
    EXPECT_EQ("3", items[0].asString());
    EXPECT_EQ("4", items[1].asString());
    EXPECT_EQ("5", groups[1].asVariantVector()[0].asString());
    // No "/" ends a group in "7+8".
    EXPECT_TRUE(columns[1].asVariantVector().empty());
}

TEST_F(BattleTest, SwitchesKeepTheirValueAcrossRestarts) {
    Battle::getInstance()->setJiaSu(2);
    Battle::getInstance()->setZiDong(2);
    // The singletons are made anew, so the values have to come from storage. Battle is fetched
    // again after this, since an earlier pointer would be stale.
    restartSingletons();
    EXPECT_EQ(2, Battle::getInstance()->getJiaSu());
    EXPECT_EQ(2, Battle::getInstance()->getZiDong());
    // Changing one switch must leave the other as it was, so the two are stored apart.
    Battle::getInstance()->setJiaSu(1);
    EXPECT_EQ(1, Battle::getInstance()->getJiaSu());
    EXPECT_EQ(2, Battle::getInstance()->getZiDong());
}

}  // namespace
