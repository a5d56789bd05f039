/*
 * Drives the mission store through its calls and through direct SQL edits: which missions are
 * listed, how a claim moves a panel, what a reward pays, and how progress is counted from
 * chariots, generals, battles and the calendar. A panel is a slot with a pid that points at one
 * mission, its mid, at a time. setcomplete marks that mission and moves the panel on, and getPrice
 * then pays it once. Restarting the singletons while the database stays acts as a new start of the
 * game and shows what was really stored.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/Clock.h"
#include "core/DBSqlite.h"
#include "core/LibDate.h"
#include "core/Random.h"
#include "data/Fragment.h"
#include "data/General.h"
#include "data/Goods.h"
#include "data/Mission.h"
#include "data/User.h"
#include "support/DataFixture.h"

namespace {

class MissionTest : public data_test::DataFixture {
  protected:
    // Looked up on every call, since restartSingletons replaces the object and a kept pointer
    // would go stale.
    static data::Mission* missions() { return data::Mission::getInstance(); }

    // Replaces both tables with the given panels {pid, mid, end} (step 1) and missions
    // {mid, level, pre1, pre2, complete}.
    struct Panel {
        // mid is the mission the panel points at now, end the last one of its chain.
        int pid, mid, end;
    };
    struct Row {
        int mid, level, pre1, pre2, complete;
    };
    // A failed ASSERT_TRUE leaves this function but not the calling test, which goes on with
    // half-filled tables.
    void replaceTables(const std::vector<Panel>& panels, const std::vector<Row>& rows) {
        ASSERT_TRUE(db()->query("DELETE FROM `mission_progress`; DELETE FROM `mission`"));
        for (const Panel& p : panels) {
            ASSERT_TRUE(db()->query(
                "INSERT INTO `mission_progress` (`pid`, `mid`, `progress`, `add`, `end`) VALUES (" +
                std::to_string(p.pid) + ", " + std::to_string(p.mid) + ", 0, 1, " +
                std::to_string(p.end) + ")"));
        }
        for (const Row& r : rows) {
            ASSERT_TRUE(db()->query(
                "INSERT INTO `mission` (`mid`, `level`, `pre1`, `pre2`, `complete`, `name`, "
                "`missionpic`, `rewardpic`) VALUES (" +
                std::to_string(r.mid) + ", " + std::to_string(r.level) + ", " +
                std::to_string(r.pre1) + ", " + std::to_string(r.pre2) + ", " +
                std::to_string(r.complete) + ", 'm', 'm.png', 'r.png')"));
        }
    }

    static std::vector<int> listedMids() {
        std::vector<int> mids;
        for (const engine::Variant& row : missions()->getMissionList()) {
            mids.push_back(row.asVariantMap().at("mid").asInt());
        }
        return mids;
    }

    static int panelValue(int pid, const char* column) {
        return missions()->getPanelByPiD(pid).at(column).asInt();
    }
    static int missionValue(int mid, const char* column) {
        return missions()->getMissionByMiD(mid).at(column).asInt();
    }

    // The moment of noon on that local day.
    static int64_t noonOf(int year, int month, int day) {
        // Noon leaves room on both sides: 24 hours later is the next date even if the clocks shift
        // by an hour in between.
        custom::LibDate date;
        date.set(year, month, day, 12, 0, 0);
        return date.getSeconds();
    }
};

TEST_F(MissionTest, ListedOnlyWhenOpenAndItsPreconditionsAreComplete) {
    struct Case {
        const char* what;
        // 0 means no precondition. A precondition without a row counts as not complete, so the
        // mission stays hidden.
        int pre1, pre2, preComplete, complete;
        bool listed;
    };
    // Mission 50 is the precondition; 99 has no row.
    const Case cases[] = {
        {"no precondition", 0, 0, 0, 0, true},
        {"complete itself", 0, 0, 0, 1, false},
        {"pre1 open", 50, 0, 0, 0, false},
        {"pre1 complete", 50, 0, 1, 0, true},
        {"pre2 open", 0, 50, 0, 0, false},
        {"pre2 complete", 0, 50, 1, 0, true},
        {"both complete, itself complete", 50, 50, 1, 1, false},
        {"pre1 without a row", 99, 0, 0, 0, false},
        {"pre2 without a row", 0, 99, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Mission 50 has no panel and cannot be listed itself, so the list is either {1} or empty.
        replaceTables({{1, 1, 1}},
                      {{1, 1, c.pre1, c.pre2, c.complete}, {50, 1, 0, 0, c.preComplete}});
        EXPECT_EQ(listedMids(), c.listed ? std::vector<int>{1} : std::vector<int>{});
    }
}

TEST_F(MissionTest, ListIsOrderedByLevelHighestFirstWithTheExchangeTieOrder) {
    struct Case {
        std::vector<int> levels;  // of missions 1, 2, 3 on panels 1, 2, 3
        std::vector<int> order;
    };
    // The orders follow from walking forward and exchanging whenever a later level is strictly
    // higher. With levels {1, 2, 2} mission 2 swaps with 1, then 3 with 1, giving 2, 3, 1. With
    // {2, 2, 3} mission 3 swaps straight with mission 1, giving 3, 2, 1, where a stable sort would
    // give 3, 1, 2.
    const Case cases[] = {
        {{3, 1, 2}, {1, 3, 2}},
        {{1, 2, 3}, {3, 2, 1}},
        // Equal levels: the exchange keeps them in panel order here ...
        {{1, 2, 2}, {2, 3, 1}},
        // ... and reverses them here.
        {{2, 2, 3}, {3, 2, 1}},
        {{5, 5, 5}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.levels));
        replaceTables(
            {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}},
            {{1, c.levels[0], 0, 0, 0}, {2, c.levels[1], 0, 0, 0}, {3, c.levels[2], 0, 0, 0}});
        EXPECT_EQ(listedMids(), c.order);
    }
}

TEST_F(MissionTest, OnlyPanelsOneToThePanelCountAreListed) {
    // Three panels, but pid 3 is missing and pid 7 lies beyond the count.
    replaceTables({{1, 1, 1}, {2, 2, 2}, {7, 7, 7}},
                  {{1, 1, 0, 0, 0}, {2, 1, 0, 0, 0}, {7, 9, 0, 0, 0}});
    // The count is the number of rows, three, and not the highest pid, so mission 7 stays out
    // despite its level of 9.
    EXPECT_EQ(listedMids(), (std::vector<int>{1, 2}));
}

TEST_F(MissionTest, ClaimWalksThePanelAndClearsOnlyTheDailyGeneralAndSkillCounters) {
    struct Case {
        int pid;
        int mid;  // the panel is moved onto it first
        int progress;
        int nextMid;
        int progressAfter;
    };
    // Panels 19 and 20 start again from 0 after a claim, while 1 and 18 keep their progress.
    // Missions 209 and 215 end their chains, so the panel stays on them. No mid appears twice,
    // because a claim stays in the database for the later cases.
    const Case cases[] = {
        {1, 1, 105, 2, 105},       // progress carries over
        {18, 207, 120, 208, 120},  // daily kills carry over
        {19, 210, 1, 211, 0},     {20, 213, 4, 214, 0},
        {18, 209, 300, 209, 300},  // the last mission: the panel stays
        {20, 215, 5, 215, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("panel " + std::to_string(c.pid) + " mission " + std::to_string(c.mid));
        restartSingletons();
        ASSERT_TRUE(db()->query("UPDATE `mission_progress` SET `mid` = " + std::to_string(c.mid) +
                                ", `progress` = " + std::to_string(c.progress) +
                                " WHERE `pid` = " + std::to_string(c.pid)));
        ASSERT_TRUE(missions()->setcomplete(c.mid));
        EXPECT_EQ(missionValue(c.mid, "complete"), 1);
        EXPECT_EQ(panelValue(c.pid, "mid"), c.nextMid);
        EXPECT_EQ(panelValue(c.pid, "progress"), c.progressAfter);
        if (c.nextMid == c.mid) {
            for (const int listed : listedMids()) {
                EXPECT_NE(listed, c.mid) << "a complete last mission is still listed";
            }
        }
        // A second claim of the same mission changes nothing.
        EXPECT_FALSE(missions()->setcomplete(c.mid));
        EXPECT_EQ(panelValue(c.pid, "mid"), c.nextMid);
    }
    EXPECT_FALSE(missions()->setcomplete(999));
}

TEST_F(MissionTest, EveryRewardKindPaysOnceAndOnlyAfterTheClaim) {
    struct Case {
        int reward;
        int data;
        const char* pays;  // "gold", "yuanbao", "goods<id>", "fragment<gid>", "nothing"
    };
    // Kinds 4 to 7 pay goods 1 to 4, and kind 3 pays goods 5. Kinds 8 to 10 pay fragments of the
    // general given in data, but kind 11 with data 7 pays those of 38. Kind 12 pays nothing, yet
    // getPrice still returns true for it.
    const Case cases[] = {
        {1, 0, "gold"},        {2, 0, "yuanbao"},      {3, 0, "goods5"},      {4, 0, "goods1"},
        {5, 0, "goods2"},      {6, 0, "goods3"},       {7, 0, "goods4"},      {8, 13, "fragment13"},
        {9, 23, "fragment23"}, {10, 31, "fragment31"}, {11, 7, "fragment38"}, {12, 0, "nothing"},
    };
    const int n = 7;
    const int mid = 26;
    for (const Case& c : cases) {
        SCOPED_TRACE("reward " + std::to_string(c.reward));
        restartSingletons();
        ASSERT_TRUE(db()->query("UPDATE `mission` SET `reward` = " + std::to_string(c.reward) +
                                ", `num` = " + std::to_string(n) + ", `data` = " +
                                std::to_string(c.data) + " WHERE `mid` = " + std::to_string(mid)));
        // What every kind could pay, so a wrong kind shows as a change elsewhere.
        auto holdings = [] {
            // The slots are 0 for gold, 1 for yuanbao, 2 to 6 for goods 1 to 5, and 7 to 11 for
            // the fragments of 7, 13, 23, 31 and 38.
            std::vector<int> held = {data::User::getInstance()->getGold(),
                                     data::User::getInstance()->getYuanbao()};
            for (int goods = 1; goods <= 5; ++goods) {
                held.push_back(data::Goods::getInstance()->getGoodsNumByGoodsid(goods));
            }
            for (int gid : {7, 13, 23, 31, 38}) {
                held.push_back(data::Fragment::getInstance()->getFragmentNumByGid(gid));
            }
            return held;
        };
        const std::vector<int> before = holdings();
        std::vector<int> expected = before;
        const std::string pays = c.pays;
        if (pays == "gold") {
            expected[0] += n;
        } else if (pays == "yuanbao") {
            expected[1] += n;
        } else if (pays.rfind("goods", 0) == 0) {
            // For "goods5" the slot is 2 + 5 - 1 = 6.
            expected[2 + std::stoi(pays.substr(5)) - 1] += n;
        } else if (pays.rfind("fragment", 0) == 0) {
            const int gid = std::stoi(pays.substr(8));
            // Must keep the order used in holdings. "fragment38" is found at place 4, so its slot
            // is 7 + 4 = 11.
            const std::vector<int> gids = {7, 13, 23, 31, 38};
            expected[7 + (std::find(gids.begin(), gids.end(), gid) - gids.begin())] += n;
        }

        EXPECT_FALSE(missions()->getPrice(mid)) << "paid before the claim";
        EXPECT_EQ(holdings(), before);
        ASSERT_TRUE(missions()->setcomplete(mid));
        EXPECT_TRUE(missions()->getPrice(mid));
        EXPECT_EQ(holdings(), expected);
        // A double tap: neither the claim nor the payment goes through again.
        EXPECT_FALSE(missions()->setcomplete(mid));
        EXPECT_FALSE(missions()->getPrice(mid));
        // New objects know just what the database holds, so the payment must have been written
        // there.
        restartSingletons();
        EXPECT_FALSE(missions()->getPrice(mid)) << "paid again after a restart";
        EXPECT_EQ(holdings(), expected);
        // The cases share mission 26, so it is reopened here; the next case can then claim it and
        // be paid again.
        missions()->resetCompleteByMiD(mid);
    }
}

TEST_F(MissionTest, AWalletPaymentThatIsNotWrittenLeavesTheMissionPayable) {
    struct Case {
        int reward;
        const char* kind;
    };
    const Case cases[] = {{1, "gold"}, {2, "yuanbao"}};
    const int n = 7;
    const int mid = 26;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        restartSingletons();
        ASSERT_TRUE(db()->query("UPDATE `mission` SET `reward` = " + std::to_string(c.reward) +
                                ", `num` = " + std::to_string(n) +
                                " WHERE `mid` = " + std::to_string(mid)));
        // Fetched after the restart, because the balance lambda uses this pointer for the rest of
        // the case.
        data::User* user = data::User::getInstance();
        auto balance = [&] { return c.reward == 1 ? user->getGold() : user->getYuanbao(); };
        const int before = balance();
        ASSERT_TRUE(missions()->setcomplete(mid));
        // RAISE(ABORT) makes an UPDATE of the user table fail. The claim came before it, so the
        // payment is the step that meets the refusal.
        ASSERT_TRUE(
            db()->query("CREATE TRIGGER `refuse_wallet` BEFORE UPDATE ON `user` "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        EXPECT_FALSE(missions()->getPrice(mid));
        EXPECT_EQ(balance(), before);
        // The balance in memory must not run ahead of the table, and the mission must not be
        // marked paid for money that was not written.
        EXPECT_EQ(db()->getOne("SELECT `paid` FROM `mission` WHERE `mid` = " + std::to_string(mid))
                      .asInt(),
                  0);
        ASSERT_TRUE(db()->query("DROP TRIGGER `refuse_wallet`"));
        EXPECT_TRUE(missions()->getPrice(mid)) << "the reward is still owed";
        EXPECT_EQ(balance(), before + n);
        missions()->resetCompleteByMiD(mid);
    }
}

TEST_F(MissionTest, PanelsSevenToTenFollowThePlayersChariotsAndGenerals) {
    missions()->refreshData7();
    EXPECT_EQ(panelValue(7, "progress"), 1) << "the starting chariot is level 1";
    ASSERT_TRUE(db()->query("UPDATE `user_chariot` SET `level` = 37 WHERE `cid` = 1"));
    ASSERT_TRUE(
        db()->query("INSERT INTO `user_chariot` (`uid`, `cid`, `level`) VALUES (10001, 2, 12)"));
    missions()->refreshData7();
    // The highest level counts: chariots at 37 and 12 give 37, neither their sum nor their number.
    EXPECT_EQ(panelValue(7, "progress"), 37);

    // Panel 8 asks for level 10, then 20; panel 9 for 50; panel 10 for 90.
    data::General* generals = data::General::getInstance();
    for (const int level : {9, 10, 25, 50, 95}) {
        // UserGeneralPlus adds another copy of general 1, and its result names that copy for
        // setGeneralLevel, so five copies get five different levels.
        generals->setGeneralLevel(generals->UserGeneralPlus(1), level);
    }
    missions()->refreshData8910();
    // 10, 25, 50 and 95 reach level 10; 50 and 95 reach 50; 95 alone reaches 90. A level equal to
    // the bound counts.
    EXPECT_EQ(panelValue(8, "progress"), 4);
    EXPECT_EQ(panelValue(9, "progress"), 2);
    EXPECT_EQ(panelValue(10, "progress"), 1);

    // No refresh follows: the claim itself recounts panel 8 for level 20, which 25, 50 and 95
    // reach.
    ASSERT_TRUE(missions()->setcomplete(31));
    EXPECT_EQ(panelValue(8, "mid"), 32);
    EXPECT_EQ(panelValue(8, "progress"), 3) << "recounted against the next mission's level";
}

TEST_F(MissionTest, KillCounterOfABattleIsAddedToPanel18WonOrLost) {
    ASSERT_TRUE(db()->query("UPDATE `mission_progress` SET `progress` = 10 WHERE `pid` = 18"));
    // A lost battle: start, three kills, end.
    missions()->resetTempProgress();
    for (int kill = 0; kill < 3; ++kill) {
        missions()->addTempProgress();
    }
    missions()->addTempProgressByPiD(18);
    EXPECT_EQ(panelValue(18, "progress"), 13);
    // Adding to the panel does not empty the counter. Without the reset at the next battle's start
    // the three kills would be added again, giving 16.
    EXPECT_EQ(missions()->getTempProgress(), 3);
    // The next battle starts from zero; a battle without kills adds nothing.
    missions()->resetTempProgress();
    missions()->addTempProgressByPiD(18);
    EXPECT_EQ(panelValue(18, "progress"), 13);
}

TEST_F(MissionTest, DailyTasksAreRolledOnceADay) {
    custom::Clock::setFixed(noonOf(2024, 3, 1));
    // 210 from the low tier, 211 middle, 212 high, then the three skills.
    custom::Random::script({5, 3, 4, 0, 9, 19});
    missions()->refreshDailyTasksData();
    EXPECT_EQ(data::User::getInstance()->getDate(), "2024-03-01");
    // The value is the random number plus a base: 5 + 1 = 6, 3 + 13 = 16 and 4 + 23 = 27 for the
    // tiers, 0 + 1 = 1 and 9 + 1 = 10 for the first two skills. The last number, 19, wraps to 9
    // and also gives 10.
    const std::vector<std::pair<int, int>> rolled = {{210, 6}, {211, 16}, {212, 27},
                                                     {213, 1}, {214, 10}, {215, 10}};
    for (const auto& [mid, value] : rolled) {
        EXPECT_EQ(missions()->getDataByMiD(mid), value) << mid;
    }
    // Panel 19 stands on mission 210, so asking by panel gives that mission's value.
    EXPECT_EQ(missions()->getDataByPiD(19), 6);

    // Play on that day: daily tasks claimed and paid, others too.
    for (const int mid : {207, 210, 1}) {
        // These claims move panels 18, 19 and 1 to their next missions, so the checks below can
        // tell a reset from untouched rows.
        ASSERT_TRUE(missions()->setcomplete(mid));
        ASSERT_TRUE(missions()->getPrice(mid));
    }
    missions()->setProgressByPiD(18, 90);
    missions()->setProgressByPiD(20, 2);

    // A second start the same day rolls nothing.
    restartSingletons();
    // A second roll would turn the 6 of mission 210 into 0 + 1 = 1, so the zeros make it visible.
    custom::Random::script({0, 0, 0, 0, 0, 0});
    missions()->refreshDailyTasksData();
    // The zeros were not consumed and must not reach a later draw.
    custom::Random::clearScript();
    EXPECT_EQ(missions()->getDataByMiD(210), 6);
    EXPECT_EQ(panelValue(18, "mid"), 208);
    EXPECT_EQ(panelValue(18, "progress"), 90);
    EXPECT_EQ(missionValue(207, "complete"), 1);

    // The first start of the next day.
    restartSingletons();
    custom::Clock::advance(24 * 3600);
    custom::Random::script({1, 1, 1, 1, 1, 1});
    missions()->refreshDailyTasksData();
    EXPECT_EQ(data::User::getInstance()->getDate(), "2024-03-02");
    EXPECT_EQ(missions()->getDataByMiD(210), 2);
    EXPECT_EQ(missions()->getDataByMiD(212), 24);
    EXPECT_EQ(missions()->getDataByMiD(215), 2);
    for (const auto& [pid, mid] :
         std::vector<std::pair<int, int>>{{18, 207}, {19, 210}, {20, 213}}) {
        // Panel 18 was on 208 with 90 and panel 20 on 213 with 2; the new day puts both back to
        // the start of their chains with nothing counted.
        EXPECT_EQ(panelValue(pid, "mid"), mid);
        EXPECT_EQ(panelValue(pid, "progress"), 0);
    }
    for (int mid = 207; mid <= 215; ++mid) {
        EXPECT_EQ(missionValue(mid, "complete"), 0) << mid;
    }
    EXPECT_EQ(missionValue(1, "complete"), 1) << "only the daily tasks start again";
    // Yesterday's payment does not block today's.
    const int gold = data::User::getInstance()->getGold();
    ASSERT_TRUE(missions()->setcomplete(207));
    // Succeeds just when the new day has cleared the paid mark of 207 along with its completion.
    EXPECT_TRUE(missions()->getPrice(207));
    EXPECT_GT(data::User::getInstance()->getGold(), gold);
    // Mission 1 is not a daily task, so its payment from the day before still counts.
    EXPECT_FALSE(missions()->getPrice(1));
}

}  // namespace
