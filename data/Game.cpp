/*
 * Sells chariots and gold packs for yuanbao and holds the player's role info, goods list and goods
 * count for other code to read. buyGoods picks the purchase by type, lets User::payYuanbao take
 * the price around the crediting step, and then announces BUY_GOODS_OVER. The server actions work
 * in pairs: a method posts, and its callback parses the reply through ServerReply into local
 * values. Members change and success events go out only after reply.ok() has confirmed the fields
 * read, so a malformed reply leaves the state untouched.
 */
#include "data/Game.h"

#include <functional>
#include <iterator>

#include "core/DBConnector.h"
#include "core/DBSqlite.h"
#include "core/EventNames.h"
#include "data/Chariot.h"
#include "data/GameServer.h"
#include "data/ServerReply.h"
#include "data/Shared.h"
#include "data/User.h"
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

Game::Game() {
    init();
}

void Game::init() {
    db_ = DBConnector::getInstance()->open("", false, false);
}

void Game::updateUserRoleInfo() {
    roleInfo_ = User::getInstance()->getUserValueData();
}

engine::VariantMap Game::getUserRoleInfomation() const {
    return roleInfo_;
}

// Only a bought chariot gets the success payload, and a refused one gets the fail payload. A gold
// pack leaves bought false and ends, like an unknown type, in the last branch with an empty map.
void Game::buyGoods(const std::string& type, int id) {
    bool bought = false;
    if (type == ITEM_CHARIOT) {
        bought = buyChariot(id);
    } else if (type == ITEM_GOLD) {
        buyGoldPack(id);
    }
    if (bought) {
        // Sent after the purchase's unit, which announced its balance change first.
        DBSqlite* db = db_;
        // The lambda holds copies of db and id because it may run after this call has returned,
        // and it reads the balance when it runs, so the payload shows yuanbao after the price was
        // taken.
        announceReading(BUY_GOODS_OVER, [db, id] {
            return engine::VariantMap{
                {"result", "success"},
                {"type", ITEM_CHARIOT},
                {"chid", id},
                {"yuanbao", playerValue(db, User::TABLE_USER, "yuanbao").asInt()}};
        });
    } else if (type == ITEM_CHARIOT) {
        announce(BUY_GOODS_OVER, engine::VariantMap{{"type", ITEM_CHARIOT}, {"result", "fail"}});
    } else {
        announce(BUY_GOODS_OVER, engine::VariantMap());
    }
}

bool Game::buyChariot(int cid) {
    Chariot* chariots = Chariot::getInstance();
    const engine::VariantMap row = chariots->getChariotByCid(cid);
    auto price = row.find("price");
    // A cid without a catalogue row has no price, and leaving here keeps it from being sold for 0.
    if (price == row.end()) {
        return false;
    }
    const int cost = price->second.asInt();
    // Paid, owned and marked bought as one unit, so the home scene's listener of the outcome
    // reads the flag already set, and a refused purchase marks nothing.
    const bool bought = User::getInstance()->payYuanbao(cost, [&] {
        // The && stops at a failed buyChariot, so a chariot already owned is not marked and the
        // false result fails the payment too.
        return chariots->buyChariot(cid) && chariots->setSelectedChariotBuyOrnot(cid, 1);
    });
    if (bought) {
        umeng::MobClickCpp::event("buy_chariot_num");
    }
    return bought;
}

void Game::buyGoldPack(int pack) {
    if (pack < 1 || pack > static_cast<int>(std::size(kGoldPacks))) {
        return;
    }
    // Packs count from 1 and the array from 0: pack 2 reads index 1, which is 100000 gold for 450
    // yuanbao.
    const GoldPack& goods = kGoldPacks[pack - 1];
    User* user = User::getInstance();
    user->payYuanbao(goods.price, [&] { return user->goldPlus(goods.gold); });
}

namespace {

const char* const BUY_FOLD = "user.php?ac=buyFold";
const char* const RECOVER_FOLD_ACTION = "user.php?ac=recoverFold";
const char* const ADD_YUANBAO = "user.php?ac=add_yuanbao";
// The goods whose count the goods list reports.
const int COUNTED_GOODS_ID = 7;

}  // namespace

void Game::BuyTili() {
    GameServer::post(BUY_FOLD, {},
                     [](const std::string& body) { getInstance()->BuyTiliCallback(body); });
}

