#pragma once

#include <string>

#include "core/dbPoolTag.h"

class DBSqlite;

// The process-wide pool of open databases, keyed by file name. The whole game shares the one
// connection to DBSqlite::DB_NAME that open("", false, false) hands out.
class DBConnector {
  public:
    static DBConnector* getInstance();
    // Closes every pooled connection and forgets them; the next getInstance() starts empty.
    // Pointers handed out before are dangling afterwards (tests reset their singletons too).
    static void destroyInstance();

    // An empty name means DBSqlite::DB_NAME. With `fresh` the caller gets a new connection of its
    // own, outside the pool; otherwise the pooled one for that name, opened on first use after
    // SaveCheck has looked at its file (a damaged save is put aside and reported; one that
    // cannot be moved aside is left alone and the connection lives in memory). A connection
    // comes back even when opening failed (its statements then fail and report). The third
    // argument has no effect.
    DBSqlite* open(const std::string& name = "", bool fresh = false, bool flag = false);

  private:
    DBConnector() = default;
    ~DBConnector();

    dbPoolTag pool_;
};
