#include "core/DBConnector.h"

#include "core/DBSqlite.h"

namespace {

DBConnector* instance = nullptr;

}  // namespace

DBConnector* DBConnector::getInstance() {
    if (instance == nullptr) {
        instance = new DBConnector();
    }
    return instance;
}

void DBConnector::destroyInstance() {
    delete instance;
    instance = nullptr;
}

DBConnector::~DBConnector() = default;

DBSqlite* DBConnector::open(const std::string& name, bool fresh, bool /*flag*/) {
    const std::string fileName = name.empty() ? std::string(DBSqlite::DB_NAME) : name;
    if (fresh) {
        return new DBSqlite(fileName);
    }
    for (size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == fileName) {
            return dbs_[i].get();
        }
    }
    names_.push_back(fileName);
    dbs_.push_back(std::make_unique<DBSqlite>(fileName));
    return dbs_.back().get();
}
