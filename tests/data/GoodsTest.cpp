/*
 * Checks how the player's goods are added, used up, sold and listed, and that a refused change
 * leaves counts and gold alone. Each case writes its starting counts straight into the table, runs
 * at most one operation on the Goods singleton, then compares the table, the gold, the list of
 * goods held and the sale event. The last test covers the analytics report and the catalogue entry
 * joined to each row.
 */
#include <string>
#include <vector>

#include "core/DBSqlite.h"
#include "core/EventNames.h"
#include "data/Goods.h"
#include "data/User.h"
#include "support/DataFixture.h"

namespace {

using data::Goods;
using data_test::EventRecorder;

// Counts of goods 1 to 4; -1 means the player has no row for it.
using Counts = std::vector<int>;

class GoodsTest : public data_test::DataFixture {
  protected:
    // Position i stands for goods id i + 1, and a negative count writes no row: {0, 4, -1, 1}
    // leaves goods 3 without one. Old rows are deleted first, so the table holds exactly these
    // counts.
    void hold(const Counts& counts) {
        db()->query("DELETE FROM `user_goods`");
        for (size_t i = 0; i < counts.size(); ++i) {
            if (counts[i] >= 0) {
                db()->query("INSERT INTO `user_goods` (`uid`, `goods_id`, `num`) VALUES (10001, " +
                            std::to_string(i + 1) + ", " + std::to_string(counts[i]) + ")");
            }
        }
    }

