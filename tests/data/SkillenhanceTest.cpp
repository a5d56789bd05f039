/*
 * Checks how a skill is raised to its next level by paying gold and using up copies of a general,
 * against a real database seeded with one small made-up skill. A table of cases sets the owned
 * copies, line-up and gold, runs one upgrade, then compares the event sent, the copies gone, the
 * stored level, the gold left and the analytics calls. Further tests cover the selected general,
 * the last level, the plain lookups and the skill list. The data objects are singletons over
 * shared tables, so the table test resets rows, events and recorded calls before each case.
 */
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/DBSqlite.h"
#include "core/EventNames.h"
#include "data/General.h"
#include "data/Lineup.h"
#include "data/Skillenhance.h"
#include "data/User.h"
#include "support/DataFixture.h"

namespace {

using data::Skillenhance;

// Skill 990100 with two levels: level 1 costs 1000 gold and two copies of general 7, level 2
// costs 2000 gold and one copy of general 3.
class SkillenhanceTest : public data_test::DataFixture {
  protected:
    // The base SetUp() has to run first because the inserts go through db(). The player's row at
    // level 0 is added as well, so that an upgrade has a stored level to raise. A failed insert is
    // fatal here, and GoogleTest then skips the test body instead of running it on half the data.
    void SetUp() override {
        DataFixture::SetUp();
        for (const char* statement :
             {"INSERT INTO `skillenhance` (`seid`, `level`, `cid`, `coin`, `effectcoe`, "
              "`summary`) VALUES (990100, 1, 990101, 1000, 0.5, 'a'), "
              "(990100, 2, 990102, 2000, 1.25, 'b')",
              "INSERT INTO `skillenhance_general` (`cid`, `gid`, `num`) VALUES (990101, 7, 2), "
              "(990102, 3, 1)",
              "INSERT INTO `user_skill_enhance` (`seid`, `level`) VALUES (990100, 0)"}) {
            ASSERT_TRUE(db()->query(statement)) << statement;
        }
    }

    Skillenhance* skills() { return Skillenhance::getInstance(); }
    data::General* generals() { return data::General::getInstance(); }

