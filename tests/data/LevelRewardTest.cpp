/*
 * Checks what winning a stage pays: gold scaled by a skill, drops drawn against chances, and the
 * stamina taken. Tests write their own reward rows into the database, script the random draws
 * where a drop depends on them, and call getLevelReward. They read the outcome back through the
 * reward object, the player, the fragment and goods stores and the recorded events. The reward
 * object is shared, so repeated calls show what carries over from one win to the next.
 */
#include <string>
#include <vector>

#include "core/DBSqlite.h"
#include "core/EventNames.h"
#include "core/Random.h"
#include "data/Fragment.h"
#include "data/Goods.h"
#include "data/LevelReward.h"
#include "data/User.h"
#include "support/DataFixture.h"

namespace {

using data::LevelReward;
using data_test::EventRecorder;

constexpr int STAGE = 999;

class LevelRewardTest : public data_test::DataFixture {
  protected:
    void SetUp() override {
        DataFixture::SetUp();
        events.listen(GOLD_CHANGE);
        events.listen(FOLD_CHANGE);
        // The player record announces its wallet when it is first read.
        data::User::getInstance();
        // Drops the messages caused by that first read, so the order and count checks see only
        // what a win sends.
        events.clear();
    }

    // A stage of chapter 9 paying 150 gold (225 hard) and dropping generals 2, 3 and 2 or goods 2.
    void stage(int num, int outNum, int p1, int p2, int p3, int goodsP) {
        // General 2 sits in slots one and three, so a test can see whether two drops of the same
        // general both count.
        db()->query(
            "INSERT INTO `barrier_list` (`num`, `bid`, `out_num`, `out_gold`, `out_gid1`, "
            "`out_gid1_p`, `out_gid2`, `out_gid2_p`, `out_gid3`, `out_gid3_p`, `out2_gold`, "
            "`out2_goods_id`, `out2_goods_p`) VALUES (" +
            std::to_string(num) + ", 9, " + std::to_string(outNum) + ", 150, 2, " +
            std::to_string(p1) + ", 3, " + std::to_string(p2) + ", 2, " + std::to_string(p3) +
            ", 225, 2, " + std::to_string(goodsP) + ")");
    }

    void goldSkillLevel(int level) {
        db()->query("UPDATE `user_skill_enhance` SET `level` = " + std::to_string(level) +
                    " WHERE `seid` = 112200");
    }

    static std::vector<int> ints(const engine::VariantVector& values) {
        std::vector<int> out;
        for (const engine::Variant& v : values) {
            out.push_back(v.asInt());
        }
        return out;
    }
};

TEST_F(LevelRewardTest, StageGoldGrowsWithTheGoldSkillAndIsTruncated) {
    struct Case {
        int skillLevel;
        int difficulty;
        int gold;
    };
    // Coefficients 0, 0.1 and 0.15: 150 × 1.1 is 165, 150 × 1.15 is 172.5, 225 × 1.15 is 258.75.
    const Case cases[] = {{0, 0, 150}, {2, 0, 165}, {3, 0, 172}, {3, 1, 258}};
    stage(STAGE, 1, 0, 0, 0, 0);
    // Adds up the expected payments, since the reward gives the gold of the last win alone while
    // the player's gold is a running total: 150, 315, 487, 745.
    int wallet = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.skillLevel) + "/" + std::to_string(c.difficulty));
        goldSkillLevel(c.skillLevel);
        LevelReward::getInstance()->getLevelReward(c.difficulty, STAGE);
        wallet += c.gold;
        EXPECT_EQ(c.gold, LevelReward::getInstance()->getGold());
        EXPECT_EQ(wallet, data::User::getInstance()->getGold());
        EXPECT_EQ((std::vector<std::string>{"get_gold", "", std::to_string(c.gold)}),
                  analytics().back().args);
    }
}

