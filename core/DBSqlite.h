#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/EventNames.h"
#include "engine/base/Variant.h"

struct sqlite3;

// One SQLite connection to a file in the writable directory. Every value comes back as text
// (a NULL as the empty text). Nothing throws: a failure logs one line with SQLite's result code
// and text, sends DB_ERR on the central event dispatcher with a pointer to the integer code,
// and the call returns false, the null Variant or an empty vector.
class DBSqlite {
  public:
    static constexpr char DB_NAME[] = "brimel.db";
    static constexpr const char* DB_ERR = DATABASE_ERROR;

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

    // Runs `work` as one unit: it is kept when `work` returns true and undone as a whole when it
    // returns false. Units nest; an inner one undone leaves the outer one free to go on.
    bool transaction(const std::function<bool()>& work);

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
    struct Result {
        bool ok = false;
        int columns = 0;
        int rows = 0;
        char** cells = nullptr;  // column names first, then the values row after row
    };

    // Opens the file at that full path (or ":memory:").
    bool open(const std::string& path);
    Result fetch(const std::string& sql);
    static void freeResult(Result& result);
    // Logs the failure with SQLite's text for it and announces it.
    void reportError(int code) const;
    static void reportError(int code, const char* text);
    static void announceError(int code);

    // The stored CREATE text(s) of the table joined by ";"; null when reading failed.
    engine::Variant storedSchema(const std::string& table);
    // Refuses a table without packaged schema; logs and reports.
    static bool hasPackagedSchema(const std::string& table, const std::string& createSql);
    static void skipTable(const std::string& table, const std::string& reason);
    std::vector<std::string> columnsOf(const std::string& table);
    // Drops and re-creates the table, copying the shared columns of every row across.
    bool rebuild(const std::string& table, const std::string& createSql);

    sqlite3* db_ = nullptr;
    int savepointDepth_ = 0;
};