    // Adds one copy of the general, sets its level and returns the id of that copy. Copies of the
    // same gid differ only by this id, which is what the line-up slots and the failure payload
    // refer to.
    int own(int gid, int level) {
        const int id = generals()->UserGeneralPlus(gid, 1);
        generals()->setGeneralLevel(id, level);
        return id;
    }
};

// One upgrade attempt and its expected outcome. Copies are named by their index in levels, because
// the real ids exist only once the rows have been inserted.
struct UpgradeCase {
    const char* name;
    std::vector<int> levels;                          // copies of general 7 owned
    std::vector<std::pair<const char*, int>> lineup;  // slot → index of a copy (-1: general 3)
    // Balance before the attempt; the level 1 price is 1000, so 1500 leaves 500 and 999 is one
    // short.
    int gold;
    // Passed on as the last argument of the upgrade. When true, no gold is needed or taken, but
    // the copies still are.
    bool newhand;
    const char* event;                  // nullptr: none
    // Expected payload of the failure event: each line-up position that holds a needed copy. When
    // empty, the payload is not compared.
    std::map<std::string, int> failed;  // key → index of a copy
    // May be in any order, since the test sorts it before comparing.
    std::vector<int> removed;           // indices of the copies consumed
    int levelAfter;
    int goldAfter;
};

// The upgrade needs two copies of general 7 that are not in the line-up, and takes the highest
// levels first. With levels 2, 9 and 5 it uses indices 1 and 2; if index 1 is in the line-up it
// uses 2 and 0 instead. When there are enough copies but too few free ones, the failure event
// names the blocking slots, while owning too few in total sends none of the events listened for.
TEST_F(SkillenhanceTest, UpgradeDecision) {
    const UpgradeCase cases[] = {
        {"enough copies outside the line-up",
         {2, 9, 5},
         {},
         1500,
         false,
         UPGRADE_ZUHESKILL_SUCCESS,
         {},
         {1, 2},
         1,
         500},
        {"exact copies, one in the line-up",
         {2, 9},
         {{ASSISTANT3GENERALID, 1}},
         1500,
         false,
         UPGRADE_ZUHESKILL_FAILED,
         {{"assist3ID", 1}},
         {},
         0,
         1500},
        {"a spare copy keeps the line-up one",
         {2, 9, 5},
         {{ASSISTANT3GENERALID, 1}},
         1500,
         false,
         UPGRADE_ZUHESKILL_SUCCESS,
         {},
         {2, 0},
         1,
         500},
        {"every blocking slot is named",
         {2, 9, 5},
         {{MAINGENERALID, 0}, {ASSISTANT1GENERALID, 2}},
         1500,
         false,
         UPGRADE_ZUHESKILL_FAILED,
         {{"mainid", 0}, {"assist1ID", 2}},
         {},
         0,
         1500},
        {"too few copies at all", {4}, {}, 1500, false, nullptr, {}, {}, 0, 1500},
        {"gold short", {2, 9, 5}, {}, 999, false, UPGRADE_ZUHESKILL_GOLDSHRT, {}, {}, 0, 999},
        {"gold short does not matter in the guide",
         {2, 9},
         {},
         0,
         true,
         UPGRADE_ZUHESKILL_SUCCESS,
         {},
         {1, 0},
         1,
         0},
        {"the guide still spares the line-up",
         {2, 9},
         {{MAINGENERALID, 0}},
         0,
         true,
         UPGRADE_ZUHESKILL_FAILED,
         {{"mainid", 0}},
         {},
         0,
         0},
    };
    for (const UpgradeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Copies or line-up slots left from the previous case would change which generals are
        // free, so owned generals, skill level and line-up all start again from nothing.
        ASSERT_TRUE(db()->query("DELETE FROM `user_general`"));
        ASSERT_TRUE(db()->query("UPDATE `user_skill_enhance` SET `level` = 0"));
        ASSERT_TRUE(db()->query(
            "UPDATE `user_lineup` SET `maingeneralid` = 0, `assistant1generalid` = 0, "
            "`assistant2generalid` = 0, `assistant3generalid` = 0, `assistant4generalid` = 0"));
        std::vector<int> copies;
        for (int level : c.levels) {
            copies.push_back(own(7, level));
        }
        // A general of another kind, which no case may consume.
        const int other = own(3, 1);
        for (const auto& [slot, index] : c.lineup) {
            data::Lineup::getInstance()->setLineup(slot, index < 0 ? other : copies[index]);
        }
        // Gold is set before the recorded analytics calls are cleared below, so that only calls
        // made by the upgrade itself are counted.
        data::User::getInstance()->setGold(c.gold);
        events.clear();
        events.listen(UPGRADE_ZUHESKILL_SUCCESS, UPGRADE_ZUHESKILL_GOLDSHRT);
        events.listen(UPGRADE_ZUHESKILL_FAILED);
        umeng::MobClickCpp::clearCalls();

        skills()->setUpgradeSkillEnhance(990100, 990101, c.newhand);

        // The whole list is compared, so a second event or one of the wrong kind fails the case
        // too.
        const std::vector<std::string> expectedEvents =
            c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{};
        EXPECT_EQ(events.names(), expectedEvents);
        if (!c.failed.empty()) {
            engine::VariantMap failed;
            // Turns the copy indices into the ids that the event carries. For the case with two
            // blocking slots this gives mainid the id of copy 0 and assist1ID the id of copy 2.
            for (const auto& [key, index] : c.failed) {
                failed[key] = copies[index];
            }
            EXPECT_EQ(events.records().at(0).value, engine::Variant(failed));
        }
        std::vector<int> left;
        for (size_t i = 0; i < copies.size(); ++i) {
            // A consumed copy no longer answers with gid 7, so left ends up holding the indices of
            // the copies that are gone, in ascending order.
            if (generals()->getGidbyID(copies[i]) != 7) {
                left.push_back(static_cast<int>(i));
            }
        }
        std::vector<int> removed = c.removed;
        // Needed because left is ascending while the table may list, for example, {2, 0}.
        std::sort(removed.begin(), removed.end());
        EXPECT_EQ(left, removed);
        EXPECT_EQ(generals()->getGidbyID(other), 3);
        EXPECT_EQ(skills()->getLevelBySkillSeid(990100), c.levelAfter);
        EXPECT_EQ(data::User::getInstance()->getGold(), c.goldAfter);
        // Only gold really charged is reported.
        int consumed = 0;
        for (const auto& call : analytics()) {
            if (call.args.at(0) == "consume_gold") {
                ++consumed;
                EXPECT_EQ(call.args, (std::vector<std::string>{"consume_gold", "", "1000"}));
            }
        }
        // One report is due only when the level rose and gold was charged; a guide upgrade raises
        // the level without one.
        EXPECT_EQ(consumed, c.levelAfter == 1 && !c.newhand ? 1 : 0);
        events.stopListening();
    }
}

// The two highest copies, levels 9 and 5, are used up and the level 2 copy stays. Since the level
// 9 copy was the selected general, the selection must move to the main general and not keep an id
// that no longer exists. A balance of exactly 1000 is enough to pay.
TEST_F(SkillenhanceTest, ConsumingTheSelectedGeneralSelectsTheMain) {
    const int main = own(3, 1);
    const int low = own(7, 2);
    const int high = own(7, 9);
    own(7, 5);
    data::Lineup::getInstance()->setLineup(MAINGENERALID, main);
    generals()->setSelectedGeneral(high);
    data::User::getInstance()->setGold(1000);

    skills()->setUpgradeSkillEnhance(990100, 990101, false);

    EXPECT_EQ(generals()->getGidbyID(high), 0);
    EXPECT_EQ(generals()->getGidbyID(low), 7);
    EXPECT_EQ(generals()->getSelectedGeneral(), main);
}

// Gold and copies of general 3 are more than level 2 costs, so only the missing third level can be
// what stops the upgrade.
TEST_F(SkillenhanceTest, NoUpgradePastTheLastLevel) {
    ASSERT_TRUE(db()->query("UPDATE `user_skill_enhance` SET `level` = 2 WHERE `seid` = 990100"));
    own(3, 1);
    own(3, 1);
    data::User::getInstance()->setGold(5000);
    events.listen(UPGRADE_ZUHESKILL_SUCCESS);

    skills()->setUpgradeSkillEnhance(990100, 990102, false);

    EXPECT_TRUE(events.records().empty());
    EXPECT_EQ(skills()->getLevelBySkillSeid(990100), 2);
    EXPECT_EQ(generals()->getGeneralNumbyGid(3), 2);
    EXPECT_EQ(data::User::getInstance()->getGold(), 5000);
}

TEST_F(SkillenhanceTest, LevelRowsAndCoefficients) {
    EXPECT_EQ(skills()->getCidBySeidAndLevel(990100, 2), 990102);
    EXPECT_EQ(skills()->getSkillenhanceCoin(990100, 2), 2000);
    EXPECT_FLOAT_EQ(skills()->getSkillenhanceCoe(990100, 2), 1.25f);
    // No level-0 row: a skill not yet activated gives no bonus.
    EXPECT_EQ(skills()->getSkillenhanceCoe(990100, 0), 0.0f);
    // There is no level 3 row, and the lookup then gives an empty map.
    EXPECT_TRUE(skills()->getSkillenhanceData(990100, 3).empty());
    EXPECT_EQ(skills()->getSeidByCid(990102), 990100);
    EXPECT_EQ(skills()->getSkillenhanceLevel(990100), 1);
    // A skill without a player row reads as level 0.
    EXPECT_EQ(skills()->getLevelBySkillSeid(123), 0);
    // The numbers in these rows are compared as strings.
    EXPECT_EQ(skills()->getGeneralbyCid(990101),
              (engine::VariantVector{engine::VariantMap{{"gid", "7"}, {"num", "2"}}}));
}

// At level 0 the entry shows the cid and the copies needed for level 1. After six upgrades no
// further level is found, so both parts come back empty while the entry itself stays at the same
// place in the list.
TEST_F(SkillenhanceTest, SkillListShowsEachSkillsNextLevel) {
    const engine::VariantVector list = skills()->getSkillenhanceName();
    ASSERT_EQ(list.size(), 22u);
    engine::VariantMap guided = list[11].asVariantMap();
    EXPECT_EQ(guided["seid"].asInt(), 111200);
    EXPECT_EQ(guided["skillenhance"].asVariantMap().at("cid").asInt(), 111201);
    EXPECT_EQ(guided["skillenhancegeneral"].asVariantVector(),
              (engine::VariantVector{engine::VariantMap{{"gid", "7"}, {"num", "1"}}}));

    // This call raises the level directly: it is made with no gold or generals set up, and still
    // reaches level 6.
    for (int step = 0; step < 6; ++step) {
        skills()->UpgradeSkillenhance(111200);
    }
    // The list has to be fetched again, because guided is a copy taken before the upgrades.
    guided = skills()->getSkillenhanceName()[11].asVariantMap();
    EXPECT_EQ(skills()->getLevelBySkillSeid(111200), 6);
    EXPECT_TRUE(guided["skillenhance"].asVariantMap().empty());
    EXPECT_TRUE(guided["skillenhancegeneral"].asVariantVector().empty());
}

}  // namespace
