/*
 * Runs SQL text on one SQLite connection and brings its tables up to the packaged schema and seed
 * rows. Queries and reads go through run(), which finds or prepares a statement, and step(), which
 * executes it and passes rows to a sink. During preparation authorize() notes which non-player
 * tables the statement writes, and step() drops their cached copies. transaction() keeps a stack
 * of nested units, on which query() marks failures and step() marks content writes. upgrade()
 * compares the stored CREATE text with the packaged one, then creates, refills or rebuilds the
 * table.
 */
#include "core/DBSqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <memory>

#include "core/Event.h"
#include "core/SqlQuote.h"
#include "core/String.h"
#include "core/Table.h"
#include "core/csv/Parser.h"
#include "engine/base/Log.h"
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

// Texts longer than this (seed statements) run once and are not kept prepared.
constexpr size_t MAX_KEPT_TEXT = 4096;
// Beyond this many kept statements they are all let go and prepared again as asked.
constexpr size_t MAX_KEPT_STATEMENTS = 512;

// The seed statement turned into one that only adds the rows whose key is not stored yet.
std::string insertMissing(const std::string& seedSql) {
    // The prefix is cut off by its length without a check, so the seed statement must begin with
    // exactly this text.
    static const std::string replace = "REPLACE INTO ";
    return "INSERT OR IGNORE INTO " + seedSql.substr(replace.size());
}

}  // namespace

DBSqlite::DBSqlite(const std::string& name) {
    setDB(name);
}

DBSqlite::~DBSqlite() {
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones.
    forgetStatements();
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
    // Statements, cached rows and schema texts belong to the old database and must not answer for
    // the new one. If opening fails, db_ stays null and run() reports SQLITE_CANTOPEN.
    forgetStatements();
    content_.clear();
    schemas_.reset();
    lastSchemaVersion_.reset();
    sqlite3_close(db_);
    db_ = nullptr;
    sqlite3* db = nullptr;
    const int code = sqlite3_open(path.c_str(), &db);
    if (code != SQLITE_OK) {
        // SQLite gives no handle at all when it cannot allocate one; the text then comes from the
        // code alone.
        const std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        // A failed open still allocates a handle, which is of no further use.
        sqlite3_close(db);
        reportError(code, ("cannot open \"" + path + "\": " + text).c_str());
        return false;
    }
    db_ = db;
    // Installed before the first statement, because the tables a statement writes are learned only
    // while it is being prepared.
    sqlite3_set_authorizer(db_, &DBSqlite::authorize, this);
    // Write-ahead logging with syncs only at checkpoints: a commit costs no disk sync, which on
    // most disks takes longer than a frame. A crash of the game loses no commit; a power cut may
    // lose the last ones, never part of one. A database in memory keeps its own mode.
    if (path != ":memory:") {
        query("PRAGMA journal_mode = WAL");
        query("PRAGMA synchronous = NORMAL");
    }
    return true;
}

// Invalidates every kept statement, so it must not be called while one of them is being stepped.
void DBSqlite::forgetStatements() {
    for (auto& entry : statements_) {
        sqlite3_finalize(entry.second.stmt);
    }
    statements_.clear();
}