    Counts stored(size_t n) {
        Counts counts;
        for (size_t id = 1; id <= n; ++id) {
            const engine::Variant num = db()->getOne(
                "SELECT `num` FROM `user_goods` WHERE `uid` = 10001 AND "
                "`goods_id` = " +
                std::to_string(id));
            // A missing row reads as an empty string and a count of zero as "0", so the text tells
            // them apart where the number could not.
            counts.push_back(num.asString().empty() ? -1 : num.asInt());
        }
        return counts;
    }
};

// written is the result the operation must return, gold is the gain and not the balance, and
// notZero lists the ids with a count above 0 in rising order.
struct ChangeCase {
    const char* name;
    Counts before;
    enum Op { None, Plus, Reduce, Sale } op;
    int goodsId;
    int n;
    bool written;
    Counts after;
    int gold;  // gold gained
    std::vector<int> notZero;
};

TEST_F(GoodsTest, CountsChangeOnlyWhileTheyStayAtZeroOrMore) {
    // Selling 3 of goods 2 at 50 each gains 150. A sale of 0 counts as done, while 5 out of 4 is
    // refused whole and not cut down to 4.
    const ChangeCase cases[] = {
        {"listing only", {0, 4, 0, 1}, ChangeCase::None, 0, 0, true, {0, 4, 0, 1}, 0, {2, 4}},
        {"plus", {0, 4, 0, 1}, ChangeCase::Plus, 1, 3, true, {3, 4, 0, 1}, 0, {1, 2, 4}},
        {"plus adds a missing row",
         {0, 4, -1, 1},
         ChangeCase::Plus,
         3,
         2,
         true,
         {0, 4, 2, 1},
         0,
         {2, 3, 4}},
        {"plus below zero is refused",
         {0, 4, 0, 1},
         ChangeCase::Plus,
         4,
         -2,
         false,
         {0, 4, 0, 1},
         0,
         {2, 4}},
        {"reduce", {0, 4, 0, 1}, ChangeCase::Reduce, 2, 4, true, {0, 0, 0, 1}, 0, {4}},
        {"reduce past the count is refused",
         {0, 4, 0, 1},
         ChangeCase::Reduce,
         2,
         5,
         false,
         {0, 4, 0, 1},
         0,
         {2, 4}},
        {"reduce by a negative is refused",
         {0, 4, 0, 1},
         ChangeCase::Reduce,
         2,
         -1,
         false,
         {0, 4, 0, 1},
         0,
         {2, 4}},
        {"reduce without a row is refused",
         {0, 4, -1, 1},
         ChangeCase::Reduce,
         3,
         1,
         false,
         {0, 4, -1, 1},
         0,
         {2, 4}},
        {"sale", {0, 4, 0, 1}, ChangeCase::Sale, 2, 3, true, {0, 1, 0, 1}, 150, {2, 4}},
        {"sale of all", {0, 4, 0, 1}, ChangeCase::Sale, 2, 4, true, {0, 0, 0, 1}, 200, {4}},
        {"sale of none", {0, 4, 0, 1}, ChangeCase::Sale, 2, 0, true, {0, 4, 0, 1}, 0, {2, 4}},
        {"sale of more than held pays nothing",
         {0, 4, 0, 1},
         ChangeCase::Sale,
         2,
         5,
         false,
         {0, 4, 0, 1},
         0,
         {2, 4}},
        {"listing skips a gap in the ids",
         {2, -1, 0, 1},
         ChangeCase::None,
         0,
         0,
         true,
         {2, -1, 0, 1},
         0,
         {1, 4}},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        hold(c.before);
        // The price is pinned, so the expected gold does not depend on the catalogue.
        db()->query("UPDATE `goods` SET `price` = 50 WHERE `goods_id` = 2");
        // Starting from 1000 and not 0 lets the event check tell the balance from the gain.
        data::User::getInstance()->setGold(1000);
        events.clear();
        events.listen(AFTER_SALE_GOODS);
        Goods* goods = Goods::getInstance();
        // Stays true for the listing cases, which run no operation.
        bool written = true;
        switch (c.op) {
            case ChangeCase::None:
                break;
            case ChangeCase::Plus:
                written = goods->UserGoodsPlus(c.goodsId, c.n);
                break;
            case ChangeCase::Reduce:
                written = goods->UserGoodsReduce(c.goodsId, c.n);
                break;
            case ChangeCase::Sale:
                written = goods->saleGood(c.goodsId, c.n);
                break;
        }
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(stored(c.after.size()), c.after);
        EXPECT_EQ(data::User::getInstance()->getGold(), 1000 + c.gold);
        EXPECT_EQ(goods->NotZeroNum(), static_cast<int>(c.notZero.size()));
        EXPECT_EQ(goods->getNotZeroId(), c.notZero);
        const std::vector<EventRecorder::Record> sales = events.of(AFTER_SALE_GOODS);
        // A refused sale sends its event too, carrying the unchanged gold and count, so the event
        // alone does not mean something was sold.
        if (c.op == ChangeCase::Sale) {
            ASSERT_EQ(sales.size(), 1u);
            EXPECT_EQ(sales[0].value.asVariantMap(),
                      (engine::VariantMap{{"goodsid", c.goodsId},
                                          {"gold", 1000 + c.gold},
                                          {"num", c.after[c.goodsId - 1]}}));
        } else {
            EXPECT_TRUE(sales.empty());
        }
        events.stopListening();
    }
}

TEST_F(GoodsTest, SaleReportsTheGoldGainedAndTheRowsCarryTheirCatalogueEntry) {
    Goods* goods = Goods::getInstance();
    ASSERT_TRUE(goods->UserGoodsPlus(1, 3));
    // Cleared after the goods are added, so the comparison below sees only the sale.
    umeng::MobClickCpp::clearCalls();
    const int price = goods->getGoodsByGoodsid(1)["price"].asInt();
    ASSERT_TRUE(goods->saleGood(1, 2));
    // The report carries the gain, twice the price here, unlike the sale event, which carries the
    // balance.
    EXPECT_EQ(analytics(),
              (std::vector<umeng::MobClickCpp::Call>{
                  {"eventWithAttributesString", {"get_gold", "", std::to_string(2 * price)}}}));
    EXPECT_EQ(goods->getGoodsNumByGoodsid(1), 1);

    for (const engine::Variant& row : goods->getUserGoods()) {
        engine::VariantMap map = row.asVariantMap();
        EXPECT_EQ(map["goodsattribute"].asVariantMap(),
                  goods->getGoodsByGoodsid(map["goods_id"].asInt()));
    }
    // An id outside the catalogue gives a count of 0 and an empty entry.
    EXPECT_EQ(goods->getGoodsNumByGoodsid(99), 0);
    EXPECT_TRUE(goods->getGoodsByGoodsid(99).empty());
}

}  // namespace
