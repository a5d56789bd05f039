#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/ContentTable.h"
#include "core/EventNames.h"
#include "engine/base/Variant.h"

struct sqlite3;
struct sqlite3_stmt;

// One SQLite connection to a file in the writable directory. Every value comes back as text
// (a NULL as the empty text). Nothing throws: a failure logs one line with SQLite's result code
// and text, sends DB_ERR on the central event dispatcher with a pointer to the integer code,
// and the call returns false, the null Variant or an empty vector.
//
// Each statement text is prepared once and kept for the connection's life, so a query asked
// again is not parsed again. Tables the game never writes can be read once and served from
// memory (content()); any statement on this connection that writes such a table drops its copy.
class DBSqlite {
  public:
    static constexpr char DB_NAME[] = "brimel.db";
    static constexpr custom::EventName<int> DB_ERR = DATABASE_ERROR;

    DBSqlite() = default;
    explicit DBSqlite(const std::string& name);
    DBSqlite(const DBSqlite&) = delete;
    DBSqlite& operator=(const DBSqlite&) = delete;
    ~DBSqlite();

    // Opens (creating it if needed) the writable directory's file of that name.
    bool setDB();
    bool setDB(const std::string& name);
    // A database in memory only: the game runs on it and nothing is saved.
    bool setMemoryDB();

    // Whether a table (not an index or a view) of that name exists.
    bool exist(const std::string& table);

    // Runs one or more statements, reading no rows.
    bool query(const std::string& sql);
    // The first value of the first row; the empty text when there is no row.
    engine::Variant getOne(const std::string& sql);
    // The first row as a map from column name to text; an empty map when there is no row.
    engine::Variant getRow(const std::string& sql);
    // Every row, in SQLite's order, as a vector of row maps.
    engine::Variant getAll(const std::string& sql);
    int insertID();
    // Importing a file into the database is not supported: nothing happens and the answer is
    // true.
    bool import(const std::string& /*file*/) { return true; }
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes();

    // Runs `work` as one unit: it is kept when `work` returns true and no statement of `query`
    // failed inside it, and undone as a whole otherwise. Units nest; an inner one undone leaves
    // the outer one free to go on. True when the unit was kept.
    bool transaction(const std::function<bool()>& work);
    // Runs `work` once the outermost open unit has committed, or at once when no unit is open.
    // Work queued inside a unit that is undone is dropped with it. Queued work runs in order.
    void afterCommit(std::function<void()> work);
    // Whether a unit is open on this connection.
    bool inTransaction() const { return !units_.empty(); }

    // Every row of a table the game never writes, in table order, read on first use and kept
    // until a statement writes the table. An unreadable table gives no rows and is read again
    // next time, as is a table play writes (Table::isPlayerTable), which is never kept.
    std::shared_ptr<const ContentTable> content(const std::string& table);

    // Brings a table up to date with its packaged CREATE text and seed text: creates it when
    // missing, rebuilds it when its stored schema differs, refills it when it holds fewer rows
    // than the seed. Tables that play writes keep their rows and only gain missing seed rows.
    // Each upgrade is one unit; a failure anywhere leaves the table as it was.
    void upgrade(const std::string& table, const std::string& createSql,
                 const std::string& csvText);
    // The same for a table without seed text: a rebuild carries every row over, keeping the
    // columns the old and the new schema share.
    void upgrade(const std::string& table, const std::string& createSql);

  private:
    // A prepared statement and the tables the game never writes that it writes.
    struct Statement {
        sqlite3_stmt* stmt = nullptr;
        std::vector<std::string> writesContent;
    };
    // One open unit: where its after-commit work starts in the queue, whether a write inside it
    // failed, and whether it wrote a content table (undoing it then drops the kept content).
    struct Unit {
        size_t queued = 0;
        bool failed = false;
        bool wroteContent = false;
    };
    // The stored CREATE texts by table name, as read at one schema version.
    struct StoredSchemas {
        int64_t version = 0;
        std::unordered_map<std::string, std::string> byTable;
    };
    // Called with each result row; returns false to stop reading.
    using RowSink = std::function<bool(sqlite3_stmt*)>;

    // Opens the file at that full path (or ":memory:").
    bool open(const std::string& path);
    // Runs every statement of the text, handing rows to `sink` (may be empty). False, reported,
    // on failure.
    bool run(const std::string& sql, const RowSink& sink);
    bool prepare(const char* text, int length, Statement& prepared, const char** tail);
    bool step(Statement& prepared, const RowSink& sink);
    static engine::VariantMap rowOf(sqlite3_stmt* stmt);
    static int authorize(void* self, int action, const char* first, const char* second,
                         const char* database, const char* trigger);
    void forgetStatements();
    void runAfterCommit();
    // Logs the failure with SQLite's text for it and announces it.
    void reportError(int code) const;
    static void reportError(int code, const char* text);
    static void announceError(int code);

    // The stored CREATE text(s) of the table (and its indexes and triggers) joined by ";" in
    // the schema's order; the empty text for no table; null when reading failed.
    engine::Variant storedSchema(const std::string& table);
    // Refuses a table without packaged schema; logs and reports.
    static bool hasPackagedSchema(const std::string& table, const std::string& createSql);
    static void skipTable(const std::string& table, const std::string& reason);
    std::vector<std::string> columnsOf(const std::string& table);
    // Drops and re-creates the table, copying the shared columns of every row across.
    bool rebuild(const std::string& table, const std::string& createSql);

    sqlite3* db_ = nullptr;
    std::vector<Unit> units_;
    std::vector<std::function<void()>> afterCommit_;
    std::unordered_map<std::string, Statement> statements_;
    std::unordered_map<std::string, std::shared_ptr<const ContentTable>> content_;
    std::optional<StoredSchemas> schemas_;
    // The schema version at the last table read alone.
    std::optional<int64_t> lastSchemaVersion_;
    // While a statement is prepared: the content tables it writes, gathered by authorize().
    std::vector<std::string>* preparing_ = nullptr;
};
