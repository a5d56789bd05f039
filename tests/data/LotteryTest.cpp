/*
 * Checks the lottery from the player's side: a test sets balance and counters, scripts the random
 * numbers, calls beginLottery and then compares the result list, the user row, the events and the
 * analytics calls. The script is a flat queue, so a test must know beforehand which draws hand out
 * a whole general, because those take one number more. Results pile up in the lottery object until
 * clearLotteryResultsList, and a paid operation costs 30 for one draw or 270 for ten. The fallback
 * cases run as a parameterized suite that first removes generals from the database.
 */
#include <cctype>
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/DBSqlite.h"
#include "core/EventNames.h"
#include "core/Random.h"
#include "data/Fragment.h"
#include "data/General.h"
#include "data/Lottery.h"
#include "data/User.h"
#include "support/DataFixture.h"

namespace {

// The random numbers one scripted draw consumes: g, the pool pick, and for a whole general the
// soldier type drawn when it is added.
struct Draw {
    // Its remainder by 100 selects the band, which decides the quality and whether the draw gives
    // fragments, unless a purple position or the guarantee overrides it.
    long g;
    long pick;
    // Not an input to the lottery: it tells script() to queue the extra number. If it disagrees
    // with what the draw grants, the later draws read shifted numbers.
    bool whole;
};

class LotteryTest : public data_test::DataFixture {
  protected:
    void SetUp() override {
        DataFixture::SetUp();
        events.listen(YUANBAO_CHANGE);
        events.listen(GET_LOTTERY_RESULTS);
        events.listen(GET_SHICI_LOTTERY_RESULTS);
        user();  // the player's row holds the counters
    }

    static data::Lottery* lottery() { return data::Lottery::getInstance(); }
    static data::User* user() { return data::User::getInstance(); }

    // phase first, then an optional new guarantee position, then each draw's numbers.
    static void script(long phase, const std::vector<long>& guarantee,
                       const std::vector<Draw>& draws) {
        // For example phase 4, guarantee {47} and the draws {0, 0, false} and {50, 0, true} queue
        // 4, 47, 0, 0, 50, 0, 0.
        std::deque<long> values = {phase};
        values.insert(values.end(), guarantee.begin(), guarantee.end());
        for (const Draw& d : draws) {
            values.push_back(d.g);
            values.push_back(d.pick);
            if (d.whole) {
                values.push_back(0);
            }
        }
        custom::Random::script(values);
    }

    static std::vector<Draw> same(Draw draw, int count) { return std::vector<Draw>(count, draw); }

    // A whole general is reported under gid, fragments under gfid; the key that is present tells
    // the two apart.
    static int gidOf(const engine::VariantMap& result) {
        auto gid = result.find("gid");
        return gid != result.end() ? gid->second.asInt() : result.at("gfid").asInt();
    }

    static int qualityOf(const engine::Variant& result) {
        return data::General::getInstance()->getGeneralQuality(gidOf(result.asVariantMap()));
    }

    static bool isWhole(const engine::Variant& result) {
        return result.asVariantMap().count("gid") != 0;
    }

    // Repeats the draw's pick on the same pool, so the expected general comes from the data. The
    // pool must not be empty, since its size is the divisor.
    static int poolGid(int quality, long pick) {
        const engine::VariantVector pool =
            data::General::getInstance()->getAllGeneralGidByQuality(quality);
        return pool[pick % pool.size()].asVariantMap().at("gid").asInt();
    }

    // The stored counters: lotterynum, tenlotterynum, isgetOrigin, getOriginnum.
    std::vector<int> counters() {
        const engine::VariantMap row =
            db()->getRow("SELECT * FROM `user` WHERE `uid` = 10001").asVariantMap();
        return {row.at("lotterynum").asInt(), row.at("tenlotterynum").asInt(),
                row.at("isgetOrigin").asInt(), row.at("getOriginnum").asInt()};
    }

