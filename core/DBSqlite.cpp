#include "core/DBSqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <memory>

#include "core/SqlQuote.h"
#include "core/String.h"
#include "core/Table.h"
#include "core/csv/Parser.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"

using engine::Variant;
using engine::VariantMap;
using engine::VariantVector;

namespace {

// A NULL comes back as the empty text.
std::string cellText(const char* cell) {
    return cell == nullptr ? std::string() : std::string(cell);
}

std::string trimmed(std::string text) {
    webdevlib::trim(text);
    return text;
}

// The seed statement turned into one that only adds the rows whose key is not stored yet.
std::string insertMissing(const std::string& seedSql) {
    static const std::string replace = "REPLACE INTO ";
    return "INSERT OR IGNORE INTO " + seedSql.substr(replace.size());
}

}  // namespace

DBSqlite::DBSqlite(const std::string& name) {
    setDB(name);
}

DBSqlite::~DBSqlite() {
    sqlite3_close(db_);
}

bool DBSqlite::setDB() {
    return setDB(DB_NAME);
}

bool DBSqlite::setDB(const std::string& name) {
    return open(engine::FileUtils::getInstance()->getWritablePath() + name);
}

bool DBSqlite::setMemoryDB() {
    return open(":memory:");
}

bool DBSqlite::open(const std::string& path) {
    sqlite3_close(db_);
    db_ = nullptr;
    sqlite3* db = nullptr;
    const int code = sqlite3_open(path.c_str(), &db);
    if (code != SQLITE_OK) {
        const std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        // A failed open still allocates a handle, which is of no further use.
        sqlite3_close(db);
        reportError(code, ("cannot open \"" + path + "\": " + text).c_str());
        return false;
    }
    db_ = db;
    return true;
}

void DBSqlite::reportError(int code) const {
    reportError(code, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
}

void DBSqlite::reportError(int code, const char* text) {
    engine::log("DBSqlite: error %d: %s", code, text);
    announceError(code);
}

void DBSqlite::announceError(int code) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(DB_ERR, &code);
}

bool DBSqlite::exist(const std::string& table) {
    const Variant count =
        getOne("select count(type) from sqlite_master where type='table' and name =" +
               custom::sqlQuote(table));
    const std::string text = count.asString();
    return !count.isNull() && !text.empty() && text[0] != '0';
}

bool DBSqlite::query(const std::string& sql) {
    if (db_ == nullptr) {
        reportError(SQLITE_CANTOPEN);
        return false;
    }
    const int code = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        reportError(code);
        return false;
    }
    return true;
}

DBSqlite::Result DBSqlite::fetch(const std::string& sql) {
    Result result;
    if (db_ == nullptr) {
        reportError(SQLITE_CANTOPEN);
        return result;
    }
    const int code =
        sqlite3_get_table(db_, sql.c_str(), &result.cells, &result.rows, &result.columns, nullptr);
    if (code != SQLITE_OK) {
        freeResult(result);
        reportError(code);
        return result;
    }
    result.ok = true;
    return result;
}

void DBSqlite::freeResult(Result& result) {
    sqlite3_free_table(result.cells);
    result.cells = nullptr;
}

Variant DBSqlite::getOne(const std::string& sql) {
    Result result = fetch(sql);
    if (!result.ok) {
        return Variant::Null;
    }
    Variant value{std::string()};
    if (result.rows > 0 && result.columns > 0) {
        value = cellText(result.cells[result.columns]);
    }
    freeResult(result);
    return value;
}

Variant DBSqlite::getRow(const std::string& sql) {
    Result result = fetch(sql);
    if (!result.ok) {
        return Variant::Null;
    }
    VariantMap row;
    if (result.rows > 0) {
        for (int c = 0; c < result.columns; ++c) {
            row[cellText(result.cells[c])] = cellText(result.cells[result.columns + c]);
        }
    }
    freeResult(result);
    return Variant(std::move(row));
}

Variant DBSqlite::getAll(const std::string& sql) {
    Result result = fetch(sql);
    VariantVector rows;
    if (result.ok) {
        rows.reserve(result.rows);
        for (int r = 1; r <= result.rows; ++r) {
            VariantMap row;
            for (int c = 0; c < result.columns; ++c) {
                row[cellText(result.cells[c])] = cellText(result.cells[r * result.columns + c]);
            }
            rows.emplace_back(std::move(row));
        }
        freeResult(result);
    }
    return Variant(std::move(rows));
}

int DBSqlite::insertID() {
    return getOne("select last_insert_rowid()").asInt();
}

int DBSqlite::changes() {
    return db_ == nullptr ? 0 : sqlite3_changes(db_);
}

