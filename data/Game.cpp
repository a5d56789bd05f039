#include "data/Game.h"

#include <iterator>
#include "core/DBConnector.h"
#include "core/DBSqlite.h"
#include "core/EventNames.h"

#include "data/Chariot.h"
#include "data/User.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/Director.h"
#include "sdk/MobClickCpp.h"

namespace data {

const char* const Game::TABLE_USER = "user";
const char* const Game::TABLE_USER_GAME = "user_game";

namespace {

struct GoldPack {
    int gold;
    int price;
};

// The shop's gold packs 1 and 2.
const GoldPack kGoldPacks[] = {{10000, 50}, {100000, 450}};

}  // namespace

Game::Game() : db_(DBConnector::getInstance()->open("", false, false)) {}

void Game::updateUserRoleInfo() {
    roleInfo_ = User::getInstance()->getUserValueData();
}

engine::VariantMap Game::getUserRoleInfomation() const {
    return roleInfo_;
}

void Game::buyGoods(const std::string& type, int id) {
    engine::VariantMap payload;
    if (type == ITEM_CHARIOT) {
        buyChariot(id, payload);
    } else if (type == ITEM_GOLD) {
        buyGoldPack(id);
    }
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(BUY_GOODS_OVER,
                                                                               &payload);
}

void Game::buyChariot(int cid, engine::VariantMap& payload) {
    User* user = User::getInstance();
    Chariot* chariots = Chariot::getInstance();
    payload["type"] = ITEM_CHARIOT;
    payload["result"] = "fail";

    const engine::VariantMap row = chariots->getChariotByCid(cid);
    auto price = row.find("price");
    const int yuanbao = user->getYuanbao();
    if (price == row.end() || chariots->isHaveChariotByCid(cid) ||
        yuanbao < price->second.asInt()) {
        return;
    }
    const int cost = price->second.asInt();
    const bool bought = db_->transaction([&] {
        user->yuanbaoPlus(-cost);
        return user->getYuanbao() == yuanbao - cost && chariots->buyChariot(cid);
    });
    if (!bought) {
        // The unit was undone; the balance announced during it must follow the database again.
        user->setYuanbaoNum(user->getYuanbao());
        return;
    }
    payload["result"] = "success";
    payload["chid"] = cid;
    payload["yuanbao"] = yuanbao - cost;
    umeng::MobClickCpp::event("buy_chariot_num");
}

void Game::buyGoldPack(int pack) {
    if (pack < 1 || pack > static_cast<int>(std::size(kGoldPacks))) {
        return;
    }
    const GoldPack& goods = kGoldPacks[pack - 1];
    User* user = User::getInstance();
    const int yuanbao = user->getYuanbao();
    if (yuanbao < goods.price) {
        return;
    }
    const bool bought = db_->transaction([&] {
        user->yuanbaoPlus(-goods.price);
        if (user->getYuanbao() != yuanbao - goods.price) {
            return false;
        }
        const int gold = user->getGold();
        user->goldPlus(goods.gold);
        return user->getGold() == gold + goods.gold;
    });
    if (!bought) {
        user->setYuanbaoNum(user->getYuanbao());
        user->setGold(user->getGold());
    }
}

}  // namespace data
