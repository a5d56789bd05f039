/*
 * Checks that the mission panels, the missions on them and the rewards they name fit together, and
 * that the mailbox starts empty. SetUp loads all missions by mid and all panels in pid order, and
 * the mission tests work on those copies. walk() turns a panel's start, step and end into its list
 * of missions, on which the checks of coverage, prerequisites and rising totals rest. Other tables
 * are asked only whether an id exists.
 */
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/DBSqlite.h"
#include "core/LibDate.h"
#include "data/General.h"
#include "support/DataFixture.h"

// Cross references of the mission, panel and mail tables.
namespace {

class SeedMissionMailTest : public data_test::DataFixture {
  protected:
    // The base set-up runs before the first query. Sorting panels by pid matters, because later
    // code finds panel pid at index pid - 1.
    void SetUp() override {
        DataFixture::SetUp();
        for (const engine::Variant& row : rows("SELECT * FROM `mission`")) {
            missions[row.asVariantMap().at("mid").asInt()] = row.asVariantMap();
        }
        for (const engine::Variant& row : rows("SELECT * FROM `mission_progress` ORDER BY `pid`")) {
            panels.push_back(row.asVariantMap());
        }
    }

    engine::VariantVector rows(const std::string& sql) {
        return db()->getAll(sql).asVariantVector();
    }
    bool exists(const std::string& table, const std::string& key, int value) {
        return db()->getOne("SELECT count(*) FROM `" + table + "` WHERE `" + key +
                            "` = " + std::to_string(value))
                   .asInt() > 0;
    }

    // Uses at(), which works on a const row and throws on a column that does not exist, where []
    // would add an empty one.
    static int value(const engine::VariantMap& row, const char* column) {
        return row.at(column).asInt();
    }
    // The missions a panel walks through, first to last.
    static std::vector<int> walk(const engine::VariantMap& panel) {
        std::vector<int> mids;
        const int step = value(panel, "add");
        // Start 207, add 1 and end 209 give 207, 208, 209. The step > 0 test ends the loop at once
        // for a zero or negative step, which could never pass the end; the list is then empty.
        for (int mid = value(panel, "mid"); step > 0 && mid <= value(panel, "end"); mid += step) {
            mids.push_back(mid);
        }
        return mids;
    }

