#pragma once

#include <string>

#include "core/LibDate.h"
#include "data/Singleton.h"
#include "engine/base/Variant.h"

class DBSqlite;

namespace data {

// Exchange codes: the code the player typed is redeemed at the game server, whose reply lists
// the items it grants. Every request ends in "EXCHANGE_CODE" with a map: "msg", the text to
// show, and on success "items", the items of that reply (as kept in the item list). Success and
// refusals (codes 1 to 3) carry the server's message; a failed request or a malformed reply
// carries FAILED_MSG and grants nothing; another code gives an empty map. The exchange pop-up
// grants the kept items and empties the list. The date base holds the moment the singleton was
// made; the exchange road itself writes nothing to the database.
class Exchange : public Singleton<Exchange>, public custom::LibDate {
    friend class Singleton<Exchange>;

  public:
    static const char* const ACTION;
    static const char* const FAILED_MSG;

    // Empties the item list first, so items of one reply are never granted with another's.
    void updateUserExchange(const std::string& code);
    // The reply handler; false when the reply was refused.
    bool updateUserExchangeCallback(const std::string& body);

    // One map per item: "type", "key", "index", "name" as text and "num" as an integer.
    engine::VariantVector getExchangeVec() const { return items_; }
    void clearVec() { items_.clear(); }

  private:
    Exchange();

    void updateUserExchangeFailed();
    static void announce(engine::VariantMap& payload);

    engine::VariantVector items_;
    DBSqlite* db_;
};

}  // namespace data
