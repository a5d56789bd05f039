/*
 * Checks the event features kept in the database: the slot machine draws, the first win of a day,
 * the daily charge benefit, the offer flags, the novice pack and the gold chest rows. Tests write
 * through the setters or by SQL and read back through the Huodong singleton, or JinBiJiangLi for
 * the chest. Dates are passed in as text and draws are scripted, so no result depends on the clock
 * or on chance.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/DBSqlite.h"
#include "core/Random.h"
#include "data/Huodong.h"
#include "data/JinBiJiangLi.h"
#include "support/DataFixture.h"

namespace {

class HuodongTest : public data_test::DataFixture {
  protected:
    static data::Huodong* huodong() { return data::Huodong::getInstance(); }

    // Builds one SET list such as `a` = 1, `b` = 2 and applies it to row 1 only. The values are
    // read by column index, so there must be at least as many of them as columns.
    void setThresholds(const char* table, const std::vector<std::string>& columns,
                       const std::vector<int>& values) {
        std::string set;
        for (size_t i = 0; i < columns.size(); ++i) {
            set += (i ? ", `" : "`") + columns[i] + "` = " + std::to_string(values[i]);
        }
        ASSERT_TRUE(
            db()->query(std::string("UPDATE `") + table + "` SET " + set + " WHERE `id` = 1"));
    }
};

// The order matters: a column's position is the number of its symbol, so goldbox1 at position 3
// belongs to gid_3_photo.
const std::vector<std::string> kNormal = {"fragment_gid1", "fragment_gid2", "fragment_gid3",
                                          "goldbox1",      "goldbox2",      "goldbox3",
                                          "goldincome1",   "goldincome2",   "goldincome3"};
// Same positions as above, with the generals as symbols 3 to 5.
const std::vector<std::string> kHard = {
    "fragment_chariotid1", "fragment_chariotid2", "fragment_chariotid3",
    "generalgid1",         "generalgid2",         "generalgid3",
    "goldincome1",         "goldincome2",         "goldincome3"};

TEST_F(HuodongTest, ASymbolIsTheFirstThresholdTheDrawDoesNotExceed) {
    struct Case {
        std::vector<int> thresholds;
        long r;
        int symbol;  // -1: none
    };
    // With these values 1234 becomes 34, which passes 10, 20 and 30 and stops at 40, symbol 3.
    // When the last threshold is 90, a draw of 91 finds no symbol. Leading slots of -1 can never
    // be drawn, and of three equal thresholds only the first can win: at 30, 30, 30, 60 a draw of
    // 31 goes on to the 60.
    const std::vector<int> even = {10, 20, 30, 40, 50, 60, 70, 80, 99};
    const Case cases[] = {
        {even, 0, 0},
        {even, 10, 0},
        {even, 11, 1},
        {even, 80, 7},
        {even, 81, 8},
        {even, 99, 8},
        {even, 1234, 3},  // the draw is taken modulo 100
        {{10, 20, 30, 40, 50, 60, 70, 80, 90}, 91, -1},
        {{0, 0, 0, 0, 0, 0, 0, 0, 99}, 0, 0},
        {{-1, -1, 30, 30, 30, 60, 70, 80, 99}, 0, 2},  // empty slots repeat the previous value
        {{-1, -1, 30, 30, 30, 60, 70, 80, 99}, 31, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("r = " + std::to_string(c.r) + ", symbol " + std::to_string(c.symbol));
        setThresholds("slotmachine_normal", kNormal, c.thresholds);
        setThresholds("slotmachine_hard", kHard, c.thresholds);
        std::string normal, hard;
        // For symbol -1 both expected names stay empty, which is what a draw without a symbol
        // returns.
        if (c.symbol >= 0) {
            const std::string column = "gid_" + std::to_string(c.symbol) + "_photo";
            normal = huodong()->getSlotMachineNormalValue(1).asVariantMap().at(column).asString();
            hard = huodong()->getSlotMachineHardValue(1).asVariantMap().at(column).asString();
            // An empty picture name would look the same as no symbol, so the case could pass
            // without proving anything.
            ASSERT_FALSE(normal.empty());
        }
        // One number for each machine, as both are drawn below.
        custom::Random::script({c.r, c.r});
        EXPECT_EQ(huodong()->getSlotMachineNormalRandomValue(1), normal);
        EXPECT_EQ(huodong()->getSlotMachineHardRandomValue(1), hard);
    }
}

TEST_F(HuodongTest, ADrawOnAMissingRowGivesNoPicture) {
    custom::Random::script({0});
    EXPECT_EQ(huodong()->getSlotMachineNormalRandomValue(77), "");
    EXPECT_TRUE(huodong()->getSlotMachineNormalValue(77).asVariantMap().empty());
}

// Setter names count from 1 and columns from 0, so fragment 1 lands in gid_0_photo. On the hard
// machine general 1 lands in gid_3_photo, after the three chariot fragments. The quote in the
// first picture name must survive being stored.
TEST_F(HuodongTest, SymbolPicturesAndNamesRoundTrip) {
    huodong()->setNormalFragmentGid1(25, "wu'jiang.png", 1);
    huodong()->setNormalFragmentGid3(26, "b.png", 1);
    huodong()->setHardGeneralGid1("boss1.png", 2);
    huodong()->setHardGeneralGid2("boss2.png", 2);

    engine::VariantMap normal = huodong()->getSlotMachineNormalValue(1).asVariantMap();
    EXPECT_EQ(normal["gid0"].asInt(), 25);
    EXPECT_EQ(normal["gid_0_photo"].asString(), "wu'jiang.png");
    EXPECT_EQ(normal["gid2"].asInt(), 26);
    EXPECT_EQ(normal["gid_2_photo"].asString(), "b.png");
    engine::VariantMap hard = huodong()->getSlotMachineHardValue(2).asVariantMap();
    EXPECT_EQ(hard["gid_3_photo"].asString(), "boss1.png");
    EXPECT_EQ(hard["gid_4_photo"].asString(), "boss2.png");

    // The name lookup reads the column asked for, and only columns of the table.
    EXPECT_EQ(huodong()->getSlotMachineNormalName(1, "gid_0_photo"), "wu'jiang.png");
    EXPECT_EQ(huodong()->getSlotMachineNormalName(1, "gid_4_name"),
              normal["gid_4_name"].asString());
    EXPECT_EQ(huodong()->getSlotMachineNormalName(1, "id` FROM `user` --"), "");
    EXPECT_EQ(huodong()->getSlotMachineNormalName(9, "gid_4_name"), "");
}

// Dates are eight digits with the year first, so text order is also date order: "20231231" sorts
// before "20240101". A win is the first only if the stored date sorts before today's, and an empty
// date sorts before all others.
TEST_F(HuodongTest, TheFirstWinOfADayComparesDatesAsText) {
    struct Case {
        const char* stored;
        const char* today;
        bool first;
    };
    const Case cases[] = {
        {"", "20240301", true},          {"00000000", "20240301", true},
        {"20240229", "20240301", true},  {"20240301", "20240301", false},
        {"20240302", "20240301", false},  // a clock set back
        {"20231231", "20240101", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " -> " + c.today);
        huodong()->setTime(c.stored);
        EXPECT_EQ(huodong()->isFirstWinOfDay(c.today), c.first);
    }
    huodong()->setTime("20240301");
    // The flag comes back as text, although it is set from a number below.
    EXPECT_EQ(huodong()->getAlldata(),
              engine::Variant(engine::VariantMap{{"isfirst", "0"}, {"time", "20240301"}}));
    huodong()->setIsfirst(1);
    EXPECT_EQ(huodong()->getAlldata(),
              engine::Variant(engine::VariantMap{{"isfirst", "1"}, {"time", "20240301"}}));
}

// Only the date part decides: 23:59:59 to midnight is one second apart and resets, while 08:00 to
// 20:00 on one day does not. The day has to be later, not merely different.
TEST_F(HuodongTest, TheChargeBenefitIsTakenOncePerCalendarDay) {
    struct Case {
        const char* claimed;
        const char* now;
        bool reset;
    };
    const Case cases[] = {
        {"00000000000000", "20240301000000", true},
        {"20240301080000", "20240301200000", false},  // later the same day
        {"20240301235959", "20240302000000", true},
        {"20240302120000", "20240301120000", false},  // a clock set back
        {"20240301080000", "20240301080000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.claimed) + " -> " + c.now);
        // Both flags are set beforehand, so a reset shows as a change to 0.
        huodong()->setChongZhiFuli1Rev(1);
        huodong()->setChongZhiFuli2Rev(1);
        huodong()->setChongZhiFuliTime(c.claimed);

        EXPECT_EQ(huodong()->resetChongZhiFuliOnNewDay(c.now), c.reset);

        EXPECT_EQ(huodong()->getChongZhiFuli1RevOrnot(), c.reset ? 0 : 1);
        EXPECT_EQ(huodong()->getChongZhiFuli2RevOrnot(), c.reset ? 0 : 1);
        // The reset clears the flags but leaves the time of the last claim as it was.
        EXPECT_EQ(huodong()->getChongZhiFuliTime(), c.claimed);
    }
}

TEST_F(HuodongTest, EachOfferFlagIsItsOwnColumn) {
    data::Huodong* h = huodong();
    // Setter and getter of each flag, in the order they are set.
    const std::pair<std::function<void()>, std::function<int()>> flags[] = {
        {[h] { h->setShouChongYuanbaoRev(1); }, [h] { return h->getShouChongYuanbaoRevOrnot(); }},
        {[h] { h->setShouChongJinbiRev(1); }, [h] { return h->getShouChongJinbiRevOrnot(); }},
        {[h] { h->setXinShouRev(1); }, [h] { return h->getXinShouRevOrnot(); }},
        {[h] { h->setChongZhiFuli1Rev(1); }, [h] { return h->getChongZhiFuli1RevOrnot(); }},
        {[h] { h->setChongZhiFuli2Rev(1); }, [h] { return h->getChongZhiFuli2RevOrnot(); }},
    };
    // After flag i is set, flags 0 to i must read 1 and the later ones 0. A setter that wrote to
    // another flag's column, or a getter that read one, would break the pattern at that step.
    for (size_t i = 0; i < std::size(flags); ++i) {
        SCOPED_TRACE(i);
        flags[i].first();
        for (size_t j = 0; j < std::size(flags); ++j) {
            EXPECT_EQ(flags[j].second(), j <= i ? 1 : 0) << "flag " << j;
        }
    }
    EXPECT_EQ(h->getChongZhiFulili1(), 50);
    EXPECT_EQ(h->getChongZhiFulili2(), 150);
    EXPECT_GT(h->getXinshouGid(), 0);
    EXPECT_GT(h->getXinshouCoin(), 0);
}

TEST_F(HuodongTest, TheNovicePackTableIsCreatedWhenMissingAndOtherwiseKept) {
    // Read before the table is dropped, to compare with the values the recreated table starts
    // from.
    const int gid = huodong()->getXinshouGid();
    const int coin = huodong()->getXinshouCoin();
    huodong()->setXinShouRev(1);

    // With the table in place this must not touch the claimed flag; after the drop the same call
    // starts again with the flag at 0.
    huodong()->initHuodong();
    EXPECT_EQ(huodong()->getXinShouRevOrnot(), 1);

    ASSERT_TRUE(db()->query("DROP TABLE `xinshoulibao`"));
    huodong()->initHuodong();
    EXPECT_EQ(huodong()->getXinshouGid(), gid);
    EXPECT_EQ(huodong()->getXinshouCoin(), coin);
    EXPECT_EQ(huodong()->getXinShouRevOrnot(), 0);
}

// Row 9 holds a range from num to num2, and getNumById gives the same num as the full row. An
// unknown id gives an empty map, or 0 for the number.
TEST_F(HuodongTest, GoldChestRowsById) {
    data::JinBiJiangLi* chest = data::JinBiJiangLi::getInstance();
    const engine::VariantMap large = chest->getPrizeById(9);
    EXPECT_LT(large.at("num").asInt(), large.at("num2").asInt());
    const engine::VariantMap track = chest->getRMBById(11);
    EXPECT_EQ(track.at("num").asInt(), chest->getNumById(11));
    EXPECT_FALSE(track.at("singletips").asString().empty());
    EXPECT_TRUE(chest->getPrizeById(99).empty());
    EXPECT_EQ(chest->getNumById(99), 0);
}

}  // namespace
