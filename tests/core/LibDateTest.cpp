/*
 * Checks a date type that holds a moment in seconds along with its local calendar fields. A date
 * can be set from the game clock, from separate fields, from text or from another date, and is
 * read back through the formatting methods. Results depend on the process-wide time zone and game
 * clock, so the fixture sets the zone before each test and resets both afterwards. The run-time
 * counters at the end are tested without the fixture.
 */
#include "core/LibDate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "core/Clock.h"

namespace {

using custom::LibDate;

// 2015-03-01 09:05:07 at UTC+8.
constexpr int64_t kMarchFirst = 1425171907;

// The padded form with full separators, which most expectations compare against.
std::string full(const LibDate& date) {
    return date.datetime("-", " ", ":", true);
}

class LibDateTest : public testing::Test {
  protected:
    // In POSIX zone strings the sign counts westward, so "CST-8" is eight hours ahead of UTC.
    void SetUp() override { useZone("CST-8"); }
    void TearDown() override {
        custom::Clock::reset();
        unsetenv("TZ");
        // The C library keeps the zone it read last, so removing the variable has no sure effect
        // until tzset reads it again.
        tzset();
    }
    static void useZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }
};

TEST_F(LibDateTest, NowComesFromTheGameClock) {
    custom::Clock::setFixed(kMarchFirst);
    LibDate date;
    EXPECT_EQ(date.getSeconds(), kMarchFirst);
    EXPECT_EQ(full(date), "2015-03-01 09:05:07");
    custom::Clock::advance(60);
    // A date is a snapshot: moving the clock changes nothing until set() reads it again.
    date.set();
    EXPECT_EQ(full(date), "2015-03-01 09:06:07");
}