    void setCounters(int lotterynum, int tenlotterynum, int isgetOrigin, int getOriginnum) {
        // Goes past the User object that SetUp has already made and, without a WHERE, changes
        // every row. The draws that follow must take their counters from the table for the
        // expected sums to hold.
        db()->query("UPDATE `user` SET `lotterynum` = " + std::to_string(lotterynum) +
                    ", `tenlotterynum` = " + std::to_string(tenlotterynum) +
                    ", `isgetOrigin` = " + std::to_string(isgetOrigin) +
                    ", `getOriginnum` = " + std::to_string(getOriginnum));
    }
};

TEST_F(LotteryTest, BandEdgesGiveTheirQualityAndFragments) {
    struct Case {
        long band;
        int quality;
        int fragments;  // 0: a whole general
    };
    // Lowest and highest g of the bands 0-24, 25-42, 43-57, 58-70, 71-80, 81-88, 89-93 and 94-98,
    // then the single value 99. The last entry shows the reduction: 1099 leaves 99.
    const Case cases[] = {{0, 1, 2},  {24, 1, 2}, {25, 2, 3}, {42, 2, 3}, {43, 1, 0}, {57, 1, 0},
                          {58, 3, 4}, {70, 3, 4}, {71, 2, 0}, {80, 2, 0}, {81, 4, 5}, {88, 4, 5},
                          {89, 3, 0}, {93, 3, 0}, {94, 5, 2}, {98, 5, 2}, {99, 5, 6}, {1099, 5, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE("g = " + std::to_string(c.band));
        lottery()->setLotteryNum(40);  // 41 is no purple position
        lottery()->clearLotteryResultsList();
        user()->setYuanbaoNum(30);
        const long pick = 3;
        const int gid = poolGid(c.quality, pick);
        // Cases of one quality share a general, so the counts add up: g = 24 starts with the 2
        // fragments that g = 0 has just added.
        const int heldBefore = data::Fragment::getInstance()->getFragmentNumByGid(gid);
        script(0, {}, {{c.band, pick, c.fragments == 0}});

        lottery()->beginLottery(1, false, 1);

        const engine::VariantVector results = lottery()->getLotteryResultsList();
        ASSERT_EQ(results.size(), 1u);
        const engine::VariantMap& result = results[0].asVariantMap();
        EXPECT_EQ(gidOf(result), gid);
        if (c.fragments == 0) {
            EXPECT_EQ(result.at("num").asInt(), 1);
            EXPECT_TRUE(data::General::getInstance()->isHaveGeneralByGid(gid));
        } else {
            EXPECT_EQ(result.at("num").asInt(), c.fragments);
            // For fragments is_new carries the number held before the draw, not a yes or no.
            EXPECT_EQ(result.at("is_new").asInt(), heldBefore);
            EXPECT_EQ(data::Fragment::getInstance()->getFragmentNumByGid(gid),
                      heldBefore + c.fragments);
        }
        EXPECT_EQ(user()->getYuanbao(), 0);
        EXPECT_EQ(counters()[0], 41);
    }
}

TEST_F(LotteryTest, AWholeGeneralAlreadyOwnedIsAnotherCopyReportedWithItsGid) {
    const int gid = poolGid(1, 0);
    // g = 50 lies in the 43-57 band, a whole general of quality 1, and pick 0 takes the same one
    // both times. The list is not cleared between the rounds, so it ends with both results.
    for (int round = 0; round < 2; ++round) {
        user()->setYuanbaoNum(30);
        script(0, {}, {{50, 0, true}});
        lottery()->beginLottery(1, false, 1);
    }
    const engine::VariantVector results = lottery()->getLotteryResultsList();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].asVariantMap().at("is_new").asInt(), 0);
    EXPECT_EQ(results[1].asVariantMap().at("is_new").asInt(), 1);
    EXPECT_EQ(data::General::getInstance()->getGeneralNumbyGid(gid), 2);

