#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/DBConnector.h"
#include "core/DBSqlite.h"
#include "core/Event.h"
#include "core/Table.h"
#include "data/PlayTables.h"
#include "engine/base/Ref.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"

// A fresh writable directory per test, the database layer reset around it, and every
// "databaseError" code recorded.
class DbFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/brimel-db-XXXXXX";
        dir_ = mkdtemp(pattern);
        engine::FileUtils::getInstance()->setWritablePath(dir_);
        data::usePlayTables();
        errorListener_ =
            custom::listen(DBSqlite::DB_ERR, [this](int code) { errors.push_back(code); });
    }

    void TearDown() override {
        dispatcher()->removeEventListener(errorListener_);
        // No frame runs in these tests, so the listener handed to the pool is freed here.
        engine::AutoreleasePool::getInstance().clear();
        DBConnector::destroyInstance();
        Table::destroyInstance();
        engine::FileUtils::destroyInstance();
        std::filesystem::remove_all(dir_);
    }

    static engine::EventDispatcher* dispatcher() {
        return engine::Director::getInstance()->getEventDispatcher();
    }

    DBSqlite* db() { return DBConnector::getInstance()->open(); }

    // Writes a file under the test's directory and returns its full path.
    std::string writeFile(const std::string& name, const std::string& text) {
        const std::filesystem::path path = std::filesystem::path(dir_) / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
        return path.string();
    }

    // A schema file holding the given tables, written to the test's directory.
    std::string writeSchema(const std::vector<std::pair<std::string, std::string>>& tables) {
        std::string xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
            "version=\"1.0\">\n<array>\n<dict>\n";
        for (const auto& table : tables) {
            xml += "<key>" + table.first + "</key>\n<string>" + table.second + "</string>\n";
        }
        return writeFile("res/sql/sql.xml", xml + "</dict>\n</array>\n</plist>\n");
    }

    // Changes counted on the connection and the schema's version: both stay put when a run
    // neither writes a row nor drops or creates anything.
    std::pair<int, int> writeMarks() {
        return {db()->getOne("SELECT total_changes()").asInt(),
                db()->getOne("PRAGMA schema_version").asInt()};
    }

    std::string dir_;
    std::vector<int> errors;

  private:
    engine::EventListenerCustom* errorListener_ = nullptr;
};
