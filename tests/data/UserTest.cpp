/*
 * Checks the player's stored record: gold, yuanbao, stamina (fold) with its recovery over time,
 * guide marks, settings and dates. Tests act through the User singleton and often read the row
 * directly from the database, so that a value kept in memory cannot hide a missing write. Change
 * events are recorded too, and listening usually starts after the starting values are set, so
 * their events are not counted. Time comes from a clock that the tests fix and advance, and
 * restartSingletons() stands in for a new start of the game.
 */
#include <cstdlib>
#include <ctime>
#include <functional>
#include <ostream>
#include <string>

#include "core/Clock.h"
#include "core/DBSqlite.h"
#include "core/EventNames.h"
#include "data/User.h"
#include "support/DataFixture.h"

namespace {

using data::User;
using data_test::EventRecorder;

class UserTest : public data_test::DataFixture {
  protected:
    // The date tests expect fixed calendar days, and dates are made in local time, so the zone is
    // set to UTC. tzset() makes the C library take up the changed variable.
    void SetUp() override {
        DataFixture::SetUp();
        setenv("TZ", "UTC", 1);
        tzset();
    }

    // A user row column as stored, read past the singleton.
    std::string stored(const std::string& column, const std::string& table = "user") {
        // The names are joined into the SQL as they are, so pass only fixed column and table
        // names. The value comes back as text, which is why numbers are compared as strings or go
        // through std::stoi.
        return db()
            ->getOne("SELECT `" + column + "` FROM `" + table + "` WHERE `uid` = 10001")
            .asString();
    }

