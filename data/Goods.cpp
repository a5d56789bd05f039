/*
 * Keeps the player's item counts in `user_goods` and reads item attributes and prices from
 * `goods`. Gains and losses both end in changeCount, where one conditional UPDATE checks and
 * applies the difference, so no count is worked out outside the database. A sale joins the item
 * loss to User's gold payment in one transaction and announces the stored figures once that has
 * ended.
 */
#include "data/Goods.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "core/DBConnector.h"
#include "core/DBSqlite.h"
#include "core/EventNames.h"
#include "data/Shared.h"
#include "data/User.h"
#include "sdk/MobClickCpp.h"

namespace data {

const char* const Goods::TABLE_GOODS = "goods";
const char* const Goods::TABLE_USER_GOODS = "user_goods";

Goods::Goods() : db_(DBConnector::getInstance()->open("", false, false)) {}

engine::VariantMap Goods::getGoodsByGoodsid(int goodsId) {
    return rowWhere(db_, TABLE_GOODS, "goods_id", goodsId);
}

int Goods::getGoodsNumByGoodsid(int goodsId) {
    return db_
        ->getOne("SELECT `num` FROM `user_goods`" + ofPlayer() +
                 " AND `goods_id` = " + std::to_string(goodsId) + " LIMIT 1")
        .asInt();
}

bool Goods::changeCount(int goodsId, int delta) {
    // The arithmetic and the refusal happen in the one statement, on the stored count.
    const std::string d = std::to_string(delta);
    // Taking 5 from a count of 3 asks for 3 + -5 = -2, which fails the BETWEEN, so the statement
    // succeeds without touching a row. A true result from query() therefore does not mean that the
    // count changed; changes() below tells that.
    if (!db_->query("UPDATE `user_goods` SET `num` = `num` + " + d + ofPlayer() +
                    " AND `goods_id` = " + std::to_string(goodsId) + " AND `num` + " + d +
                    " BETWEEN 0 AND " + std::to_string(std::numeric_limits<int>::max()))) {
        return false;
    }
    if (db_->changes() == 1) {
        return true;
    }
    // No row: an item the game grants is never lost, the first one of a kind adds the row.
    return delta >= 0 &&
           db_->query("INSERT INTO `user_goods` (`uid`, `goods_id`, `num`) VALUES (" +
                      std::to_string(PLAYER_UID) + ", " + std::to_string(goodsId) + ", " + d + ")");
}

bool Goods::UserGoodsPlus(int goodsId, int n) {
    return n >= 0 && changeCount(goodsId, n);
}

// n is checked before it is negated: a negative n would turn the removal into a gain.
bool Goods::UserGoodsReduce(int goodsId, int n) {
    return n >= 0 && changeCount(goodsId, -n);
}

engine::VariantVector Goods::getUserGoods() {
    engine::VariantVector rows =
        db_->getAll("SELECT * FROM `user_goods`" + ofPlayer()).asVariantVector();
    // mapRef() lets the loop add the attribute to the row in place, at the cost of one catalogue
    // query per row. Rows with a count of 0 are included, unlike in getNotZeroId.
    for (engine::Variant& row : rows) {
        engine::VariantMap& map = row.mapRef();
        map["goodsattribute"] = getGoodsByGoodsid(map["goods_id"].asInt());
    }
    return rows;
}

int Goods::NotZeroNum() {
    return db_->getOne("SELECT COUNT(*) FROM `user_goods`" + ofPlayer() + " AND `num` > 0").asInt();
}

std::vector<int> Goods::getNotZeroId() {
    notZeroIds_.clear();
    const engine::VariantVector rows =
        db_->getAll("SELECT `goods_id` FROM `user_goods`" + ofPlayer() +
                    " AND `num` > 0 ORDER BY `goods_id`")
            .asVariantVector();
    for (const engine::Variant& row : rows) {
        notZeroIds_.push_back(row.asVariantMap().at("goods_id").asInt());
    }
    return notZeroIds_;
}

bool Goods::saleGood(int goodsId, int n) {
    // The product is taken in 64 bits: 100000 items at 50000 gold make 5000000000, which an int
    // cannot hold and the range test below refuses. That test also keeps the later casts to int
    // exact.
    const int64_t gold = int64_t{n} * getGoodsByGoodsid(goodsId)["price"].asInt();
    // Items leave before the gold arrives, and both or neither are kept; a price beyond what a
    // balance can hold sells nothing.
    const bool sold = gold >= 0 && gold <= std::numeric_limits<int>::max() && db_->transaction([&] {
        return UserGoodsReduce(goodsId, n) && User::getInstance()->goldPlus(static_cast<int>(gold));
    });
    if (sold) {
        umeng::MobClickCpp::eventWithAttributesString("get_gold", "", static_cast<int>(gold));
    }
    announceReading(AFTER_SALE_GOODS, [goodsId] {
        return engine::VariantMap{{"goodsid", goodsId},
                                  {"gold", User::getInstance()->getGold()},
                                  {"num", getInstance()->getGoodsNumByGoodsid(goodsId)}};
    });
    return sold;
}

void Goods::initGeneralFragment() {
    if (!db_->exist(TABLE_USER_GOODS)) {
        upgradeTable(db_, TABLE_USER_GOODS);
    }
    upgradeTable(db_, TABLE_GOODS);
}

}  // namespace data
