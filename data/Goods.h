#pragma once

#include <vector>

#include "core/Memories.h"
#include "data/Singleton.h"
#include "engine/base/Variant.h"

class DBSqlite;

namespace data {

// The item catalogue and the player's item counts. Chariot parts of quality q are goods id q.
// A count stays within 0 .. INT_MAX: a change that would leave that range is refused.
class Goods : public Singleton<Goods>, public custom::Memories {
    friend class Singleton<Goods>;

  public:
    static const char* const TABLE_GOODS;
    static const char* const TABLE_USER_GOODS;

    engine::VariantMap getGoodsByGoodsid(int goodsId);
    // The count held, 0 when the player has no row for the goods.
    int getGoodsNumByGoodsid(int goodsId);
    // Adds n (a negative n is refused); a goods id the player has no row for gets one. False
    // when refused or not written.
    bool UserGoodsPlus(int goodsId, int n);
    // Takes n; refused when n is negative or more than the count held.
    bool UserGoodsReduce(int goodsId, int n);
    // The player's rows, each with "goodsattribute" = the catalogue row of its goods id.
    engine::VariantVector getUserGoods();
    int NotZeroNum();
    // The goods ids held with a count above 0, ascending.
    std::vector<int> getNotZeroId();
    // Removes n items and then pays n × price gold, as one unit; a sale that cannot remove n
    // items or pay their price changes nothing. "AFTER_SALE_GOODS" tells the stored gold and
    // count afterwards in either case.
    bool saleGood(int goodsId, int n);
    // Creates the player's table when missing and brings the catalogue up to date (the loader
    // does this for every table at start).
    void initGeneralFragment();

  private:
    Goods();

    bool changeCount(int goodsId, int delta);

    DBSqlite* db_;
    std::vector<int> notZeroIds_;
};

}  // namespace data