bool Game::BuyTiliCallback(const std::string& body) {
    ServerReply reply(body, BUY_FOLD);
    const int code = reply.integer(reply.root(), "code");
    engine::VariantMap bought;
    // The data member is read on code 0 only, so a refusal that carries none is not treated as
    // malformed.
    if (code == 0) {
        const ServerReply::Value& data = reply.data();
        bought = {{"yuanbao", reply.integer(data, "yuanbao")},
                  {"fold", reply.integer(data, "fold")}};
    }
    // ok() is asked after the last read because any read can fail the reply; a code 0 without a
    // usable yuanbao or fold thus announces failure.
    if (reply.ok() && code == 0) {
        announce(BUY_FOLD_SUCCESS, bought);
    } else {
        announce(BUY_FOLD_FAILED);
    }
    return reply.ok();
}

void Game::recoverFold() {
    GameServer::post(RECOVER_FOLD_ACTION, {},
                     [](const std::string& body) { getInstance()->recoverFoldCallBack(body); });
}

bool Game::recoverFoldCallBack(const std::string& body) {
    ServerReply reply(body, RECOVER_FOLD_ACTION);
    if (!reply.hasData()) {
        return reply.ok();
    }
    const int fold = reply.integer(reply.data(), "fold");
    if (reply.ok()) {
        roleInfo_["fold"] = fold;
        announce(RECOVER_FOLD);
    }
    return reply.ok();
}

void Game::BuyYuanbao(int num) {
    GameServer::post(ADD_YUANBAO, {{"num", num}},
                     [](const std::string& body) { getInstance()->BuyYuanbaoCallback(body); });
}

bool Game::BuyYuanbaoCallback(const std::string& body) {
    ServerReply reply(body, ADD_YUANBAO);
    // A nonzero code is a valid answer that credits nothing: no event, and true as long as the
    // code itself could be read.
    if (reply.integer(reply.root(), "code") != 0) {
        return reply.ok();
    }
    int yuanbao = reply.integer(reply.data(), "yuanbao");
    if (reply.ok()) {
        announce(YUANBAO_CHANGE, yuanbao);
    }
    return reply.ok();
}

bool Game::deductUserGoodsCallback(const std::string& body) {
    ServerReply reply(body, "deduct user goods");
    if (!reply.hasData()) {
        return reply.ok();
    }
    int num = reply.integer(reply.data(), "num");
    if (reply.ok()) {
        goodsNum_ = num;
        announce(DEDUCT_USER_GOODS, num);
    }
    return reply.ok();
}

bool Game::updateUserAllGoodsCallback(const std::string& body) {
    ServerReply reply(body, "user goods list");
    if (!reply.hasData()) {
        return reply.ok();
    }
    engine::VariantVector goods;
    // Starts from the current count, so a list without goods id 7 leaves goodsNum_ as it was; if
    // the id occurs twice, the later entry wins.
    int goodsNum = goodsNum_;
    for (const ServerReply::Value& element : reply.array(reply.root(), "data").GetArray()) {
        const ServerReply::Value& entry = reply.element(element);
        const std::string goodsId = reply.text(entry, "goods_id");
        if (ServerReply::toInt(goodsId) == COUNTED_GOODS_ID) {
            goodsNum = reply.textInteger(entry, "num");
        }
        goods.push_back(engine::VariantMap{{"id", reply.text(entry, "id")},
                                           {"goods_id", goodsId},
                                           {"num", reply.text(entry, "num")}});
    }
    if (reply.ok()) {
        goods_.insert(goods_.end(), goods.begin(), goods.end());
        goodsNum_ = goodsNum;
        announce(GET_USER_ALLGOODS);
    }
    return reply.ok();
}

bool Game::updateUserRoleInfoCallBack(const std::string& body) {
    ServerReply reply(body, "user role info");
    if (!reply.hasData()) {
        return reply.ok();
    }
    const ServerReply::Value& data = reply.data();
    engine::VariantMap role;
    for (const char* name : {"yuanbao", "fold", "gold", "fold_time", "name"}) {
        role[name] = reply.text(data, name);
    }
    if (reply.ok()) {
        // Replaces the whole map, so columns that updateUserRoleInfo had copied from table user
        // are gone except for these five, now as text.
        roleInfo_ = std::move(role);
        announce(GET_USERROLE_DATA);
    }
    return reply.ok();
}

}  // namespace data