void DBSqlite::reportError(int code) const {
    reportError(code, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
}

void DBSqlite::reportError(int code, const char* text) {
    engine::log("DBSqlite: error %d: %s", code, text);
    announceError(code);
}

void DBSqlite::announceError(int code) {
    custom::send(DB_ERR, code);
}

int DBSqlite::authorize(void* self, int action, const char* first, const char* second,
                        const char* /*database*/, const char* /*trigger*/) {
    // Null outside prepare(), for example when SQLite prepares a statement again by itself during
    // a step; the names noted the first time still hold then. Every action is allowed: the
    // callback only listens.
    std::vector<std::string>* writes = static_cast<DBSqlite*>(self)->preparing_;
    if (writes == nullptr) {
        return SQLITE_OK;
    }
    const char* table = nullptr;
    switch (action) {
        case SQLITE_INSERT:
        case SQLITE_UPDATE:
        case SQLITE_DELETE:
        case SQLITE_CREATE_TABLE:
        case SQLITE_DROP_TABLE:
        case SQLITE_CREATE_TEMP_TABLE:
        case SQLITE_DROP_TEMP_TABLE:
            table = first;
            break;
        case SQLITE_ALTER_TABLE:
            // For ALTER TABLE SQLite passes the database name first and the table second.
            table = second;
            break;
        default:
            break;
    }
    // Player tables are left out because content() never keeps a copy of them. The search avoids
    // duplicates, as an UPDATE is reported once for each column it sets.
    if (table != nullptr && !Table::isPlayerTable(table) &&
        std::find(writes->begin(), writes->end(), table) == writes->end()) {
        writes->push_back(table);
    }
    return SQLITE_OK;
}

bool DBSqlite::prepare(const char* text, int length, Statement& prepared, const char** tail) {
    // authorize() writes into this statement's own list, and only for the length of the prepare
    // call. The list stays with a kept statement, so later runs need no new preparation to know
    // what to drop.
    preparing_ = &prepared.writesContent;
    const int code = sqlite3_prepare_v2(db_, text, length, &prepared.stmt, tail);
    preparing_ = nullptr;
    if (code != SQLITE_OK) {
        sqlite3_finalize(prepared.stmt);
        prepared.stmt = nullptr;
        reportError(code);
        return false;
    }
    return true;
}

bool DBSqlite::step(Statement& prepared, const RowSink& sink) {
    if (!prepared.writesContent.empty()) {
        // Dropped before executing, even if the step then fails: the cost is just another read.
        // Callers still holding a shared copy keep the old rows.
        for (const std::string& table : prepared.writesContent) {
            content_.erase(table);
        }
        // Every open unit is marked, since rolling back any of them would undo this write.
        for (Unit& unit : units_) {
            unit.wroteContent = true;
        }
    }
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(prepared.stmt)) == SQLITE_ROW) {
        // A sink that returns false has all it wants; stopping early counts as success.
        if (sink && !sink(prepared.stmt)) {
            code = SQLITE_DONE;
            break;
        }
    }
    // Ends a read that was stopped early and makes a kept statement ready for its next run. The
    // result to report is already in code.
    sqlite3_reset(prepared.stmt);
    if (code != SQLITE_DONE) {
        reportError(code);
        return false;
    }
    return true;
}

bool DBSqlite::run(const std::string& sql, const RowSink& sink) {
    if (db_ == nullptr) {
        reportError(SQLITE_CANTOPEN);
        return false;
    }
    // Kept statements are found by their exact text, so values written into the SQL make a new
    // entry for each value.
    auto kept = statements_.find(sql);
    if (kept != statements_.end()) {
        return step(kept->second, sink);
    }
    const char* text = sql.c_str();
    const char* end = text + sql.size();
    while (text < end) {
        Statement prepared;
        const char* tail = nullptr;
        if (!prepare(text, static_cast<int>(end - text), prepared, &tail)) {
            return false;
        }
        if (prepared.stmt == nullptr) {
            // Only blanks or a comment were left.
            break;
        }
        // True only when the text holds a single statement. "SELECT 1; " is kept, while "CREATE
        // ...; INSERT ..." runs piece by piece, each piece finalized after its step.
        const bool whole = text == sql.c_str() && trimmed(tail).empty();
        if (whole && sql.size() <= MAX_KEPT_TEXT) {
            // With 512 statements kept, the next new text finalizes all of them and becomes the
            // only entry.
            if (statements_.size() >= MAX_KEPT_STATEMENTS) {
                forgetStatements();
            }
            // From here the map owns the statement, and forgetStatements() finalizes it.
            return step(statements_.emplace(sql, std::move(prepared)).first->second, sink);
        }
        const bool ok = step(prepared, sink);
        sqlite3_finalize(prepared.stmt);
        // Earlier statements of the same text stay in effect unless a surrounding unit rolls them
        // back.
        if (!ok) {
            return false;
        }
        text = tail;
    }
    return true;
}

VariantMap DBSqlite::rowOf(sqlite3_stmt* stmt) {
    VariantMap row;
    const int columns = sqlite3_column_count(stmt);
    for (int c = 0; c < columns; ++c) {
        // Columns sharing a name share one entry, and the last one wins.
        row[cellText(sqlite3_column_name(stmt, c))] =
            cellText(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)));
    }
    return row;
}

