#pragma once

#include <memory>
#include <string>
#include <vector>

class DBSqlite;

// The pool record of DBConnector: file names and the connections opened for them, as two
// parallel lists in the order the names were added. It keeps every connection it was given,
// also one that a later add() replaced, so a pointer handed out stays valid while the pool lives.
class dbPoolTag {
  public:
    dbPoolTag();
    ~dbPoolTag();

    // Replaces the connection of an equal name, or appends the name and the connection.
    void add(const std::string& name, std::unique_ptr<DBSqlite> db);
    // The connection of the first equal name; null when the name is not pooled.
    DBSqlite* find(const std::string& name) const;

  private:
    std::vector<std::string> names_;
    std::vector<DBSqlite*> dbs_;
    std::vector<std::unique_ptr<DBSqlite>> owned_;
};