bool DBSqlite::transaction(const std::function<bool()>& work) {
    const std::string name = "unit" + std::to_string(savepointDepth_);
    if (!query("SAVEPOINT " + name)) {
        return false;
    }
    ++savepointDepth_;
    const bool kept = work();
    --savepointDepth_;
    if (kept && query("RELEASE " + name)) {
        return true;
    }
    query("ROLLBACK TO " + name);
    query("RELEASE " + name);
    return false;
}

Variant DBSqlite::storedSchema(const std::string& table) {
    return getOne(
        "SELECT TRIM(GROUP_CONCAT(sql, ';')) AS `sql` FROM `sqlite_master` WHERE `tbl_name` = " +
        custom::sqlQuote(table) + " ORDER BY type='index', type='table' LIMIT 1");
}

void DBSqlite::skipTable(const std::string& table, const std::string& reason) {
    engine::log("DBSqlite: table %s not upgraded: %s", table.c_str(), reason.c_str());
    announceError(SQLITE_ERROR);
}

bool DBSqlite::hasPackagedSchema(const std::string& table, const std::string& createSql) {
    if (trimmed(createSql).empty()) {
        skipTable(table, "the schema file has no CREATE text for it");
        return false;
    }
    return true;
}

std::vector<std::string> DBSqlite::columnsOf(const std::string& table) {
    std::vector<std::string> names;
    const Variant info = getAll("PRAGMA table_info(" + custom::sqlQuoteName(table) + ")");
    for (const Variant& column : info.asVariantVector()) {
        const VariantMap& fields = column.asVariantMap();
        auto name = fields.find("name");
        if (name != fields.end()) {
            names.push_back(name->second.asString());
        }
    }
    return names;
}

bool DBSqlite::rebuild(const std::string& table, const std::string& createSql) {
    static const std::string carry = "temp.`brimel_carry`";
    const std::vector<std::string> oldColumns = columnsOf(table);
    if (!query("CREATE TEMP TABLE `brimel_carry` AS SELECT * FROM " +
               custom::sqlQuoteName(table)) ||
        !query("DROP TABLE " + custom::sqlQuoteName(table)) || !query(createSql)) {
        return false;
    }
    std::string shared;
    for (const std::string& column : columnsOf(table)) {
        if (std::find(oldColumns.begin(), oldColumns.end(), column) != oldColumns.end()) {
            shared += (shared.empty() ? "" : ",") + custom::sqlQuoteName(column);
        }
    }
    if (!shared.empty() && !query("INSERT INTO " + custom::sqlQuoteName(table) + " (" + shared +
                                  ") SELECT " + shared + " FROM " + carry)) {
        return false;
    }
    return query("DROP TABLE " + carry);
}

void DBSqlite::upgrade(const std::string& table, const std::string& createSql,
                       const std::string& csvText) {
    if (!hasPackagedSchema(table, createSql)) {
        return;
    }
    // Parsed at every start; the statement is only built when it runs.
    std::unique_ptr<csv::Parser> parser;
    try {
        parser = std::make_unique<csv::Parser>(csvText, csv::ePURE, ',');
    } catch (const csv::Error& error) {
        skipTable(table, std::string("its seed text is unreadable: ") + error.what());
        return;
    }
    const Variant stored = storedSchema(table);
    if (stored.isNull()) {
        return;
    }
    const std::string storedText = stored.asString();
    const unsigned seedRows = parser->rowCount();
    const std::string create = trimmed(createSql);
    const bool keepsPlay = Table::isPlayerTable(table);
    auto seed = [&](bool onlyMissing) {
        if (seedRows == 0) {
            return true;
        }
        const std::string seedSql = parser->printSql(table);
        return query(onlyMissing ? insertMissing(seedSql) : seedSql);
    };
    if (!storedText.empty() && trimmed(storedText) == create) {
        // The common case at every start: nothing to write, so no unit is opened. A refill is
        // one statement, whole or not at all by itself.
        const Variant count =
            getOne("SELECT COUNT(*) AS `num` FROM " + custom::sqlQuoteName(table) + " LIMIT 1");
        if (!count.isNull() && static_cast<unsigned>(count.asInt64()) < seedRows) {
            seed(keepsPlay);
        }
        return;
    }
    transaction([&] {
        if (storedText.empty()) {
            return query(create) && seed(false);
        }
        if (keepsPlay) {
            return rebuild(table, create) && seed(true);
        }
        return query("DROP TABLE " + custom::sqlQuoteName(table)) && query(create) && seed(false);
    });
}

void DBSqlite::upgrade(const std::string& table, const std::string& createSql) {
    if (!hasPackagedSchema(table, createSql)) {
        return;
    }
    const Variant stored = storedSchema(table);
    if (stored.isNull()) {
        return;
    }
    const std::string create = trimmed(createSql);
    if (stored.asString().empty()) {
        transaction([&] { return query(create); });
    } else if (trimmed(stored.asString()) != create) {
        transaction([&] { return rebuild(table, create); });
    }
}
