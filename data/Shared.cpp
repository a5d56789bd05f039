/*
 * Builds the SQL that addresses the player's own row and answers keyed lookups for the data
 * classes. The table decides the route: a per-player table is queried through SQLite, while any
 * other is searched in the connection's in-memory ContentTable. The lookup functions return the
 * same kinds of value on both routes, so a caller need not know which one ran. Work that must wait
 * for stored data is handed to the shared connection, which runs it after the commit.
 */
#include "data/Shared.h"

#include <algorithm>
#include <vector>

#include "core/ContentTable.h"
#include "core/DBConnector.h"
#include "core/DBSqlite.h"
#include "core/Table.h"

namespace data {

// The leading space lets the clause be glued straight onto a statement, and a caller may append
// further conditions beginning with AND, as User::updateWallet does.
std::string ofPlayer() {
    return " WHERE `uid` = " + std::to_string(PLAYER_UID);
}

engine::Variant playerValue(DBSqlite* db, const char* table, const char* column) {
    return db->getOne(std::string("SELECT `") + column + "` FROM `" + table + "`" + ofPlayer());
}

// sqlValue is pasted into the statement as it stands, so text must arrive quoted. An UPDATE that
// matches no row still succeeds in SQLite; a caller that needs proof of a change checks changes()
// as well, as User::setName does.
bool setPlayerValue(DBSqlite* db, const char* table, const char* column,
                    const std::string& sqlValue) {
    return db->query(std::string("UPDATE `") + table + "` SET `" + column + "` = " + sqlValue +
                     ofPlayer());
}

namespace {

// Cells are compared as text with the decimal form of the key, so key 5 matches "5" but not "05".
// A row lacking a key column does not match.
bool matches(const engine::VariantMap& row, Keys keys) {
    for (const auto& [column, key] : keys) {
        auto cell = row.find(column);
        if (cell == row.end() || cell->second.asString() != std::to_string(key)) {
            return false;
        }
    }
    return true;
}

// The positions of the content rows that hold every key, looked up by the first.
std::vector<size_t> matching(const ContentTable& content, Keys keys) {
    std::vector<size_t> found;
    // Keys must hold at least one pair, because its first element is read unconditionally. The
    // remaining pairs only filter what this first one finds.
    const auto& [column, key] = *keys.begin();
    for (size_t r : content.where(column, std::to_string(key))) {
        if (matches(content.rows()[r].asVariantMap(), keys)) {
            found.push_back(r);
        }
    }
    return found;
}

// For `skill_data` with sid 3 and quality 2 this gives " FROM `skill_data` WHERE `sid` = 3 AND
// `quality` = 2 ORDER BY `rowid`". The order makes an appended LIMIT 1 pick the first row of the
// table.
std::string whereText(const char* table, Keys keys) {
    std::string where;
    for (const auto& [column, key] : keys) {
        where += std::string(where.empty() ? " WHERE `" : " AND `") + column +
                 "` = " + std::to_string(key);
    }
    return std::string(" FROM `") + table + "`" + where + " ORDER BY `rowid`";
}

}  // namespace

void afterCommit(std::function<void()> work) {
    DBConnector::getInstance()->open("", false, false)->afterCommit(std::move(work));
}

// The result refers into the row unless the column is missing, so the row must outlive it.
const engine::Variant& cellOf(const engine::VariantMap& row, const char* column) {
    auto cell = row.find(column);
    return cell == row.end() ? engine::Variant::Null : cell->second;
}

engine::VariantVector sortedBy(engine::VariantVector rows, const char* column) {
    std::stable_sort(rows.begin(), rows.end(), [column](const auto& a, const auto& b) {
        return cellOf(a.asVariantMap(), column).asInt64() <
               cellOf(b.asVariantMap(), column).asInt64();
    });
    return rows;
}

engine::VariantVector rowsWhere(DBSqlite* db, const char* table, Keys keys) {
    if (Table::isPlayerTable(table)) {
        return db->getAll("SELECT *" + whereText(table, keys)).asVariantVector();
    }
    // Holding the shared_ptr keeps the content alive while its rows are copied out.
    const std::shared_ptr<const ContentTable> content = db->content(table);
    engine::VariantVector rows;
    for (size_t r : matching(*content, keys)) {
        rows.push_back(content->rows()[r]);
    }
    return rows;
}

engine::VariantMap rowWhere(DBSqlite* db, const char* table, Keys keys) {
    if (Table::isPlayerTable(table)) {
        return db->getRow("SELECT *" + whereText(table, keys) + " LIMIT 1").asVariantMap();
    }
    const std::shared_ptr<const ContentTable> content = db->content(table);
    const std::vector<size_t> found = matching(*content, keys);
    return found.empty() ? engine::VariantMap() : content->rows()[found.front()].asVariantMap();
}

engine::VariantMap rowWhere(DBSqlite* db, const char* table, const char* keyColumn, int key) {
    return rowWhere(db, table, {{keyColumn, key}});
}

engine::Variant valueWhere(DBSqlite* db, const char* table, const char* column,
                           const char* keyColumn, int key) {
    if (Table::isPlayerTable(table)) {
        return db->getOne(std::string("SELECT `") + column + "`" +
                          whereText(table, {{keyColumn, key}}) + " LIMIT 1");
    }
    const engine::VariantMap* row = db->content(table)->first(keyColumn, std::to_string(key));
    if (row == nullptr) {
        return std::string();
    }
    auto cell = row->find(column);
    return cell == row->end() ? engine::Variant(std::string()) : cell->second;
}

void upgradeTable(DBSqlite* db, const char* table) {
    Table* tables = Table::getInstance();
    db->upgrade(table, tables->getTableByName(table), tables->getCSVByName(table));
}

// Grade 3 and type 1 give "grade,3|type,1".
std::string gradeAttributes(int grade, int type) {
    return "grade," + std::to_string(grade) + "|type," + std::to_string(type);
}

}  // namespace data
