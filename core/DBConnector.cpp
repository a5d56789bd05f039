/*
 * Opens databases by file name and keeps one shared connection for each name, unless the caller
 * asks for a fresh one.
 */
#include "core/DBConnector.h"

#include <memory>

#include "core/DBSqlite.h"
#include "core/SaveCheck.h"
#include "engine/platform/FileUtils.h"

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
    if (DBSqlite* pooled = pool_.find(fileName)) {
        return pooled;
    }
    // The pooled connection holds the player's progress: its file is looked at first.
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + fileName;
    auto db = std::make_unique<DBSqlite>();
    // The check has to come before setDB(), which opens the file and switches its journal mode.
    if (SaveCheck::run(path) == SaveCheck::Outcome::LEFT) {
        db->setMemoryDB();
    } else {
        db->setDB(fileName);
    }
    DBSqlite* opened = db.get();
    // Added even when opening failed, so later calls for this name get the same connection and do
    // not try the file again.
    pool_.add(fileName, std::move(db));
    return opened;
}
