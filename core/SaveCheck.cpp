#include "core/SaveCheck.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/Clock.h"
#include "core/SqlQuote.h"
#include "core/Table.h"
#include "engine/base/Log.h"

namespace {

// What reading the save found.
struct Findings {
    // Why SQLite cannot read it; empty when it can.
    std::string unreadable;
    // The quick check's first complaint; empty when it says "ok".
    std::string failedCheck;
};

class Connection {
  public:
    explicit Connection(const std::string& path) {
        code_ = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        if (code_ == SQLITE_OK) {
            // Closing must neither fold a write-ahead log into the file nor delete it: the file
            // may be put aside as it is, log and all.
            sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            int persist = 1;
            sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
        }
    }
    ~Connection() { sqlite3_close(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The error of the open; empty when it opened.
    std::string openError() const { return code_ == SQLITE_OK ? std::string() : message(); }

    // Runs the statement to its end, every column of every row read; the first column of each
    // row goes to `firsts` when given. The error text, or empty.
    std::string readAll(const std::string& sql, std::vector<std::string>* firsts = nullptr) {
        sqlite3_stmt* statement = nullptr;
        int code = sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr);
        while (code == SQLITE_OK || code == SQLITE_ROW) {
            code = sqlite3_step(statement);
            if (code != SQLITE_ROW) {
                break;
            }
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                // Reading the bytes makes SQLite fetch every page the value lies on.
                sqlite3_column_bytes(statement, c);
            }
            if (firsts) {
                const unsigned char* text = sqlite3_column_text(statement, 0);
                firsts->emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
        }
        sqlite3_finalize(statement);
        return code == SQLITE_DONE ? std::string() : message();
    }

  private:
    std::string message() const { return db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code_); }

    sqlite3* db_ = nullptr;
    int code_ = SQLITE_OK;
};

Findings examine(const std::string& path) {
    Findings found;
    Connection db(path);
    found.unreadable = db.openError();
    std::vector<std::string> check;
    if (found.unreadable.empty()) {
        found.unreadable = db.readAll("PRAGMA quick_check", &check);
    }
    std::vector<std::string> tables;
    if (found.unreadable.empty()) {
        found.unreadable =
            db.readAll("SELECT name FROM sqlite_master WHERE type = 'table'", &tables);
    }
    for (const std::string& table : tables) {
        if (found.unreadable.empty() && Table::isPlayerTable(table)) {
            const std::string error = db.readAll("SELECT * FROM " + custom::sqlQuoteName(table));
            if (!error.empty()) {
                found.unreadable = error + " (in the table " + table + ")";
            }
        }
    }
    if (found.unreadable.empty() && !(check.size() == 1 && check[0] == "ok")) {
        found.failedCheck = check.empty() ? "no answer" : check[0];
    }
    return found;
}

// "<path>.damaged-YYYYMMDD-HHMMSS", with "-2", "-3" ... after it while that name is taken.
std::string asideName(const std::string& path) {
    const std::time_t now = static_cast<std::time_t>(custom::Clock::nowSeconds());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".damaged-" + stamp;
    std::string name = base;
    std::error_code ignored;
    for (int n = 2; std::filesystem::exists(name, ignored); ++n) {
        name = base + "-" + std::to_string(n);
    }
    return name;
}

}  // namespace

SaveCheck::Outcome SaveCheck::run(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || info.st_size == 0) {
        return Outcome::FRESH;
    }
    const Findings found = examine(path);
    if (found.unreadable.empty() && found.failedCheck.empty()) {
        return Outcome::SOUND;
    }
    const std::string aside = asideName(path);
    // A journal or write-ahead log (with its index) beside the file belongs to it: its latest
    // changes may be there, and beside a fresh save SQLite would discard the one or replay the
    // other onto it.
    const char* const companions[] = {"-journal", "-wal", "-shm"};
    std::error_code error;
    std::error_code ignored;
    if (found.unreadable.empty()) {
        std::filesystem::copy_file(path, aside, error);
        for (const char* suffix : companions) {
            if (!error && std::filesystem::exists(path + suffix, ignored)) {
                std::filesystem::copy_file(path + suffix, aside + suffix, error);
            }
        }
        if (error) {
            engine::log(
                "error: the save \"%s\" fails SQLite's quick check (%s); copying it to \"%s\" "
                "failed (%s); the game goes on with it",
                path.c_str(), found.failedCheck.c_str(), aside.c_str(), error.message().c_str());
        } else {
            engine::log(
                "error: the save \"%s\" fails SQLite's quick check (%s); a copy is kept as "
                "\"%s\" and the game goes on with it",
                path.c_str(), found.failedCheck.c_str(), aside.c_str());
        }
        return Outcome::COPIED;
    }
    std::filesystem::rename(path, aside, error);
    if (error) {
        engine::log(
            "error: the save \"%s\" cannot be read (%s) and moving it to \"%s\" failed "
            "(%s); it is left as it is and this game is not saved",
            path.c_str(), found.unreadable.c_str(), aside.c_str(), error.message().c_str());
        return Outcome::LEFT;
    }
    for (const char* suffix : companions) {
        if (std::filesystem::exists(path + suffix, ignored)) {
            std::filesystem::rename(path + suffix, aside + suffix, ignored);
        }
    }
    engine::log(
        "error: the save \"%s\" cannot be read (%s); it was moved to \"%s\" and the game "
        "starts on a fresh save",
        path.c_str(), found.unreadable.c_str(), aside.c_str());
    return Outcome::MOVED;
}
