/*
 * Checks that the lottery, login, offer, slot-machine and gold-chest rows name existing generals
 * and goods and keep the shapes their screens rely on. Helpers fetch whole rows, and pool()
 * rebuilds the list of generals the lottery can draw for a quality, which the login rewards use
 * too. Tests assert that a row or table is not empty before reading its columns. Draw thresholds
 * and prize ranges are checked as numbers, without making any draw.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/DBSqlite.h"
#include "support/DataFixture.h"

// Cross references of the lottery, login-reward, offer, slot-machine and gold-chest tables.
namespace {

class SeedRewardsTest : public data_test::DataFixture {
  protected:
    engine::VariantVector rows(const std::string& sql) {
        return db()->getAll(sql).asVariantVector();
    }

    // The tests treat an empty map as a missing row and check for it before calling at(), which
    // would throw.
    engine::VariantMap row(const std::string& sql) { return db()->getRow(sql).asVariantMap(); }

    // gid -> the general's row.
    engine::VariantMap general(int gid) {
        return row("SELECT * FROM `general` WHERE `gid` = " + std::to_string(gid));
    }

    // The lottery's pool of a quality, in gid order.
    std::vector<int> pool(int quality) {
        // The limit of 40 keeps the later generals out of the draw. The gid order lets callers
        // take front() and back() as the lowest and highest gid.
        std::vector<int> gids;
        for (const auto& r : rows("SELECT `gid` FROM `general` WHERE `quality` = " +
                                  std::to_string(quality) + " AND `gid` <= 40 ORDER BY `gid`")) {
            gids.push_back(r.asVariantMap().at("gid").asInt());
        }
        return gids;
    }
};

TEST_F(SeedRewardsTest, EveryLotteryPoolHasGeneralsAndTheGuideGidsExist) {
    for (int quality = 1; quality <= 5; ++quality) {
        EXPECT_FALSE(pool(quality).empty()) << "quality " << quality;
    }
    for (int gid : {7, 11, 3, 9, 6, 5, 4, 1, 22, 31}) {
        EXPECT_FALSE(general(gid).empty()) << "guide draw gid " << gid;
    }
}

TEST_F(SeedRewardsTest, LoginRewardsOpenOneAfterTheOther) {
    const engine::VariantVector rewards = rows("SELECT * FROM `loginreward` ORDER BY rowid");
    ASSERT_FALSE(rewards.empty());
    const engine::VariantMap record = row("SELECT * FROM `loginrewardtime` WHERE `uid` = 10001");
    ASSERT_FALSE(record.empty());
    const int claimed = record.at("date").asInt();
    const std::string lastClaim = record.at("get_time").asString();
    // With a fixed eight digits, year first, comparing the strings gives the same order as
    // comparing the dates; another length would break that.
    EXPECT_EQ(lastClaim.size(), 8u);
    EXPECT_LT(lastClaim, "20000101") << "the first row must be able to open";

    for (size_t i = 0; i < rewards.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i + 1));
        const engine::VariantMap& r = rewards[i].asVariantMap();
        // The screens pass positions where ids are expected.
        EXPECT_EQ(r.at("id").asInt(), static_cast<int>(i) + 1);
        // The first row opens at the number already claimed and each later one a step after: with
        // claimed at 0, the rows need 0, 1, 2 and so on.
        EXPECT_EQ(r.at("logintime").asInt(), claimed + static_cast<int>(i));
        EXPECT_EQ(r.at("isrev").asInt(), 2);
        EXPECT_FALSE(r.at("subtitle").asString().empty());
        // Only rows that name a general draw from a pool; for the others the quality is not looked
        // at.
        if (!r.at("general").asString().empty()) {
            // The screen adds lrand48() mod the pool's size to the pool's first gid, so the
            // pool must be a run of consecutive gids.
            const std::vector<int> gids = pool(r.at("quality").asInt());
            ASSERT_FALSE(gids.empty());
            // A pool of 13 to 22 gives 22 - 13 + 1 = 10, its own size. With 13, 14 and 16 the span
            // is 4 for three generals, and the screen's sum could land on the missing 15.
            EXPECT_EQ(gids.back() - gids.front() + 1, static_cast<int>(gids.size()))
                << "quality " << r.at("quality").asInt() << " is not a run of gids";
        }
    }
}

TEST_F(SeedRewardsTest, OffersNameRealGeneralsAndTheAmountsThePopUpsShow) {
    const engine::VariantMap pack = row("SELECT * FROM `xinshoulibao` WHERE `uid` = 10001");
    ASSERT_FALSE(pack.empty());
    // A gid without a general gives an empty row, so the pack cannot promise one that does not
    // exist.
    EXPECT_FALSE(general(pack.at("gid").asInt()).empty());
    EXPECT_GT(pack.at("coin").asInt(), 0);
    EXPECT_EQ(pack.at("revornot").asInt(), 0);

    // The charge-benefit pop-up's fixed texts say 50 and 150 yuanbao.
    const engine::VariantMap benefit = row("SELECT * FROM `chongzhifuli` WHERE `uid` = 10001");
    ASSERT_FALSE(benefit.empty());
    EXPECT_EQ(benefit.at("fuli1").asInt(), 50);
    EXPECT_EQ(benefit.at("fuli2").asInt(), 150);
    EXPECT_EQ(benefit.at("time").asString().size(), 14u);

    EXPECT_FALSE(row("SELECT * FROM `shouchongjiangli` WHERE `uid` = 10001").empty());
    EXPECT_EQ(rows("SELECT * FROM `user_battle_first`").size(), 1u);
}

TEST_F(SeedRewardsTest, SlotMachineRowsDrawEverySymbolTheyShow) {
    // One slot-machine table and its nine threshold columns. Their order is the symbol order:
    // entry k belongs to the photo column gid_k_photo, so the lists must not be re-sorted.
    struct Table {
        const char* name;
        std::vector<std::string> thresholds;
    };
    const Table tables[] = {
        {"slotmachine_normal",
         {"fragment_gid1", "fragment_gid2", "fragment_gid3", "goldbox1", "goldbox2", "goldbox3",
          "goldincome1", "goldincome2", "goldincome3"}},
        {"slotmachine_hard",
         {"fragment_chariotid1", "fragment_chariotid2", "fragment_chariotid3", "generalgid1",
          "generalgid2", "generalgid3", "goldincome1", "goldincome2", "goldincome3"}},
    };
    for (const Table& table : tables) {
        const engine::VariantVector all = rows(std::string("SELECT * FROM `") + table.name + "`");
        ASSERT_FALSE(all.empty()) << table.name;
        for (const auto& item : all) {
            const engine::VariantMap& r = item.asVariantMap();
            SCOPED_TRACE(std::string(table.name) + " row " + r.at("id").asString());
            // Thresholds are cumulative: a symbol owns the draws above the previous threshold, up
            // to its own. After 19, a threshold of 34 covers 20 to 34. Starting at -1 lets the
            // first symbol own draw 0.
            int previous = -1;
            int shown = 0;
            for (int k = 0; k < 9; ++k) {
                const int threshold = r.at(table.thresholds[k]).asInt();
                const std::string photo = r.at("gid_" + std::to_string(k) + "_photo").asString();
                EXPECT_GE(threshold, previous) << "symbol " << k;
                EXPECT_LE(threshold, 99) << "symbol " << k;
                EXPECT_FALSE(photo.empty()) << "symbol " << k;
                // 0.png marks a slot with nothing to show. Repeating the previous threshold leaves
                // it no draw of its own.
                if (photo == "0.png") {
                    EXPECT_EQ(threshold, previous) << "an empty slot must never be drawn";
                } else {
                    ++shown;
                }
                previous = threshold;
            }
            // No threshold may exceed 99, so the last one has to be exactly 99. Ending at 95 would
            // leave 96 to 99 without a symbol.
            EXPECT_GE(previous, 99) << "every draw must find a symbol";
            // Of the nine slots, at most two may therefore be empty.
            EXPECT_GE(shown, 7) << "each reel moves seven sprites";
        }
    }
}

TEST_F(SeedRewardsTest, NormalSlotMachinePrizesExist) {
    const engine::VariantMap r = row("SELECT * FROM `slotmachine_normal` WHERE `id` = 1");
    ASSERT_FALSE(r.empty());
    // Symbols 0 to 2 stand for generals. The row keeps its own copy of the photo name, which has
    // to follow the general's photoname.
    for (int k = 0; k < 3; ++k) {
        const engine::VariantMap g = general(r.at("gid" + std::to_string(k)).asInt());
        ASSERT_FALSE(g.empty()) << "gid" << k;
        EXPECT_EQ(r.at("gid_" + std::to_string(k) + "_photo").asString(),
                  g.at("photoname").asString());
    }
    // Symbols 3 to 5 give goods item 6 (the gold chest) times their factor.
    EXPECT_FALSE(row("SELECT * FROM `goods` WHERE `goods_id` = 6").empty());
    for (int k = 3; k < 9; ++k) {
        SCOPED_TRACE("symbol " + std::to_string(k));
        const engine::Variant& coe = r.at("gid_" + std::to_string(k) + "_coe");
        EXPECT_GT(coe.asFloat(), 0.0f);
        if (k < 6) {
            // Converting to int drops the fraction, so only whole factors compare equal: 2.0
            // passes, while 1.5 becomes 1 and fails. Symbols 6 to 8 may have fractions.
            EXPECT_EQ(coe.asFloat(), static_cast<float>(coe.asInt())) << "a whole goods count";
        }
        EXPECT_FALSE(r.at("gid_" + std::to_string(k) + "_name").asString().empty());
    }
}

TEST_F(SeedRewardsTest, GoldChestRanges) {
    const engine::VariantVector prizes = rows("SELECT * FROM `huodong_jinbijiangli` ORDER BY `id`");
    // Fatal because the fixed indexes 7 and 8 are read below.
    ASSERT_EQ(prizes.size(), 9u);
    for (size_t i = 0; i < prizes.size(); ++i) {
        const engine::VariantMap& p = prizes[i].asVariantMap();
        EXPECT_EQ(p.at("id").asInt(), static_cast<int>(i) + 1);
        EXPECT_GT(p.at("num").asInt(), 0);
    }
    // The middle and large prizes draw whole thousands and ten thousands between num and num2.
    const engine::VariantMap& middle = prizes[7].asVariantMap();
    // Each bound is cut to whole thousands first. 1000 to 5000 gives 5 - 1 = 4 and passes; 1200 to
    // 1900 gives 1 - 1 = 0 and fails, although num2 is larger.
    EXPECT_GE(middle.at("num2").asInt() / 1000 - middle.at("num").asInt() / 1000, 1);
    const engine::VariantMap& large = prizes[8].asVariantMap();
    // The same rule in steps of ten thousand: 10000 to 50000 gives 4, but 10000 to 19000 gives 0
    // and fails.
    EXPECT_GE(large.at("num2").asInt() / 10000 - large.at("num").asInt() / 10000, 1);

    const engine::VariantVector track = rows("SELECT * FROM `huodong_jinbijiangli2` ORDER BY `id`");
    ASSERT_EQ(track.size(), 11u);
    for (size_t i = 0; i < track.size(); ++i) {
        const engine::VariantMap& t = track[i].asVariantMap();
        SCOPED_TRACE("track row " + std::to_string(i + 1));
        // Ids match the row positions counted from 1, so a gap or a repeated id in the track shows
        // up at the first row it shifts.
        EXPECT_EQ(t.at("id").asInt(), static_cast<int>(i) + 1);
        EXPECT_GT(t.at("num").asInt(), 0);
        EXPECT_GT(t.at("times").asInt(), 0);
        EXPECT_FALSE(t.at("singletips").asString().empty());
        EXPECT_FALSE(t.at("duocitips").asString().empty());
    }
}

}  // namespace
