/*
 * Checks the daily login reward, which opens one row at a time. openNewDayReward compares the
 * given day with the last claim date and, if it is later, opens the row after the number already
 * claimed and returns its position, or 0 for none. A claim is three separate writes made by the
 * caller: the row state, the date and the count. Row states are 2 for closed, 0 for open and 1 for
 * claimed.
 */
#include <string>

#include <gtest/gtest.h>

#include "core/DBSqlite.h"
#include "data/LoginReward.h"
#include "support/DataFixture.h"

namespace {

class LoginRewardTest : public data_test::DataFixture {
  protected:
    static data::LoginReward* rewards() { return data::LoginReward::getInstance(); }

    // Positions whose row is open.
    static std::vector<int> openRows() {
        std::vector<int> open;
        const engine::VariantVector rows = rewards()->getAllLoginReward();
        // The index plus 1 matches the positions that openNewDayReward returns.
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].asVariantMap().at("isrev").asInt() == 0) {
                open.push_back(static_cast<int>(i) + 1);
            }
        }
        return open;
    }
};

TEST_F(LoginRewardTest, ARowOpensOnlyOnADayLaterThanTheLastClaim) {
    struct Case {
        const char* lastClaim;
        const char* today;
        int claimed;
        int opens;
    };
    // Read from the table, so the last case stays right when rewards are added.
    const int rowCount = static_cast<int>(rewards()->getAllLoginReward().size());
    const Case cases[] = {
        {"00000000", "20240301", 0, 1},         // a new player
        {"20240301", "20240301", 1, 0},         // claimed today already
        {"20240301", "20240302", 1, 2},         // the next day
        {"20240301", "20240309", 3, 4},         // days without a claim do not advance
        {"20240302", "20240301", 2, 0},         // a clock set back
        {"20231231", "20240101", 4, 5},         // across a year
        {"20240301", "20240302", rowCount, 0},  // every reward claimed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lastClaim) + " -> " + c.today);
        restartSingletons();
        // Closes all rows, so one opened by the previous case cannot be found again.
        db()->query("UPDATE `loginreward` SET `isrev` = 2");
        rewards()->setgetDateTime(c.lastClaim);
        rewards()->setparaDate(c.claimed);

        // Dates are eight digits with the year first, so 20231231 lies before 20240101, and
        // 00000000 lies before each real day.
        EXPECT_EQ(rewards()->openNewDayReward(c.today), c.opens);
        // A second start on the same day opens nothing more.
        EXPECT_EQ(rewards()->openNewDayReward(c.today), c.opens);

        EXPECT_EQ(openRows(), c.opens ? std::vector<int>{c.opens} : std::vector<int>{});
        EXPECT_EQ(rewards()->getparaIsrev(), c.opens);
    }
}

TEST_F(LoginRewardTest, AClaimBlocksOpeningUntilALaterDate) {
    ASSERT_EQ(rewards()->openNewDayReward("20240301"), 1);
    // The claim as the login-reward screen makes it.
    rewards()->setisRevOrnot(1, 1);
    // Without the new date the same day would still count as later than the last claim, and
    // without the new count row 1 would be chosen again.
    rewards()->setgetDateTime("20240301");
    rewards()->setparaDate(rewards()->getparaDate() + 1);

    EXPECT_EQ(rewards()->getparaIsrev(), 0);
    EXPECT_EQ(rewards()->openNewDayReward("20240301"), 0);
    EXPECT_EQ(rewards()->openNewDayReward("20240302"), 2);
    EXPECT_EQ(rewards()->getisRevOrnot(1), 1);
    EXPECT_EQ(rewards()->getisRevOrnot(2), 0);
    EXPECT_EQ(rewards()->getisRevOrnot(3), 2);
}

TEST_F(LoginRewardTest, LookupsByLogintimeAndRowsRoundTrip) {
    // The lookup gives the id of the row with that logintime, which is one higher: 0 gives 1 and 4
    // gives 5. No match gives 0.
    EXPECT_EQ(rewards()->isequalLogintime(0), 1);
    EXPECT_EQ(rewards()->isequalLogintime(4), 5);
    EXPECT_EQ(rewards()->isequalLogintime(-1), 0);
    EXPECT_EQ(rewards()->isequalLogintime(1000), 0);

    // Texts are stored exactly as given.
    rewards()->setgetDateTime("2024'03");
    EXPECT_EQ(rewards()->getgetDateTime(), "2024'03");

    const engine::VariantMap row = rewards()->getRowLoginReward(2).asVariantMap();
    EXPECT_EQ(row.at("id").asInt(), 2);
    EXPECT_EQ(row.at("logintime").asInt(), 1);
    EXPECT_TRUE(rewards()->getRowLoginReward(999).asVariantMap().empty());
}

TEST_F(LoginRewardTest, InitRefillsTheRewardRowsAndKeepsTheirStates) {
    // Taken before the claim below, so it holds row 1 unclaimed for the last comparison.
    const engine::VariantVector seeded = rewards()->getAllLoginReward();
    ASSERT_GE(seeded.size(), 2u);
    rewards()->setisRevOrnot(1, 1);
    ASSERT_TRUE(db()->query("DELETE FROM `loginreward` WHERE `id` > 1"));

    // With row 1 still there, init adds the missing rows and leaves the claimed state alone.
    rewards()->init();

    ASSERT_EQ(rewards()->getAllLoginReward().size(), seeded.size());
    EXPECT_EQ(rewards()->getisRevOrnot(1), 1);
    EXPECT_EQ(rewards()->getAllLoginReward()[1], seeded[1]);

    ASSERT_TRUE(db()->query("DROP TABLE `loginreward`"));
    // The claim went with the dropped table, so init brings each row back in its first state.
    rewards()->init();
    EXPECT_EQ(rewards()->getAllLoginReward(), seeded);
}

}  // namespace