    const umeng::MobClickCpp::Call report = {
        "eventWithAttributesString",
        {"lottery_general_num", "grade,1|type," + std::to_string(gid), "0"}};
    int reports = 0;
    for (const auto& call : analytics()) {
        reports += call == report;
    }
    EXPECT_EQ(reports, 2);
}

TEST_F(LotteryTest, PurplePositionsFollowTheCounterAcrossAHundred) {
    // Counter 2: the next draw is at 3, a purple position, whatever g says.
    lottery()->setLotteryNum(2);
    user()->setYuanbaoNum(30);
    // g = 0 alone would give two fragments of quality 1. The forced purple draw gives a whole
    // general instead, hence the third number.
    script(0, {}, {{0, 0, true}});
    lottery()->beginLottery(1, false, 1);
    ASSERT_EQ(lottery()->getLotteryResultsList().size(), 1u);
    EXPECT_TRUE(isWhole(lottery()->getLotteryResultsList()[0]));
    EXPECT_EQ(qualityOf(lottery()->getLotteryResultsList()[0]), 4);
    EXPECT_EQ(counters()[0], 3);

    // From 95 the ten draws run 96 .. 105, no purple position among them, stored unreduced.
    lottery()->clearLotteryResultsList();
    lottery()->setLotteryNum(95);
    // Pays for both ten-draws below at 270 each.
    user()->setYuanbaoNum(540);
    script(9, {}, same({0, 0, false}, 10));
    lottery()->beginLottery(10, false, 1);
    EXPECT_EQ(counters()[0], 105);
    for (const auto& result : lottery()->getLotteryResultsList()) {
        EXPECT_FALSE(isWhole(result));
    }

    // The next operation starts from 5: its sixth draw is at 11.
    lottery()->clearLotteryResultsList();
    std::vector<Draw> draws = same({0, 0, false}, 10);
    // 105 is reduced to 5, so the draws sit at 6 to 15 and index 5 is at 11. That draw becomes a
    // whole general and needs its soldier type.
    draws[5].whole = true;
    script(9, {}, draws);
    lottery()->beginLottery(10, false, 1);
    EXPECT_EQ(counters()[0], 15);
    const engine::VariantVector results = lottery()->getLotteryResultsList();
    ASSERT_EQ(results.size(), 10u);
    for (size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(isWhole(results[i]), i == 5);
    }
    EXPECT_EQ(qualityOf(results[5]), 4);
}

TEST_F(LotteryTest, TheOrangeGuaranteeCycle) {
    // The twentieth ten-draw carries the guarantee at the phase position, here also a purple
    // position (counter 29): the guarantee wins.
    setCounters(24, 19, 0, 0);
    user()->setYuanbaoNum(270);
    std::vector<Draw> draws = same({0, 0, false}, 10);
    // The draws run from 25 to 34, so index 4 is at 29. Phase 4 puts the guarantee on the same
    // index, where quality 5 must come out and not the purple quality 4.
    draws[4].whole = true;
    script(4, {}, draws);
    lottery()->beginLottery(10, false, 1);
    // The ten-draw count goes from 19 to 20, whose remainder by 20 equals the stored position 0,
    // so the guarantee is due. isgetOrigin then records that this cycle has had it.
    EXPECT_EQ(counters(), (std::vector<int>{34, 20, 1, 0}));
    engine::VariantVector results = lottery()->getLotteryResultsList();
    ASSERT_EQ(results.size(), 10u);
    for (size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(isWhole(results[i]), i == 4);
    }
    EXPECT_EQ(qualityOf(results[4]), 5);

    // The next ten-draw (T = 21) opens a new cycle: a new position is drawn, no guarantee.
    // Counters 96 to 105 hold no purple position.
    setCounters(95, 20, 1, 0);
    lottery()->clearLotteryResultsList();
    user()->setYuanbaoNum(270);
    // 47 is consumed between the phase and the first draw and is stored as position 7, its
    // remainder by 20. Queued for an operation that opens no cycle, it would be read as the first
    // g.
    script(4, {47}, same({0, 0, false}, 10));
    lottery()->beginLottery(10, false, 1);
    EXPECT_EQ(counters(), (std::vector<int>{105, 21, 0, 7}));
    for (const auto& result : lottery()->getLotteryResultsList()) {
        EXPECT_FALSE(isWhole(result));
    }

    // Position 7 comes with T = 27.
    setCounters(95, 26, 0, 7);
    lottery()->clearLotteryResultsList();
    user()->setYuanbaoNum(270);
    draws = same({0, 0, false}, 10);
    // 27 leaves 7 modulo 20, which matches the stored position. Phase 0 moves the guarantee to the
    // first draw, at counter 96.
    draws[0].whole = true;
    script(0, {}, draws);
    lottery()->beginLottery(10, false, 1);
    EXPECT_EQ(counters(), (std::vector<int>{105, 27, 1, 7}));
    EXPECT_EQ(qualityOf(lottery()->getLotteryResultsList()[0]), 5);
}