    // Call it before the first getInstance() to catch the opening announcements, or after the
    // starting balance is set to record only the operation under test.
    void listenWallet() {
        events.listen(GOLD_CHANGE);
        events.listen(YUANBAO_CHANGE);
        events.listen(FOLD_CHANGE);
    }
};

// Creating the singleton on an empty database writes the rows and sends the three wallet events,
// so listening must begin before it. Stamina starts at its cap of 120, gold and yuanbao at 0.
TEST_F(UserTest, FirstStartSeedsBothRowsAndAnnouncesTheWalletInOrder) {
    listenWallet();
    User::getInstance();

    EXPECT_EQ(events.names(), (std::vector<std::string>{GOLD_CHANGE, YUANBAO_CHANGE, FOLD_CHANGE}));
    EXPECT_EQ(events.records()[0].value.asInt(), 0);
    EXPECT_EQ(events.records()[1].value.asInt(), 0);
    EXPECT_EQ(events.records()[2].value.asInt(), 120);

    EXPECT_EQ(stored("name"), "user");
    EXPECT_EQ(stored("time"), "0");
    engine::VariantMap setting =
        db()->getRow("SELECT * FROM `user_setting` WHERE `uid` = 10001").asVariantMap();
    EXPECT_EQ(setting["bgm"].asInt(), 50);
    EXPECT_EQ(setting["se"].asInt(), 50);
    EXPECT_EQ(setting["guide"].asInt(), 1);
    EXPECT_EQ(setting["free"].asInt(), 0);
}

TEST_F(UserTest, RestartKeepsThePlayerRowAndAnnouncesItsValues) {
    User::getInstance()->setGold(500);
    User::getInstance()->setYuanbaoNum(30);
    // Drops the singletons but not the database, so the next getInstance() has to load the
    // balances from the row.
    restartSingletons();
    listenWallet();

    User::getInstance();

    // A second start must not add another player row.
    EXPECT_EQ(db()->getOne("SELECT COUNT(*) FROM `user`").asInt(), 1);
    ASSERT_EQ(events.records().size(), 3u);
    EXPECT_EQ(events.records()[0].value.asInt(), 500);
    EXPECT_EQ(events.records()[1].value.asInt(), 30);
}

// One wallet change: the starting balance, the call to make, and what should be stored, announced
// and returned.
struct WalletCase {
    const char* label;
    const char* column;
    int start;
    std::function<int(User*)> operation;  // returns FoldPlus' result, else 1
    int stored;
    // Whether exactly one change event is expected; a refused or empty change must send none.
    bool announced;
    int result;
};

// GoogleTest finds this by its name and prints the label in failure messages instead of the raw
// bytes of the struct.
void PrintTo(const WalletCase& c, std::ostream* os) {
    *os << c.label;
}

class WalletTest : public UserTest, public ::testing::WithParamInterface<WalletCase> {};

// Sets the starting balance through the setter for the column, runs the operation, and compares
// the stored value and the event.
TEST_P(WalletTest, ChangesOnlyWhenTheResultStaysNonNegative) {
    const WalletCase& c = GetParam();
    User* user = User::getInstance();
    const std::string column = c.column;
    if (column == "gold") {
        user->setGold(c.start);
    } else if (column == "yuanbao") {
        user->setYuanbaoNum(c.start);
    } else {
        user->setFoldNum(c.start);
    }
    // Registered only now, because setting the starting balance sends an event of its own.
    listenWallet();

    EXPECT_EQ(c.operation(user), c.result);

    EXPECT_EQ(std::stoi(stored(c.column)), c.stored);
    if (c.announced) {
        ASSERT_EQ(events.records().size(), 1u);
        // The event carries the new balance, not the difference.
        EXPECT_EQ(events.records()[0].value.asInt(), c.stored);
    } else {
        EXPECT_TRUE(events.records().empty());
    }
}

// A change is refused only if the result would be below zero: 100 - 100 = 0 is allowed, 100 - 101
// is not. FoldPlus() ignores the cap of 120, so 10 + 120 gives 130, while RecoverFold() stops at
// it: 118 + 5 gives 120, and 125 stays at 125 without an event. Operations without a result end in
// ", 1" to fit the common signature. Labels become part of the test names, so they must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalletTest,
    ::testing::Values(WalletCase{"GoldReduceBeyondBalance", "gold", 100,
                                 [](User* u) { return u->goldReduce(150), 1; }, 100, false, 1},
                      WalletCase{"GoldReduceToZero", "gold", 100,
                                 [](User* u) { return u->goldReduce(100), 1; }, 0, true, 1},
                      WalletCase{"GoldPlusNegativeToZero", "gold", 100,
                                 [](User* u) { return u->goldPlus(-100), 1; }, 0, true, 1},
                      WalletCase{"GoldPlusBelowZero", "gold", 100,
                                 [](User* u) { return u->goldPlus(-101), 1; }, 100, false, 1},
                      WalletCase{"YuanbaoSpendTooMuch", "yuanbao", 50,
                                 [](User* u) { return u->yuanbaoPlus(-80), 1; }, 50, false, 1},
                      WalletCase{"YuanbaoCredit", "yuanbao", 50,
                                 [](User* u) { return u->yuanbaoPlus(30), 1; }, 80, true, 1},
                      WalletCase{"FoldPlusRefused", "fold", 5,
                                 [](User* u) { return u->FoldPlus(-6); }, 5, false, 0},
                      WalletCase{"FoldPlusAboveCap", "fold", 130,
                                 [](User* u) { return u->FoldPlus(-2); }, 128, true, 1},
                      WalletCase{"FoldPlusBelowCap", "fold", 125,
                                 [](User* u) { return u->FoldPlus(-6); }, 119, true, 1},
                      WalletCase{"FoldPlusBeyondCap", "fold", 10,
                                 [](User* u) { return u->FoldPlus(120); }, 130, true, 1},
                      WalletCase{"RecoverFoldCapped", "fold", 118,
                                 [](User* u) { return u->RecoverFold(5), 1; }, 120, true, 1},
                      WalletCase{"RecoverFoldNeverLowers", "fold", 125,
                                 [](User* u) { return u->RecoverFold(3), 1; }, 125, false, 1}),
    [](const ::testing::TestParamInfo<WalletCase>& info) { return info.param.label; });

// The recovery clock: only a drop from the cap restarts it, and a refused change leaves it.
TEST_F(UserTest, FoldPlusRestartsTheClockOnlyWhenDroppingBelowTheCap) {
    struct Case {
        int start;
        int delta;
        bool restamped;
    };
    // 125 - 6 = 119 crosses the cap and restarts the clock. 130 - 2 = 128 is still above it. 100 -
    // 6 started below it, where recovery is already running and a restart would lose the time
    // waited so far. 125 - 130 is negative and refused.
    const Case cases[] = {{125, -6, true}, {130, -2, false}, {100, -6, false}, {125, -130, false}};
    User* user = User::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.delta));
        custom::Clock::setFixed(1000000);
        user->setFoldNum(c.start);
        user->setRecoveryFoldTime();
        // Moves the time on by 50 after the clock was stamped, so a restart shows as 1000050 and
        // an untouched clock as 1000000.
        custom::Clock::advance(50);

        user->FoldPlus(c.delta);

        EXPECT_EQ(user->getRecoveryFoldTime(), c.restamped ? 1000050 : 1000000);
    }
}

