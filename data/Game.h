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

    // type "chariot" with a chariot id, or "gold" with pack 1 or 2; other types change nothing.
    // The price is taken before anything is credited; a purchase that cannot be paid, or a
    // chariot that has no catalogue row or is already owned, changes nothing.
    void buyGoods(const std::string& type, int id);

  private:
    Game();

    void buyChariot(int cid, engine::VariantMap& payload);
    void buyGoldPack(int pack);

    engine::VariantMap roleInfo_;
    DBSqlite* db_;
};

}  // namespace data