TEST_F(LotteryTest, ASingleDrawLeavesTheGuaranteeAlone) {
    // The guarantee's condition holds (position 0 = 0 mod 20); a single draw must not take it.
    setCounters(40, 0, 0, 0);
    user()->setYuanbaoNum(30);
    script(0, {}, {{0, 0, false}});
    lottery()->beginLottery(1, false, 1);
    // Had the draw taken the guarantee, isgetOrigin would be 1; had it counted as a ten-draw, the
    // second value would be 1.
    EXPECT_EQ(counters(), (std::vector<int>{41, 0, 0, 0}));

    // A finished cycle: a ten-draw would now be number 21 and open a new one. A single draw must
    // neither clear the flag nor replace position 5.
    setCounters(40, 20, 1, 5);
    user()->setYuanbaoNum(30);
    script(0, {}, {{0, 0, false}});
    lottery()->beginLottery(1, false, 1);
    EXPECT_EQ(counters(), (std::vector<int>{41, 20, 1, 5}));
}

TEST_F(LotteryTest, DrawsArePaidBeforeTheyAreGranted) {
    struct Case {
        int count;
        int yuanbao;
        int yuanbaoAfter;
        std::vector<std::string> events;
    };
    // One yuanbao short of either price, then enough for it; 300 leaves 30 after a ten-draw. Five
    // is not an accepted count, so even 1000 yuanbao buys nothing. The event order matters: the
    // balance change comes before the results.
    const Case cases[] = {
        {1, 29, 29, {}},     {1, 30, 0, {YUANBAO_CHANGE, GET_LOTTERY_RESULTS}},
        {10, 269, 269, {}},  {10, 300, 30, {YUANBAO_CHANGE, GET_SHICI_LOTTERY_RESULTS}},
        {5, 1000, 1000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " draws with " + std::to_string(c.yuanbao));
        lottery()->clearLotteryResultsList();
        setCounters(95, 0, 0, 0);
        user()->setYuanbaoNum(c.yuanbao);
        events.clear();
        // From counter 95 the draws reach 96 or 96 to 105, none of them purple, so two numbers per
        // draw are enough.
        script(0, {}, same({0, 0, false}, c.count));

        lottery()->beginLottery(c.count, false, 1);

        EXPECT_EQ(user()->getYuanbao(), c.yuanbaoAfter);
        EXPECT_EQ(events.names(), c.events);
        const bool paid = !c.events.empty();
        EXPECT_EQ(lottery()->getLotteryResultsList().size(), paid ? size_t(c.count) : 0u);
        EXPECT_EQ(counters()[0], paid ? 95 + c.count : 95);
        if (paid) {
            EXPECT_EQ(events.records()[0].value.asInt(), c.yuanbaoAfter);
        }
    }
}

