#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>

#include "core/Event.h"
#include "engine/base/Variant.h"

class DBSqlite;

namespace data {

// The one local player: every per-player table keys its row by this uid.
constexpr int PLAYER_UID = 10001;

// " WHERE `uid` = 10001": the player's row of a per-player table.
std::string ofPlayer();
// One column of the player's row of `table`; the null Variant when it cannot be read.
engine::Variant playerValue(DBSqlite* db, const char* table, const char* column);
// Sets one column of the player's row; `sqlValue` is a number, a text already quoted with
// custom::sqlQuote, or an expression over the row's columns.
bool setPlayerValue(DBSqlite* db, const char* table, const char* column,
                    const std::string& sqlValue);

// Lookups by one or more integer keys. A table the game never writes is served from memory
// (read once per connection); any other is read from the database.
using Keys = std::initializer_list<std::pair<const char*, int>>;
// Every row, in table order, whose columns hold the keys.
engine::VariantVector rowsWhere(DBSqlite* db, const char* table, Keys keys);
// The first of those rows; an empty map when there is none or it cannot be read.
engine::VariantMap rowWhere(DBSqlite* db, const char* table, Keys keys);
engine::VariantMap rowWhere(DBSqlite* db, const char* table, const char* keyColumn, int key);
// One column of that row; the empty text when there is none or it cannot be read.
engine::Variant valueWhere(DBSqlite* db, const char* table, const char* column,
                           const char* keyColumn, int key);
// A column of a row; the null Variant (0, empty text) when the row lacks it.
const engine::Variant& cellOf(const engine::VariantMap& row, const char* column);
// The rows stably sorted by the integer value of a column, as ORDER BY that column would.
engine::VariantVector sortedBy(engine::VariantVector rows, const char* column);

// Runs `work` once the unit open on the shared connection commits, at once when none is open;
// an undone unit drops it.
void afterCommit(std::function<void()> work);

// Events of the data model go out on the central dispatcher after the commit, as afterCommit
// runs work; the payload travels as the sender's own copy.
inline void announce(const custom::EventName<>& name) {
    afterCommit([name] { custom::send(name); });
}
template <class P>
void announce(const custom::EventName<P>& name, std::decay_t<P> payload) {
    afterCommit([name, payload = std::move(payload)] { custom::send(name, payload); });
}
// The payload is made when the event goes out, so it tells the values stored by then.
template <class P, class Make>
void announceReading(const custom::EventName<P>& name, Make makePayload) {
    afterCommit([name, makePayload = std::move(makePayload)] {
        const P payload = makePayload();
        custom::send(name, payload);
    });
}

// Brings a packaged table up to date with its CREATE text and its seed file.
void upgradeTable(DBSqlite* db, const char* table);

// Analytics attributes of a level change: "grade,<grade>|type,<type>".
std::string gradeAttributes(int grade, int type);

}  // namespace data
