/*
 * Gives each data test a game state of its own and lets it watch events, break writes and roll the
 * database back. SetUp() clears the shared singletons, points the file layer at a temporary
 * directory and only then opens and upgrades the database there. The recorder keeps its listeners
 * until stopListening(), which TearDown() calls before the rest is destroyed.
 */
#include "support/DataFixture.h"

#include <cstdlib>
#include <filesystem>

#include "core/Clock.h"
#include "core/DBConnector.h"
#include "core/DBSqlite.h"
#include "core/Random.h"
#include "core/Table.h"
#include "data/PlayTables.h"
#include "data/Singleton.h"
#include "engine/base/Ref.h"
#include "engine/platform/Audio.h"
#include "engine/platform/AudioSilent.h"
#include "engine/platform/FileUtils.h"

namespace data_test {

EventRecorder::~EventRecorder() {
    stopListening();
}

std::vector<EventRecorder::Record> EventRecorder::of(const Name& name) const {
    std::vector<Record> found;
    for (const Record& record : records_) {
        if (record.name == name.text()) {
            found.push_back(record);
        }
    }
    return found;
}

std::vector<std::string> EventRecorder::names() const {
    std::vector<std::string> found;
    for (const Record& record : records_) {
        found.push_back(record.name);
    }
    return found;
}

// Each release() pairs with the retain() in listenTo(). The list is emptied, so the destructor's
// call after TearDown() finds nothing to release twice.
void EventRecorder::stopListening() {
    for (engine::EventListenerCustom* listener : listeners_) {
        custom::centralDispatcher()->removeEventListener(listener);
        listener->release();
    }
    listeners_.clear();
}

void DataFixture::SetUp() {
    // A writable array, because mkdtemp() replaces the X characters in place with the name it
    // made.
    char pattern[] = "/tmp/brimel-data-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    writable_ = std::string(pattern) + "/";

    // The data singletons go before the connection they use. All of this precedes the first db()
    // call, which would otherwise open a database outside the new directory.
    data::SingletonRegistry::destroyAll();
    DBConnector::destroyInstance();
    Table::destroyInstance();
    engine::FileUtils::destroyInstance();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setDefaultResourceRootPath(BRIMEL_RES_DIR);
    files->setWritablePath(writable_);

    custom::Clock::reset();
    custom::Random::clearScript();
    umeng::MobClickCpp::clearCalls();
    engine::Audio::destroyInstance();

    data::usePlayTables();
    Table::getInstance()->upgradeAll(db());
}

void DataFixture::TearDown() {
    // Gives up the recorder's own references first, so that clearing the pool can free the
    // listeners.
    events.stopListening();
    // No frame runs in these tests, so objects handed to the pool (listeners) are freed here.
    engine::AutoreleasePool::getInstance().clear();
    data::SingletonRegistry::destroyAll();
    DBConnector::destroyInstance();
    Table::destroyInstance();
    engine::Audio::destroyInstance();
    custom::Clock::reset();
    custom::Random::clearScript();
    umeng::MobClickCpp::clearCalls();
    std::error_code ignored;
    std::filesystem::remove_all(writable_, ignored);
}

DBSqlite* DataFixture::db() {
    return DBConnector::getInstance()->open("", false, false);
}

engine::AudioSilent* DataFixture::audio() {
    return dynamic_cast<engine::AudioSilent*>(engine::Audio::getInstance());
}

const std::vector<umeng::MobClickCpp::Call>& DataFixture::analytics() const {
    return umeng::MobClickCpp::calls();
}

void DataFixture::restartSingletons() {
    data::SingletonRegistry::destroyAll();
}

void DataFixture::refuseWrites(const std::string& table, const std::string& operation) {
    // A temporary trigger leaves the stored schema, which the table upgrade compares, alone.
    ASSERT_TRUE(db()->query("CREATE TEMP TRIGGER IF NOT EXISTS `refuse_" + table + "_" + operation +
                            "` BEFORE " + operation + " ON main.`" + table +
                            "` BEGIN SELECT RAISE(ABORT, 'refused'); END"))
        << table << " " << operation;
}

void DataFixture::allowWrites() {
    // Drops every temporary trigger on this connection, whoever made it. The names are collected
    // first, so the schema is not altered while it is being read.
    for (const engine::Variant& row :
         db()->getAll("SELECT `name` FROM `sqlite_temp_master` WHERE `type` = 'trigger'")
             .asVariantVector()) {
        ASSERT_TRUE(
            db()->query("DROP TRIGGER temp.`" + row.asVariantMap().at("name").asString() + "`"));
    }
}

void DataFixture::snapshot() {
    // Everything committed goes into the file itself first.
    ASSERT_TRUE(db()->query("PRAGMA wal_checkpoint(TRUNCATE)"));
    std::filesystem::copy_file(writable_ + DBSqlite::DB_NAME, writable_ + "snapshot.db",
                               std::filesystem::copy_options::overwrite_existing);
}

void DataFixture::restore() {
    restartSingletons();
    // The connection must be closed before its file is replaced underneath it.
    DBConnector::destroyInstance();
    const std::string save = writable_ + DBSqlite::DB_NAME;
    std::error_code ignored;
    // A log left from the replaced database does not belong to the copy, and SQLite could
    // otherwise try to apply it.
    std::filesystem::remove(save + "-wal", ignored);
    std::filesystem::remove(save + "-shm", ignored);
    std::filesystem::copy_file(writable_ + "snapshot.db", save,
                               std::filesystem::copy_options::overwrite_existing);
}

}  // namespace data_test