// The cases fix the period at 300 seconds: 299 gives nothing, and 899 gives two points with 899 -
// 600 = 299 seconds left over. The stored clock moves forward by the periods used, not to the
// present, so that rest counts towards the next point. Once the cap is reached the rest is dropped
// and the clock is set to now.
TEST_F(UserTest, RecoveryGivesOnePointPerWholePeriodAndKeepsThePartialOne) {
    struct Case {
        const char* label;
        int stamina;
        int64_t clockAge;  // now minus the stored clock; negative: the clock lies ahead
        int expected;
        int64_t expectedClockAge;
        bool announced;
    };
    // Above the cap neither stamina nor clock changes. A clock that lies ahead, as after the
    // device time was set back, is moved to now without giving points; otherwise recovery would
    // wait until that time came round again.
    const Case cases[] = {
        {"two periods and a part", 100, 899, 102, 299, true},
        {"reaching the cap", 119, 899, 120, 0, true},
        {"above the cap", 125, 899, 125, 899, false},
        {"less than a period", 100, 299, 100, 299, false},
        {"clock set back", 100, -1000, 100, 0, false},
    };
    const int64_t now = 2000000;
    User* user = User::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        custom::Clock::setFixed(now);
        user->setFoldNum(c.stamina);
        // Written straight to the row to place the clock at any age; recoveryFold() works from
        // this stored value.
        db()->query("UPDATE `user` SET `time` = " + std::to_string(now - c.clockAge));
        events.clear();
        events.listen(FOLD_CHANGE);

        user->recoveryFold();

        EXPECT_EQ(std::stoi(stored("fold")), c.expected);
        EXPECT_EQ(now - user->getRecoveryFoldTime(), c.expectedClockAge);
        EXPECT_EQ(!events.records().empty(), c.announced);
        // Ends this case's listening, since the next one registers again after its own setup.
        events.stopListening();
    }
}

// A new player's row has a time of 0, so the elapsed time covers far more periods than are needed.
// The gain must still stop at 120, with the clock set to now.
TEST_F(UserTest, RecoveryFromAClockOfZeroTopsUpToTheCap) {
    custom::Clock::setFixed(1700000000);
    User* user = User::getInstance();
    user->setFoldNum(30);

    user->recoveryFold();

    EXPECT_EQ(user->getFold(), 120);
    EXPECT_EQ(user->getRecoveryFoldTime(), 1700000000);
}

// A write that fails must not leave the kept balance ahead of the stored one.
TEST_F(UserTest, AFailedWriteSendsNoChangeAndTheNextCountsFromTheStoredRow) {
    User* user = User::getInstance();
    user->setGold(100);
    // The trigger makes any UPDATE of the user table fail, while reads still work.
    ASSERT_TRUE(db()->query(
        "CREATE TRIGGER `refuse` BEFORE UPDATE ON `user` BEGIN SELECT RAISE(ABORT, 'no'); END"));
    events.listen(GOLD_CHANGE);
    events.listen(FOLD_CHANGE);
    events.listen(DATABASE_ERROR);

    user->setGold(50);
    // A failed write gives 0, the same result as a refused change.
    EXPECT_EQ(user->FoldPlus(-1), 0);

    // One error for each failed write and no change event, so listeners never show a balance that
    // was not saved.
    EXPECT_EQ(events.names(), (std::vector<std::string>{DATABASE_ERROR, DATABASE_ERROR}));
    ASSERT_TRUE(db()->query("DROP TRIGGER `refuse`"));
    // Reducing by 100 works only if the balance counts as the stored 100. Had the failed
    // setGold(50) been kept in memory, 50 - 100 would be refused and the row would stay at 100.
    user->goldReduce(100);
    EXPECT_EQ(stored("gold"), "0");
}

// Three different values are used so that a mix-up between the columns would show.
TEST_F(UserTest, RoleInformationReadsTheStoredBalances) {
    User* user = User::getInstance();
    user->setGold(7);
    user->setYuanbaoNum(8);
    user->setFoldNum(9);

    engine::VariantMap info = user->getUserRoleInfomation();

    EXPECT_EQ(info["gold"].asInt(), 7);
    EXPECT_EQ(info["yuanbao"].asInt(), 8);
    EXPECT_EQ(info["fold"].asInt(), 9);
}