TEST_F(LotteryTest, GuideDrawsAreScriptedAndFree) {
    user()->setYuanbaoNum(5);
    events.clear();
    lottery()->beginLottery(1, true, 1);
    lottery()->beginLottery(10, true, 0);

    const std::vector<int> gids = {7, 11, 3, 9, 7, 6, 5, 4, 1, 22, 31};
    const engine::VariantVector results = lottery()->getLotteryResultsList();
    ASSERT_EQ(results.size(), gids.size());
    for (size_t i = 0; i < gids.size(); ++i) {
        SCOPED_TRACE(i);
        const engine::VariantMap& result = results[i].asVariantMap();
        // Here is_new is a real yes or no, unlike in the random draws. It does not simply follow
        // ownership: 31 is held once afterwards, so this was its first copy, yet it is reported as
        // false.
        const bool isNew = i == 0 || gids[i] == 1 || gids[i] == 6;
        EXPECT_EQ(result.at("gid").asInt(), gids[i]);
        EXPECT_EQ(result.at("is_new"), engine::Variant(isNew));
        EXPECT_EQ(result.at("num").asInt(), 1);
    }
    EXPECT_EQ(data::General::getInstance()->getGeneralNumbyGid(7), 2);
    EXPECT_EQ(data::General::getInstance()->getGeneralNumbyGid(31), 1);
    EXPECT_EQ(user()->getYuanbao(), 5);
    // Guide draws move neither the position nor the guarantee cycle, so the first paid draw still
    // lands on position 1.
    EXPECT_EQ(counters(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(events.names(),
              (std::vector<std::string>{GET_LOTTERY_RESULTS, GET_SHICI_LOTTERY_RESULTS}));
}

struct Fallback {
    // Pasted into the SQL IN list as it stands, so several qualities are written with commas.
    const char* emptied;  // qualities whose generals are removed
    long band;
    int quality;  // the pool the general comes from
};

void PrintTo(const Fallback& c, std::ostream* os) {
    *os << "without " << c.emptied << ", band " << c.band << ": quality " << c.quality;
}

// LotteryTest already is a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class LotteryFallbackTest : public LotteryTest, public ::testing::WithParamInterface<Fallback> {};

TEST_P(LotteryFallbackTest, AnEmptyPoolFallsBackToTheNearestFilledQuality) {
    const Fallback& c = GetParam();
    const int expected = poolGid(c.quality, 0);
    db()->query(std::string("DELETE FROM `general` WHERE `quality` IN (") + c.emptied + ")");
    user()->setYuanbaoNum(30);
    // Bands 99, 0 and 30 give fragments, so no soldier type is queued.
    script(0, {}, {{c.band, 0, false}});

    lottery()->beginLottery(1, false, 1);

    ASSERT_EQ(lottery()->getLotteryResultsList().size(), 1u);
    EXPECT_EQ(gidOf(lottery()->getLotteryResultsList()[0].asVariantMap()), expected);
    EXPECT_EQ(user()->getYuanbao(), 0);
}

// The search goes down from 5 to 4 or 3, and up from 1 to 2 or, with 1 and 2 both empty, from 2 to
// 3.
INSTANTIATE_TEST_SUITE_P(Pools, LotteryFallbackTest,
                         ::testing::Values(Fallback{"5", 99, 4}, Fallback{"4, 5", 99, 3},
                                           Fallback{"1", 0, 2}, Fallback{"1, 2", 30, 3}),
                         [](const ::testing::TestParamInfo<Fallback>& info) {
                             std::string name = std::string("without_") + info.param.emptied;
                             for (char& c : name) {
                                 // Test names may hold just letters, digits and underscores, so
                                 // "4, 5" becomes without_4__5. The cast matters because isalnum
                                 // is undefined for a negative char.
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

TEST_F(LotteryTest, WithoutAnyGeneralNothingIsChargedOrGranted) {
    db()->query("DELETE FROM `general`");
    // More than the 270 of a ten-draw, so the refusal comes from the empty pools and not from the
    // balance.
    user()->setYuanbaoNum(300);
    lottery()->beginLottery(10, false, 1);
    EXPECT_TRUE(lottery()->getLotteryResultsList().empty());
    EXPECT_EQ(user()->getYuanbao(), 300);
}

}  // namespace
