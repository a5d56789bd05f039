/*
 * Redeems an exchange code at the game server and turns the reply into one announced map. A reply
 * is parsed completely into local values first, and the item list and the event are touched only
 * once it has passed every check. Transport failures and malformed replies meet in
 * updateUserExchangeFailed.
 */
#include "data/Exchange.h"

#include "core/DBConnector.h"
#include "core/EventNames.h"
#include "data/GameServer.h"
#include "data/ServerReply.h"
#include "data/Shared.h"

namespace data {

const char* const Exchange::ACTION = "offline.php?ac=exchange_code";
const char* const Exchange::FAILED_MSG = "兑换失败，未获得任何物品";

Exchange::Exchange() : db_(DBConnector::getInstance()->open("", false, false)) {}

void Exchange::updateUserExchange(const std::string& code) {
    items_.clear();
    GameServer::post(
        ACTION, {{"exchange_code", engine::Variant(code)}},
        [](const std::string& body) { getInstance()->updateUserExchangeCallback(body); },
        [] { getInstance()->updateUserExchangeFailed(); });
}

bool Exchange::updateUserExchangeCallback(const std::string& body) {
    ServerReply reply(body, ACTION);
    const ServerReply::Value& root = reply.root();
    const int code = reply.integer(root, "code");
    engine::VariantMap payload;
    // Only these codes must carry a message; for code 7, say, the payload stays empty.
    if (code >= 0 && code <= 3) {
        payload["msg"] = reply.text(root, "msg");
    }
    engine::VariantVector items;
    if (code == 0 && reply.hasData()) {
        const ServerReply::Value& content = reply.array(reply.data(), "content");
        for (const ServerReply::Value& element : content.GetArray()) {
            const ServerReply::Value& entry = reply.element(element);
            engine::VariantMap item = {{"type", reply.text(entry, "type")},
                                       {"key", reply.text(entry, "key")},
                                       {"index", reply.text(entry, "index")},
                                       {"name", reply.text(entry, "name")},
                                       {"num", reply.integer(entry, "num")}};
            // Stops before a half-read entry can reach keepItem.
            if (!reply.ok()) {
                break;
            }
            // An index that is not a number counts as 0 for this check, while the item keeps its
            // original text.
            const std::optional<int> index = ServerReply::toInt(item["index"].asString());
            if (reply.keepItem(item["type"].asString(), index.value_or(0), item["num"].asInt())) {
                items.push_back(std::move(item));
            }
        }
    }
    // One malformed entry refuses the whole reply, including the good items read before it.
    if (!reply.ok()) {
        updateUserExchangeFailed();
        return false;
    }
    if (code == 0) {
        // The copy has to come before the move below, which empties `items`.
        items_.insert(items_.end(), items.begin(), items.end());
        payload["items"] = std::move(items);
    }
    announce(payload);
    return true;
}

void Exchange::updateUserExchangeFailed() {
    engine::VariantMap payload = {{"msg", FAILED_MSG}};
    announce(payload);
}

void Exchange::announce(engine::VariantMap& payload) {
    // The qualifier is needed because the member announce hides the namespace function of the same
    // name.
    data::announce(EXCHANGE_CODE, payload);
}

}  // namespace data