TEST_F(LibDateTest, ClampsEachFieldThenNormalises) {
    const struct {
        int year, month, day, hour, minute, second;
        std::string expected;
    } cases[] = {
        {2015, 13, 0, 24, 60, -5, "2015-12-01 23:59:00"},
        {2040, 1, 1, 0, 0, 0, "2038-01-01 00:00:00"},
        {2015, 2, 31, 0, 0, 0, "2015-03-03 00:00:00"},
        {2016, 2, 29, 12, 0, 0, "2016-02-29 12:00:00"},
        {0, 0, 32, -1, -1, 60, "0001-01-31 00:00:59"},
        // Past the 32-bit range of seconds.
        {2038, 12, 31, 23, 59, 59, "2038-12-31 23:59:59"},
    };
    for (const auto& c : cases) {
        LibDate date;
        date.set(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(full(date), c.expected) << c.year << "-" << c.month << "-" << c.day;
        // Years before 1970 give negative seconds, which the constructor would raise to 0, so the
        // round trip is checked only from zero up.
        if (date.getSeconds() >= 0) {
            EXPECT_EQ(full(LibDate(date.getSeconds())), full(date)) << "fields follow the moment";
        }
    }

    LibDate date;
    date.set(2015, 3, 1, 9, 5, 7);
    EXPECT_EQ(date.getSeconds(), kMarchFirst);
}

TEST_F(LibDateTest, WorksOutDaylightSaving) {
    // One hour ahead of UTC in winter and two in summer, switching on the last Sundays of March
    // and October.
    useZone("CET-1CEST,M3.5.0,M10.5.0/3");
    LibDate summer;
    // The caller does not say whether summer time applies; set must find out. Taken as winter
    // time, noon would come out 3600 seconds later than the value expected here.
    summer.set(2015, 7, 1, 12, 0, 0);
    EXPECT_EQ(summer.getSeconds(), 1435744800);  // 10:00 UTC
    EXPECT_EQ(full(summer), "2015-07-01 12:00:00");
    EXPECT_EQ(summer.getCalendar().tm_isdst, 1);
}

TEST_F(LibDateTest, Formats) {
    const LibDate date(kMarchFirst);
    // The GMT text is eight hours behind the local ones, so 09:05:07 shows as 01:05:07, and moment
    // 0 shows as 08:00 local time.
    const std::pair<std::string, std::string> cases[] = {
        {date.date("-", true), "2015-03-01"},
        {date.date("-", false), "2015-3-1"},
        {date.date("", true), "20150301"},
        {date.time(":", true), "09:05:07"},
        {date.time(":", false), "9:5:7"},
        {date.datetime("", "", "", true), "20150301090507"},
        {date.datetime("/", "T", ".", false), "2015/3/1T9.5.7"},
        {date.gmt_datetime(), "Sunday,01-March-2015 01:05:07 GMT"},
        {LibDate(0).datetime("-", " ", ":", true), "1970-01-01 08:00:00"},
    };
    for (const auto& [formatted, expected] : cases) {
        EXPECT_EQ(formatted, expected);
    }
    LibDate early;
    early.set(5, 1, 1, 0, 0, 0);
    EXPECT_EQ(early.date("", true), "00050101");
    // Without padding, year 5, month 1 and day 1 simply run together.
    EXPECT_EQ(early.date("", false), "511");
}

TEST_F(LibDateTest, ParsesTextOrFallsBackToNow) {
    const int64_t now = 1700000000;
    custom::Clock::setFixed(now);
    // Trailing characters and surplus parts are ignored. "abc" reads as 0 and is raised to year 1,
    // while month 13 and hour 25 are lowered to 12 and 23. An empty part, a missing part, a wrong
    // separator or an empty separator makes the date fall back to the current time.
    const struct {
        std::string text, middle, dateSeparator, timeSeparator;
        std::string expected;  // empty: the current time
    } cases[] = {
        {"2015-03-01 09:05:07", " ", "-", ":", "2015-03-01 09:05:07"},
        {"2015-03-01T09:05:07", "T", "-", ":", "2015-03-01 09:05:07"},
        {"2015-3-1 9:5:7x", " ", "-", ":", "2015-03-01 09:05:07"},
        {"2015-03-01-07 09:05:07", " ", "-", ":", "2015-03-01 09:05:07"},
        {"abc-13-01 25:05:07", " ", "-", ":", "0001-12-01 23:05:07"},
        {"2015--01 09:05:07", " ", "-", ":", ""},
        {"2015-03-01", " ", "-", ":", ""},
        {"2015-03-01 09:05", " ", "-", ":", ""},
        {"2015/03/01 09:05:07", " ", "-", ":", ""},
        {"2015-03-01 09:05:07", "", "-", ":", ""},
        {"2015-03-01 09:05:07", " ", "", ":", ""},
        {"", " ", "-", ":", ""},
    };
    for (const auto& c : cases) {
        // Starts at a moment that no case expects, so a set that left the date untouched would
        // fail.
        LibDate date(kMarchFirst - 1000);
        date.set(c.text, c.middle, c.dateSeparator, c.timeSeparator);
        EXPECT_EQ(full(date), c.expected.empty() ? full(LibDate(now)) : c.expected)
            << '"' << c.text << "\" / \"" << c.middle << '"';
    }
}

TEST_F(LibDateTest, ArithmeticNeverGoesBelowTheMomentZero) {
    const LibDate a(100);
    const LibDate b(30);
    const struct {
        const char* name;
        LibDate result;
        int64_t moment;
    } cases[] = {
        {"negative moment", LibDate(-100), 0},
        {"10 s minus 60 s", LibDate(10) - 60, 0},
        {"value plus value", a + b, 130},
        {"value minus value", a - b, 70},
        {"smaller minus larger", b - a, 0},
        {"value plus seconds", a + 5, 105},
        {"compound",
         [&] {
             // Runs 100 + 30 = 130, then 120, then 121; taking away 200 stops at 0.
             LibDate d(a);
             d += b;
             d -= 10;
             d += 1;
             d -= LibDate(200);
             return d;
         }(),
         0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result.getSeconds(), c.moment) << c.name;
    }

    LibDate assigned(a);
    // Assigning a plain number follows the same floor as the constructor.
    assigned = -5;
    EXPECT_EQ(assigned.getSeconds(), 0);
    assigned = kMarchFirst;
    EXPECT_EQ(full(assigned), "2015-03-01 09:05:07");
    assigned.set(b);
    EXPECT_EQ(assigned.getSeconds(), 30);
}

// The run-time clocks must follow wall time while the process sits idle.
TEST(LibDateRunTime, CountsWallTimeWhileIdle) {
    // The counter without an id and the one with id 7 are separate and start here almost together.
    LibDate::startRunTime();
    LibDate::startRunTime(7);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The counters use CLOCKS_PER_SEC units, so this equals the 100 ms slept; the checks allow a
    // tenth less. A counter of processor time would hardly move during the sleep and would fail.
    const int64_t tenth = CLOCKS_PER_SEC / 10;
    EXPECT_GE(LibDate::getRunTime(), tenth * 9 / 10);
    EXPECT_GE(LibDate::getRunTime(7), tenth * 9 / 10);
    // An id never started counts from process start.
    EXPECT_GE(LibDate::getRunTime(99), LibDate::getRunTime(7));

    // Restarting id 7 must leave the counter without an id running, so that one now shows the
    // longer time.
    LibDate::startRunTime(7);
    EXPECT_LT(LibDate::getRunTime(7), LibDate::getRunTime());
}

}  // namespace