    std::map<int, engine::VariantMap> missions;
    std::vector<engine::VariantMap> panels;
};

TEST_F(SeedMissionMailTest, PanelsRunWithoutGapsAndWalkOverEveryMissionOnce) {
    ASSERT_EQ(panels.size(), 21u);
    std::map<int, int> panelOf;
    for (size_t i = 0; i < panels.size(); ++i) {
        const engine::VariantMap& panel = panels[i];
        SCOPED_TRACE("panel " + std::to_string(value(panel, "pid")));
        // Pids run from 1 without gaps, which makes the lookup by pid - 1 below valid.
        EXPECT_EQ(value(panel, "pid"), static_cast<int>(i) + 1);
        EXPECT_EQ(value(panel, "progress"), 0);
        const std::vector<int> mids = walk(panel);
        ASSERT_FALSE(mids.empty());
        // A start of 1, step 2 and end 4 would give 1 and 3 and never reach 4, so the last mission
        // walked must be the end itself.
        EXPECT_EQ(mids.back(), value(panel, "end")) << "the walk steps past its last mission";
        for (const int mid : mids) {
            EXPECT_EQ(missions.count(mid), 1u) << "mission " << mid << " has no row";
            // emplace() refuses a key that is already present, so second is false when an earlier
            // panel has claimed the mission.
            EXPECT_TRUE(panelOf.emplace(mid, value(panel, "pid")).second)
                << "mission " << mid << " is on two panels";
        }
    }
    // The other direction: a mission row that no walk reached could never be shown by a panel.
    for (const auto& [mid, row] : missions) {
        EXPECT_EQ(panelOf.count(mid), 1u) << "mission " << mid << " is on no panel";
    }
    const std::map<int, std::vector<int>> daily = {
        {18, {207, 208, 209}}, {19, {210, 211, 212}}, {20, {213, 214, 215}}};
    for (const auto& [pid, mids] : daily) {
        EXPECT_EQ(walk(panels[pid - 1]), mids) << "daily panel " << pid;
    }
}

TEST_F(SeedMissionMailTest, MissionsPayKnownRewardsAndNameWhatExists) {
    // Both maps are filled for all panels before any mission is checked, since a prerequisite may
    // sit on any panel. stepOf is the place within the walk, counted from 0.
    std::map<int, int> panelOf;
    std::map<int, size_t> stepOf;
    for (const engine::VariantMap& panel : panels) {
        const std::vector<int> mids = walk(panel);
        for (size_t i = 0; i < mids.size(); ++i) {
            panelOf[mids[i]] = value(panel, "pid");
            stepOf[mids[i]] = i;
        }
    }
    for (const auto& [mid, row] : missions) {
        SCOPED_TRACE("mission " + std::to_string(mid));
        const int reward = value(row, "reward");
        EXPECT_GE(reward, 1);
        EXPECT_LE(reward, 11) << "a kind that pays nothing";
        EXPECT_GT(value(row, "num"), 0);
        EXPECT_GT(value(row, "total"), 0);
        EXPECT_EQ(value(row, "complete"), 0);
        EXPECT_EQ(value(row, "paid"), 0);
        for (const char* text : {"name", "detail", "missionpic", "rewardpic", "rewarddetail"}) {
            EXPECT_FALSE(row.at(text).asString().empty()) << text;
        }
        // For these three reward kinds the data column holds a gid, so it must name an existing
        // general.
        if (reward >= 8 && reward <= 10) {
            EXPECT_TRUE(exists("general", "gid", value(row, "data")));
        }
        const int pid = panelOf[mid];
        // On these panels param must be a level a general can reach, from 1 to MAX_LEVEL.
        if (pid >= 8 && pid <= 10) {
            EXPECT_GE(value(row, "param"), 1);
            EXPECT_LE(value(row, "param"), data::General::MAX_LEVEL);
        }
        for (const char* column : {"pre1", "pre2"}) {
            const int pre = value(row, column);
            // 0 stands for no prerequisite.
            if (pre == 0) {
                continue;
            }
            ASSERT_EQ(missions.count(pre), 1u) << column << " names no mission";
            // A later mission of the same panel can never be complete first.
            if (panelOf[pre] == pid) {
                // Within one panel the prerequisite must come earlier in the walk. On panel 18,
                // mission 208 may require 207 but not 209, nor itself. Prerequisites on other
                // panels are not ordered.
                EXPECT_LT(stepOf[pre], stepOf[mid]) << column;
            }
        }
    }
    EXPECT_TRUE(exists("general", "gid", 38)) << "reward kind 11";
    for (const int goods : {1, 2, 3, 4, 5}) {
        EXPECT_TRUE(exists("goods", "goods_id", goods));
    }
}

TEST_F(SeedMissionMailTest, CountersThatCarryOverAskForMoreAtEachStep) {
    for (const engine::VariantMap& panel : panels) {
        const int pid = value(panel, "pid");
        // Panels 8 to 10 are recounted per mission; 19 and 20 start again at each claim.
        if ((pid >= 8 && pid <= 10) || pid == 19 || pid == 20) {
            continue;
        }
        // Starts again for each panel. Totals of 5, 10, 20 pass; 5, 10, 10 fail, as a carried-over
        // counter would already meet the third step when the second is done.
        int previous = 0;
        for (const int mid : walk(panel)) {
            const int total = value(missions[mid], "total");
            EXPECT_GT(total, previous) << "panel " << pid << " mission " << mid;
            previous = total;
        }
    }
}

TEST_F(SeedMissionMailTest, DailyTasksNameGeneralsOfTheirTierAndGeneralSkills) {
    // Mission id to the gids its task may name. These lists have to be kept in step with the daily
    // roll.
    const std::map<int, std::vector<int>> tiers = {
        {210,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 41, 42, 43, 44, 45, 46, 47, 48, 52, 53, 54, 55}},
        {211, {13, 14, 15, 16, 17, 18, 19, 20, 21, 22}},
        {212, {23, 24, 25, 26, 27, 28, 29, 30, 49, 50, 51}},
    };
    for (const auto& [mid, gids] : tiers) {
        SCOPED_TRACE("mission " + std::to_string(mid));
        const std::set<int> tier(gids.begin(), gids.end());
        // The general named in the seed row must itself come from the mission's own list.
        EXPECT_EQ(tier.count(value(missions[mid], "data")), 1u);
        // Every general the daily roll can name must exist.
        for (const int gid : gids) {
            EXPECT_TRUE(exists("general", "gid", gid)) << gid;
        }
    }
    // Together with the loop below, this makes sure that the skill in missions 213 to 215, held
    // between 1 and 10, has a row.
    for (int skill = 1; skill <= 10; ++skill) {
        EXPECT_TRUE(exists("skill", "sid", skill)) << "skill " << skill;
    }
    for (const int mid : {213, 214, 215}) {
        EXPECT_GE(value(missions[mid], "data"), 1);
        EXPECT_LE(value(missions[mid], "data"), 10);
    }
}

TEST_F(SeedMissionMailTest, MailStartsEmptyWithAReadableFetchStamp) {
    const engine::VariantVector stamps = rows("SELECT * FROM `user_revmail_time`");
    ASSERT_EQ(stamps.size(), 1u);
    const std::string stamp = stamps[0].asVariantMap().at("time").asString();
    custom::LibDate parsed;
    // Parses the stamp and writes it out again with the same separators. The comparison only holds
    // if nothing was lost or reformatted on the way, down to leading zeros.
    parsed.set(stamp, " ", "-", ":");
    EXPECT_EQ(parsed.datetime("-", " ", ":", true), stamp);
    EXPECT_TRUE(rows("SELECT * FROM `user_revmail_contents`").empty());
    EXPECT_TRUE(rows("SELECT * FROM `user_revmail_attachementcontents`").empty());
}

}  // namespace
