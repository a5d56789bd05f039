/*
 * Checks what a start of the game does with a save that is unreadable, damaged but readable, empty
 * or sound. A test writes the save as raw bytes or through SQLite, calls start(), which drops the
 * connector and opens the database anew, and then looks at the text on stderr, the files beside
 * the save and the rows that can be queried. An unreadable save is moved aside, one that fails the
 * quick check is copied aside, and the others leave no trace. The clock has to be fixed before
 * start(), because the name of the file set aside holds the time.
 */
#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "DbFixture.h"
#include "core/Clock.h"

namespace {

namespace fs = std::filesystem;

// 2026-12-27 15:30:00 in the local time zone.
std::time_t fixedMoment() {
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 27;
    local.tm_hour = 15;
    local.tm_min = 30;
    // A negative value lets mktime work out daylight saving itself, so the hour stays 15 in local
    // time.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// A file that cannot be opened reads as an empty string, not as a failure.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A save as the game leaves it: content first, the player's rows last, so they lie at its end.
void makeSave(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    std::string sql =
        "CREATE TABLE `goods` (`id` INTEGER PRIMARY KEY, `name` TEXT);"
        "CREATE TABLE `user` (`id` INTEGER PRIMARY KEY, `gold` INTEGER, `note` TEXT);"
        "BEGIN;";
    // 600 rows of 200 characters need at least 120000 bytes, so a third of the file still has its
    // header but lacks most of its pages.
    for (int i = 1; i <= 300; ++i) {
        sql += "INSERT INTO `goods` VALUES (" + std::to_string(i) + ", printf('%.200c', 'g'));";
    }
    for (int i = 1; i <= 300; ++i) {
        sql += "INSERT INTO `user` VALUES (" + std::to_string(i) + ", 500, printf('%.200c', 'u'));";
    }
    ASSERT_EQ(sqlite3_exec(db, (sql + "COMMIT;").c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// Readable throughout, but a row breaks a NOT NULL rule its table was given afterwards.
void breakANotNullRule(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The order matters: the NULL goes in while `note` still allows it, and only then is the
    // stored table definition rewritten, which SQLite permits just with writable_schema on.
    ASSERT_EQ(sqlite3_exec(db,
                           "UPDATE `user` SET `note` = NULL WHERE `id` = 7;"
                           "PRAGMA writable_schema = ON;"
                           "UPDATE sqlite_master SET sql = 'CREATE TABLE `user` (`id` INTEGER "
                           "PRIMARY KEY, `gold` INTEGER, `note` TEXT NOT NULL)' WHERE name = "
                           "'user';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

class SaveCheckTest : public DbFixture {
  protected:
    void SetUp() override {
        DbFixture::SetUp();
        custom::Clock::setFixed(fixedMoment());
        save_ = engine::FileUtils::getInstance()->getWritablePath() + DBSqlite::DB_NAME;
        aside_ = save_ + ".damaged-20261227-153000";
    }
    void TearDown() override {
        custom::Clock::reset();
        DbFixture::TearDown();
    }

    // Opens the save as a start of the game does; returns what was logged.
    std::string start() {
        DBConnector::destroyInstance();
        // The capture spans only the reopening, so the text returned is what opening the save
        // wrote to stderr.
        testing::internal::CaptureStderr();
        db();
        return testing::internal::GetCapturedStderr();
    }

    // The files in the save's directory besides the save and its open connection's log.
    std::vector<std::string> others() const {
        const std::string save = DBSqlite::DB_NAME;
        std::vector<std::string> names;
        // The iteration order is unspecified, so comparing the result with a list is dependable
        // for one name at most.
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name != save && name != save + "-wal" && name != save + "-shm") {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }

    std::string save_;
    std::string aside_;
};

TEST_F(SaveCheckTest, AnUnreadableSaveIsMovedAsideReportedAndAFreshOneStarts) {
    makeSave(save_);
    const std::string sound = bytesOf(save_);
    // The first case keeps the header but loses pages, the second loses just SQLite's 100-byte
    // header, and the third never was a database.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"truncated", sound.substr(0, sound.size() / 3)},
        {"zeroed header", std::string(100, '\0') + sound.substr(100)},
        {"garbage", std::string(8192, '\x5a')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(save_, c.bytes);
        errors.clear();
        const std::string log = start();
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_NE(log.find("error: the save \"" + save_ + "\" cannot be read"), std::string::npos)
            << log;
        EXPECT_NE(log.find("moved to \"" + aside_ + "\""), std::string::npos) << log;
        EXPECT_EQ(bytesOf(aside_), c.bytes);

        // The fresh save works and a second start keeps it.
        EXPECT_FALSE(db()->exist("user"));
        ASSERT_TRUE(db()->query("CREATE TABLE `user` (`gold`); INSERT INTO `user` VALUES (7)"));
        EXPECT_EQ(start(), "");
        EXPECT_EQ(db()->getOne("SELECT `gold` FROM `user`").asString(), "7");
        EXPECT_EQ(others(), std::vector<std::string>{fs::path(aside_).filename().string()});
        EXPECT_TRUE(errors.empty());
        // The clock stands still, so the next case needs this name free again; otherwise its save
        // would be set aside under a name with a suffix.
        fs::remove(aside_);
    }
}

// SQLite finds a log by the database's name, so one left behind would lie beside the fresh save as
// if it belonged to it.
TEST_F(SaveCheckTest, TheLogOfAnUnreadableSaveNeverComesBackIntoTheFreshOne) {
    writeBytes(save_, std::string(8192, '\x5a'));
    writeBytes(save_ + "-wal", "its log");
    writeBytes(save_ + "-shm", "its index");

    start();

    EXPECT_TRUE(fs::exists(aside_));
    EXPECT_EQ(bytesOf(aside_ + "-wal"), "its log");
    // The index is SQLite's to rebuild; it only has to go along.
    EXPECT_TRUE(fs::exists(aside_ + "-shm"));
    EXPECT_FALSE(db()->exist("user"));
    EXPECT_TRUE(db()->query("CREATE TABLE `user` (`gold`)"));
    // The new connection may have made files of these names, so the contents are compared; a
    // missing file reads as empty and passes too.
    EXPECT_NE(bytesOf(save_ + "-wal"), "its log");
    EXPECT_NE(bytesOf(save_ + "-shm"), "its index");
    EXPECT_TRUE(errors.empty());
}

TEST_F(SaveCheckTest, ASecondDamagedSaveInTheSameSecondGetsANameOfItsOwn) {
    for (int start = 0; start < 2; ++start) {
        writeBytes(save_, std::string(4096, 'x'));
        // The loop variable hides the method, hence `this->`. With the clock fixed, the second
        // pass finds the first name taken and gets "-2".
        this->start();
    }
    EXPECT_TRUE(fs::exists(aside_));
    EXPECT_TRUE(fs::exists(aside_ + "-2"));
}

TEST_F(SaveCheckTest, AReadableSaveFailingTheQuickCheckIsCopiedAsideAndKeptInUse) {
    makeSave(save_);
    breakANotNullRule(save_);
    const std::string damaged = bytesOf(save_);

    const std::string log = start();
    EXPECT_EQ(log, "error: the save \"" + save_ + "\" fails SQLite's quick check (NULL value in " +
                       "user.note); a copy is kept as \"" + aside_ +
                       "\" and the game goes on with it\n");
    EXPECT_EQ(bytesOf(aside_), damaged);
    // 300 rows of 500 gold make 150000, so no row was lost.
    EXPECT_EQ(db()->getOne("SELECT SUM(`gold`) FROM `user`").asString(), "150000");
    EXPECT_TRUE(errors.empty());
}

TEST_F(SaveCheckTest, AnEmptyOrSoundSaveStartsWithoutAWord) {
    for (bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "empty" : "sound");
        if (empty) {
            // To SQLite a file of zero bytes is a valid database without tables.
            writeBytes(save_, "");
        } else {
            makeSave(save_);
        }
        EXPECT_EQ(start(), "");
        EXPECT_TRUE(db()->query("CREATE TABLE IF NOT EXISTS `user` (`gold`)"));
        EXPECT_TRUE(others().empty());
        EXPECT_TRUE(errors.empty());
        // makeSave creates `user` without IF NOT EXISTS, so the table made in the first pass must
        // be gone before the second.
        fs::remove(save_);
    }
}

}  // namespace