TEST_F(LevelRewardTest, NormalDropsDrawOncePerSlotAgainstItsChance) {
    // Chances 100, 0 and 100 against draws 99, 0 and 99: the first and the third drop.
    stage(STAGE, 2, 100, 0, 100, 0);
    // A slot drops when its draw is below its chance, so 99 passes against 100 and 0 fails against
    // 0.
    custom::Random::script({99, 0, 99});
    LevelReward* reward = LevelReward::getInstance();
    reward->getLevelReward(0, STAGE);
    EXPECT_EQ((std::vector<int>{2, 2}), ints(reward->getReward()));
    EXPECT_EQ(2, data::Fragment::getInstance()->getFragmentNumByGid(2));
    EXPECT_EQ(0, data::Fragment::getInstance()->getFragmentNumByGid(3));
    // A normal win draws, spends its stamina, then pays.
    EXPECT_EQ((std::vector<std::string>{FOLD_CHANGE, GOLD_CHANGE}), events.names());
    // Stamina starts at 120; a normal win takes 6 and a hard one 8.
    EXPECT_EQ(114, events.of(FOLD_CHANGE)[0].value.asInt());

    // The next win keeps only its own drops: none, at chance 0 even against draw 0.
    db()->query("UPDATE `barrier_list` SET `out_gid1_p` = 0, `out_gid3_p` = 0 WHERE `num` = 999");
    custom::Random::script({0, 0, 0});
    reward->getLevelReward(0, STAGE);
    EXPECT_TRUE(reward->getReward().empty());
}

TEST_F(LevelRewardTest, HardDropsAGoodsItemTheBoxMayNotHoldYet) {
    stage(STAGE, 1, 0, 0, 0, 100);
    // With the row gone, the drop has to create the item's entry before it can count 1.
    db()->query("DELETE FROM `user_goods` WHERE `goods_id` = 2");
    custom::Random::script({99});
    LevelReward* reward = LevelReward::getInstance();
    reward->getLevelReward(1, STAGE);
    EXPECT_EQ(std::vector<int>{2}, ints(reward->getReward()));
    EXPECT_EQ(1, data::Goods::getInstance()->getGoodsNumByGoodsid(2));
    // A hard win pays first and spends its stamina after the draw.
    EXPECT_EQ((std::vector<std::string>{GOLD_CHANGE, FOLD_CHANGE}), events.names());
    EXPECT_EQ(112, data::User::getInstance()->getFold());

    db()->query("UPDATE `barrier_list` SET `out2_goods_p` = 0 WHERE `num` = 999");
    // Chance 0 loses against the lowest draw too, so the list empties and the count stays at 1.
    custom::Random::script({0});
    reward->getLevelReward(1, STAGE);
    EXPECT_TRUE(reward->getReward().empty());
    EXPECT_EQ(1, data::Goods::getInstance()->getGoodsNumByGoodsid(2));
}

TEST_F(LevelRewardTest, AStageWithoutRewardRowStillCostsItsStamina) {
    LevelReward::getInstance()->getLevelReward(0, 611);
    EXPECT_EQ(0, LevelReward::getInstance()->getGold());
    EXPECT_EQ(114, data::User::getInstance()->getFold());
    // A payment of 0 is still announced, once.
    ASSERT_EQ(1u, events.of(GOLD_CHANGE).size());
    EXPECT_EQ(0, events.of(GOLD_CHANGE)[0].value.asInt());
    EXPECT_TRUE(LevelReward::getInstance()->getTips(611).empty());
}

TEST_F(LevelRewardTest, AChapterRowIsDrawnAmongThoseThatDropGenerals) {
    // Stage 902 has out_num 0 and must not count. With two candidates, 4 % 2 is 0 and 7 % 2 is 1,
    // giving 901 and 903; were 902 counted, both draws would leave remainder 1 and pick it.
    stage(901, 1, 0, 0, 0, 0);
    stage(902, 0, 0, 0, 0, 0);
    stage(903, 2, 0, 0, 0, 0);
    LevelReward* reward = LevelReward::getInstance();
    // Two candidates, 901 and 903: the draw picks by its remainder.
    for (const auto& [draw, num] : {std::pair{4L, 901}, std::pair{7L, 903}}) {
        custom::Random::script({draw});
        EXPECT_EQ(num, reward->getGeneralDataBybid(9).asVariantMap()["num"].asInt()) << draw;
    }
    db()->query("UPDATE `barrier_list` SET `out_num` = 0 WHERE `bid` = 9");
    // Chapter 9 still has its rows here but none drops generals, which gives null just as chapter
    // 8 does, for which no row was added.
    EXPECT_TRUE(reward->getGeneralDataBybid(9).isNull());
    EXPECT_TRUE(reward->getGeneralDataBybid(8).isNull());
}

}  // namespace
