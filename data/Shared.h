#pragma once

#include <string>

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

// The first row, in table order, of a static table whose `keyColumn` is `key`; an empty map when
// there is none or it cannot be read.
engine::VariantMap rowWhere(DBSqlite* db, const char* table, const char* keyColumn, int key);
// One column of that row; the empty text when there is none or it cannot be read.
engine::Variant valueWhere(DBSqlite* db, const char* table, const char* column,
                           const char* keyColumn, int key);

// Sends the event on the central dispatcher; the payload is valid during the dispatch only.
void announce(const char* name, void* payload = nullptr);

// Brings a packaged table up to date with its CREATE text and its seed file.
void upgradeTable(DBSqlite* db, const char* table);

// Analytics attributes of a level change: "grade,<grade>|type,<type>".
std::string gradeAttributes(int grade, int type);

// Changes the player's gold or yuanbao by d through the player record; true only when the
// stored balance moved by exactly d (a refused or unwritten change gives false).
bool changeGold(int d);
bool changeYuanbao(int d);

}  // namespace data