// A mark is a number that selects a column of the user_newhand table. 23 is the last one accepted,
// the same as User::rightcao; numbers outside the range read as 0 and writes to them are ignored.
TEST_F(UserTest, GuideMarksMapToTheirColumnsAndRefuseOtherNumbers) {
    User* user = User::getInstance();
    user->setNewHandbyMark(User::firstchose, 5);
    user->setNewHandbyMark(User::ismainend, 0);
    user->setNewHandbyMark(User::rightcao, 4);
    EXPECT_EQ(stored("firstchose", "user_newhand"), "5");
    EXPECT_EQ(stored("ismainend", "user_newhand"), "0");
    EXPECT_EQ(user->getNewHandbyMark(23), 4);

    // The defeat counter counts up whatever value is passed.
    user->setNewHandbyMark(User::gamefailnum, 7);
    user->setNewHandbyMark(User::gamefailnum, 7);
    // Two writes of 7 give 2, and 14 is the number behind User::gamefailnum.
    EXPECT_EQ(user->getNewHandbyMark(14), 2);

    events.listen(DATABASE_ERROR);
    for (int mark : {-1, 24, 1000}) {
        SCOPED_TRACE(mark);
        EXPECT_EQ(user->getNewHandbyMark(mark), 0);
        user->setNewHandbyMark(mark, 9);
    }
    // No database error means that the refused numbers did not lead to a failing statement.
    EXPECT_TRUE(events.records().empty());
}

// Progress goes up by one per call, and -1 marks the guide as finished, so code reading it must
// not treat the value as a plain count.
TEST_F(UserTest, GuideProgressCountsUpAndEnds) {
    User* user = User::getInstance();
    EXPECT_EQ(user->getNewHandProgress(), 0);
    user->addNewHandProgress();
    user->addNewHandProgress();
    EXPECT_EQ(user->getNewHandProgress(), 2);
    user->endNewHand();
    EXPECT_EQ(user->getNewHandProgress(), -1);
}

// Switching the sound effect on stores the volume 50 and switching it off stores 0, so getSE()
// gives a volume and not a flag.
TEST_F(UserTest, SettingsAndFlags) {
    User* user = User::getInstance();
    user->setSoundEffect(false);
    EXPECT_EQ(user->getSE(), 0);
    user->setSoundEffect(true);
    EXPECT_EQ(user->getSE(), 50);

    user->setBGM(30);
    user->setFree(1);
    EXPECT_EQ(user->getBGM(), 30);
    EXPECT_EQ(user->getFree(), 1);

    user->setUserZhanli(4321);
    user->setUserChuzhengBuyChariot(1);
    user->setUserFirstInqianghua(1);
    EXPECT_EQ(stored("value", "user_zhanli"), "4321");
    EXPECT_EQ(user->getUserChuzhengBuyChariot(), 1);
    EXPECT_EQ(user->getUserFirstInqianghua(), 1);
}

// A first start stores the guide flag as 1, so false after the restart can only come from the
// saved setting.
TEST_F(UserTest, GuideFlagStartsFromTheStoredSetting) {
    User::getInstance()->setGuide(false);
    EXPECT_FALSE(User::getInstance()->getGuide());
    restartSingletons();
    EXPECT_FALSE(User::getInstance()->getGuide());
    User::getInstance()->setGuide(true);
    EXPECT_EQ(stored("guide", "user_setting"), "1");
}

// The clock starts one second before midnight on the last day of the year, so advancing it by 1
// must change day, month and year together.
TEST_F(UserTest, DatesAreTodayInLocalTimeAndTextsAreStoredExactly) {
    custom::Clock::setFixed(1767225599);  // 2025-12-31 23:59:59 UTC
    User* user = User::getInstance();

    user->setDate();
    user->setLoginDate();
    EXPECT_EQ(user->getDate(), "2025-12-31");
    EXPECT_EQ(user->getLoginDate(), "2025-12-31");
    EXPECT_EQ(user->getTimeDate(0), "20251231");
    custom::Clock::advance(1);
    // The number passed does not affect the result: this form stores today's date just as the one
    // without an argument does.
    user->setDate(12345);
    EXPECT_EQ(user->getDate(), "2026-01-01");

    // Quotes and semicolons must come back unchanged and must not end the SQL text early. The name
    // is checked both in the row and through the getter.
    user->setDate("it's; DROP TABLE `user`");
    user->setName("O'Neil");
    EXPECT_EQ(user->getDate(), "it's; DROP TABLE `user`");
    EXPECT_EQ(stored("name"), "O'Neil");
    EXPECT_EQ(user->getName(), "O'Neil");
}

}  // namespace
