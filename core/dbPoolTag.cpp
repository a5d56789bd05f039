/*
 * Maps names to connections through two lists that share an index, while a third list owns the
 * connections.
 */
#include "core/dbPoolTag.h"

#include <algorithm>

#include "core/DBSqlite.h"

dbPoolTag::dbPoolTag() = default;

// Defined here because destroying owned_ needs the full DBSqlite type, which the header only
// declares.
dbPoolTag::~dbPoolTag() = default;

void dbPoolTag::add(const std::string& name, std::unique_ptr<DBSqlite> db) {
    owned_.push_back(std::move(db));
    // The raw pointer stays valid when owned_ grows, since only the unique_ptr objects move.
    DBSqlite* added = owned_.back().get();
    const auto found = std::find(names_.begin(), names_.end(), name);
    if (found != names_.end()) {
        dbs_[found - names_.begin()] = added;
        return;
    }
    names_.push_back(name);
    dbs_.push_back(added);
}

DBSqlite* dbPoolTag::find(const std::string& name) const {
    const auto found = std::find(names_.begin(), names_.end(), name);
    return found == names_.end() ? nullptr : dbs_[found - names_.begin()];
}