bool DBSqlite::exist(const std::string& table) {
    const Variant count =
        getOne("select count(type) from sqlite_master where type='table' and name =" +
               custom::sqlQuote(table));
    const std::string text = count.asString();
    // The count arrives as text, so "0" means no such table. A failed read gives null and also
    // counts as not existing.
    return !count.isNull() && !text.empty() && text[0] != '0';
}

bool DBSqlite::query(const std::string& sql) {
    if (run(sql, nullptr)) {
        return true;
    }
    if (!units_.empty()) {
        // The innermost unit will roll back even if its work ignores this result and returns true.
        // The reading methods call run() directly and mark nothing.
        units_.back().failed = true;
    }
    return false;
}

Variant DBSqlite::getOne(const std::string& sql) {
    // Without a row the result is the empty text; null is returned only when the statement failed.
    // storedSchema() and upgrade() rely on that difference.
    Variant value{std::string()};
    const bool ok = run(sql, [&](sqlite3_stmt* stmt) {
        if (sqlite3_column_count(stmt) > 0) {
            value = cellText(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        }
        return false;
    });
    return ok ? value : Variant::Null;
}

Variant DBSqlite::getRow(const std::string& sql) {
    VariantMap row;
    const bool ok = run(sql, [&](sqlite3_stmt* stmt) {
        row = rowOf(stmt);
        return false;
    });
    // No matching row gives an empty map, a failure gives null.
    return ok ? Variant(std::move(row)) : Variant::Null;
}

Variant DBSqlite::getAll(const std::string& sql) {
    VariantVector rows;
    const bool ok = run(sql, [&](sqlite3_stmt* stmt) {
        rows.emplace_back(rowOf(stmt));
        return true;
    });
    // Rows read before the failure are discarded. Unlike getRow(), the caller gets an empty list
    // both for a failure and for no rows.
    if (!ok) {
        rows.clear();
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
    // Named by depth: the outermost unit is unit0, one inside it unit1. With no transaction open,
    // the savepoint starts one and its release commits it.
    const std::string name = "unit" + std::to_string(units_.size());
    if (!query("SAVEPOINT " + name)) {
        return false;
    }
    // Remembers how much work was queued before this unit. If 2 entries were waiting and the unit
    // adds 3, a rollback cuts the queue from 5 back to 2.
    units_.push_back(Unit{afterCommit_.size()});
    const bool kept = work();
    const Unit unit = units_.back();
    // Removed before the closing queries, so that a failure in one of them marks the surrounding
    // unit.
    units_.pop_back();
    if (kept && !unit.failed && query("RELEASE " + name)) {
        // Work queued in a nested unit waits for the outermost one, whose rollback could still
        // undo it.
        if (units_.empty()) {
            runAfterCommit();
        }
        return true;
    }
    query("ROLLBACK TO " + name);
    // ROLLBACK TO undoes the changes but leaves the savepoint open; the release takes it away.
    query("RELEASE " + name);
    afterCommit_.resize(unit.queued);
    if (unit.wroteContent) {
        // What was read back inside the unit may hold rows that are gone now.
        content_.clear();
    }
    return false;
}

void DBSqlite::afterCommit(std::function<void()> work) {
    if (units_.empty()) {
        work();
        return;
    }
    afterCommit_.push_back(std::move(work));
}

void DBSqlite::runAfterCommit() {
    std::vector<std::function<void()>> queued;
    // Emptied before anything runs, so a callback may open a unit and queue work of its own
    // without changing the list being walked or running an entry twice.
    queued.swap(afterCommit_);
    for (const auto& work : queued) {
        work();
    }
}

std::shared_ptr<const ContentTable> DBSqlite::content(const std::string& table) {
    auto kept = content_.find(table);
    if (kept != content_.end()) {
        return kept->second;
    }
    VariantVector rows;
    const bool ok = run("SELECT * FROM " + custom::sqlQuoteName(table) + " ORDER BY rowid",
                        [&](sqlite3_stmt* stmt) {
                            rows.emplace_back(rowOf(stmt));
                            return true;
                        });
    // A failed read yields an empty table that is not kept, so the next call reads again.
    auto loaded = std::make_shared<const ContentTable>(ok ? std::move(rows) : VariantVector());
    // Only a table play never writes is kept: its writes are the ones that drop the copy.
    if (ok && !Table::isPlayerTable(table)) {
        content_[table] = loaded;
    }
    return loaded;
}

Variant DBSqlite::storedSchema(const std::string& table) {
    // A start asks for each of some sixty tables in turn. While the schema stays as it is (by any
    // connection), one read of the whole schema serves them all; while it is being changed, as
    // on a first start, each table is read alone, as rereading the whole would cost more.
    const Variant version = getOne("PRAGMA schema_version");
    if (version.isNull()) {
        return Variant::Null;
    }
    const int64_t now = version.asInt64();
    if (schemas_ && schemas_->version == now) {
        auto found = schemas_->byTable.find(table);
        return found == schemas_->byTable.end() ? std::string() : trimmed(found->second);
    }
    // The first call at a given version reads its table alone, the second reads the whole schema,
    // and later ones are served from the map. Each CREATE or DROP changes the version and starts
    // this over.
    if (lastSchemaVersion_ == now) {
        StoredSchemas read{now, {}};
        const bool ok =
            run("SELECT `tbl_name`, `sql` FROM `sqlite_master` WHERE `sql` IS NOT NULL",
                [&](sqlite3_stmt* stmt) {
                    std::string& joined = read.byTable[cellText(
                        reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)))];
                    // Joins the texts of a table and its indexes with ";", as GROUP_CONCAT does
                    // below, so that upgrade() compares the same form of text from either read.
                    joined += (joined.empty() ? "" : ";") +
                              cellText(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
                    return true;
                });
        if (ok) {
            schemas_ = std::move(read);
            return storedSchema(table);
        }
    }
    lastSchemaVersion_ = now;
    // An aggregate returns a row even when nothing matches, so a table that is not stored reads as
    // empty text, and null still means failure.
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

// A table that does not exist gives an empty list.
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

// Replaces the table's schema and carries its rows over through a temporary copy. Call it inside
// transaction(): after the DROP, only a rollback brings the rows back if a later step fails.
bool DBSqlite::rebuild(const std::string& table, const std::string& createSql) {
    static const std::string carry = "temp.`brimel_carry`";
    // Read before the DROP, as the old columns cannot be asked for afterwards.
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
    // Only columns in both schemas are carried: from (id, level, old) to (id, level, star), id and
    // level are copied and star takes its default. A new NOT NULL column without a default makes
    // the insert fail when there are rows. With no shared column the new table starts empty.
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
    // The schema could not be read. Going on would take the table for a missing one and try to
    // create it.
    if (stored.isNull()) {
        return;
    }
    const std::string storedText = stored.asString();
    const unsigned seedRows = parser->rowCount();
    const std::string create = trimmed(createSql);
    const bool keepsPlay = Table::isPlayerTable(table);
    // With onlyMissing, rows whose key is already stored stay as they are; otherwise the seed row
    // replaces them.
    auto seed = [&](bool onlyMissing) {
        if (seedRows == 0) {
            return true;
        }
        const std::string seedSql = parser->printSql(table);
        return query(onlyMissing ? insertMissing(seedSql) : seedSql);
    };
    if (!storedText.empty() && trimmed(storedText) == create) {
        // The common case at every start: nothing to write, so no unit is opened. A refill is
        // a unit of its own, so that its failure undoes no surrounding unit.
        const Variant count =
            getOne("SELECT COUNT(*) AS `num` FROM " + custom::sqlQuoteName(table) + " LIMIT 1");
        // Only the number of rows is compared: with 40 seed rows, 38 stored rows lead to a refill,
        // while 40 or 45 do not.
        if (!count.isNull() && static_cast<unsigned>(count.asInt64()) < seedRows) {
            transaction([&] { return seed(keepsPlay); });
        }
        return;
    }
    // If a step fails, the rollback restores the former state; the stored text then still differs,
    // so the next upgrade tries again.
    transaction([&] {
        if (storedText.empty()) {
            return query(create) && seed(false);
        }
        if (keepsPlay) {
            // The carried rows go in first, so the seed adds only keys the player's table lacks.
            return rebuild(table, create) && seed(true);
        }
        // Content comes entirely from the seed, so the old rows are dropped, not carried.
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
        // Without seed text there is nothing to refill from, so the rows are carried over whether
        // or not it is a player table.
        transaction([&] { return rebuild(table, create); });
    }
}
