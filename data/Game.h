#pragma once

#include <string>

#include "data/Singleton.h"
#include "engine/base/Variant.h"

class DBSqlite;

namespace data {

// The purchase desk: war chariots for yuanbao and the shop's two gold packs, announced with
// "BUY_GOODS_OVER"; also a copy of the player's role information.
class Game : public Singleton<Game> {
    friend class Singleton<Game>;

  public:
    static const char* const TABLE_USER;
    static const char* const TABLE_USER_GAME;

    // Role info := the player's row of table user.
    void updateUserRoleInfo();
    engine::VariantMap getUserRoleInfomation() const;
    // The goods list is kept only from the server's reply; there is nothing to fetch here.
    void updateUserAllGoods() {}

    // type "chariot" with a chariot id, or "gold" with pack 1 or 2; other types change nothing.
    // A purchase is one unit: the price is taken before anything is credited, and a chariot
    // bought is owned and marked bought (setSelectedChariotBuyOrnot) in the same unit. A
    // purchase that cannot be paid or stored, or a chariot that has no catalogue row or is
    // already owned, changes nothing. "BUY_GOODS_OVER" follows the unit.
    void buyGoods(const std::string& type, int id);

    // Game-server actions, which no screen issues. Each reply handler returns false when it
    // refused the reply (no JSON object, a member missing or of another kind); a refused reply
    // changes nothing and sends no event, except that a stamina purchase then fails.
    // Posts nothing; "BUY_FOLD_SUCCESS" with {"yuanbao", "fold"} on code 0, else
    // "BUY_FOLD_FAILED". Nothing is stored.
    void BuyTili();
    bool BuyTiliCallback(const std::string& body);
    // With "data": the role info's "fold" := the server's, then "RECOVER_FOLD".
    void recoverFold();
    bool recoverFoldCallBack(const std::string& body);
    // On code 0, "YUANBAO_CHANGE" with the server's balance; nothing is stored.
    void BuyYuanbao(int num);
    bool BuyYuanbaoCallback(const std::string& body);
    // Reply parsers without a request: the goods count, the goods list (goods id 7 also sets
    // the count) and the role info from the server.
    bool deductUserGoodsCallback(const std::string& body);
    bool updateUserAllGoodsCallback(const std::string& body);
    bool updateUserRoleInfoCallBack(const std::string& body);
    // Maps {"id", "goods_id", "num"} as text.
    engine::VariantVector getUserAllGoods() const { return goods_; }
    int getUserGoodsNum() const { return goodsNum_; }

  private:
    Game();
    // Opens the shared database connection.
    void init();

    // True when the chariot was bought.
    bool buyChariot(int cid);
    void buyGoldPack(int pack);

    engine::VariantMap roleInfo_;
    engine::VariantVector goods_;
    DBSqlite* db_ = nullptr;
    int goodsNum_ = 0;
};

}  // namespace data
