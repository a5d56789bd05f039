/*
 * Runs upgrade() against a SQLite database and compares three things with expectations: the rows,
 * the schema text SQLite stores, and the error codes collected in errors. A typical test upgrades
 * a table, changes rows the way play would, upgrades again with a newer schema or seed, and reads
 * the table back as one string. The table name matters: under the fixture's rule stored values in
 * "content" yield to the seed, while those in "user_things" and "mission" stay. The last two tests
 * drive the same work through Table, which takes schemas and seeds from files.
 */
#include <sqlite3.h>

#include "DbFixture.h"

using engine::Variant;
using engine::VariantMap;
using engine::VariantVector;

namespace {

// The % stands for the table name and is filled in by named(), so one text serves many tables.
const std::string kCreate =
    "CREATE TABLE `%` (`id` INTEGER PRIMARY KEY, `name` TEXT, `level` INTEGER DEFAULT 0)";
// Built from kCreate, so it must stay below it: globals in one source file are initialised from
// top to bottom. The bare ";" matches the separator in stored(), which lets the two texts be
// compared directly.
const std::string kCreateWithIndex = kCreate + ";CREATE INDEX `%_name` ON `%` (`name`)";
// The third name has an apostrophe inside a quoted CSV field. It arrives as th'ree only if the CSV
// quotes are removed and the apostrophe is escaped for SQL.
const std::string kSeed = "id,name,level\n1,one,10\n2,two,20\n3,\"th'ree\",30\n";

// Puts the table name in place of each %, so `%_name` becomes `content_name` for "content".
std::string named(std::string text, const std::string& table) {
    // The search resumes at the start of the inserted name, so a table name must not contain %
    // itself, or the loop would find it again without end.
    for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at)) {
        text.replace(at, 1, table);
    }
    return text;
}

class TableUpgradeTest : public DbFixture {
  protected:
    // Flattens a table to "id:name:level" items, such as "1:one:10 2:two:20", ordered by id
    // through the inner SELECT. IFNULL is needed because joining with NULL gives NULL, and
    // GROUP_CONCAT skips NULL, so the row would vanish from the result. A table without rows reads
    // as "".
    std::string rows(const std::string& table) {
        return db()
            ->getOne(
                "SELECT GROUP_CONCAT(`id` || ':' || IFNULL(`name`, 'NULL') || ':' || `level`, "
                "' ') FROM (SELECT * FROM `" +
                table + "` ORDER BY `id`)")
            .asString();
    }
    // Returns the CREATE texts SQLite keeps for a table. Filtering on tbl_name instead of name
    // brings in its indexes too, so a lost or leftover index changes the result.
    std::string stored(const std::string& table) {
        return db()
            ->getOne("SELECT GROUP_CONCAT(sql, ';') FROM sqlite_master WHERE tbl_name = '" + table +
                     "'")
            .asString();
    }
};

TEST_F(TableUpgradeTest, ANewTableIsCreatedAndSeededOrCreatedEmpty) {
    db()->upgrade("content", named(kCreateWithIndex, "content"), kSeed);
    EXPECT_EQ("1:one:10 2:two:20 3:th'ree:30", rows("content"));
    EXPECT_EQ(named(kCreateWithIndex, "content"), stored("content"));

    // Without a seed argument the table is simply created empty.
    db()->upgrade("user_things", named(kCreate, "user_things"));
    EXPECT_TRUE(db()->exist("user_things"));
    EXPECT_EQ("", rows("user_things"));

    // A seed holding just its header line is valid and adds no rows, unlike an empty seed text,
    // which a later test expects to be refused.
    db()->upgrade("header_only", named(kCreate, "header_only"), "id,name,level\n");
    EXPECT_TRUE(db()->exist("header_only"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(TableUpgradeTest, AnUpToDateTableIsLeftUntouched) {
    for (const char* table : {"content", "user_things"}) {
        // The first round creates the tables, one with an index and one without, so both kinds of
        // stored schema are compared in the second round.
        db()->upgrade(table, named(kCreateWithIndex, table), kSeed);
        db()->upgrade(std::string(table) + "_plain", named(kCreate, std::string(table) + "_plain"));
        // Play wrote a value and added a row: the seed does not win them back.
        db()->query(named("UPDATE `%` SET `level` = 99 WHERE `id` = 1", table));
        db()->query(named("INSERT INTO `%` VALUES (9, 'extra', 1)", table));
    }
    // Taken after play's own writes, so any difference later comes from the second round of
    // upgrades.
    const auto before = writeMarks();
    for (const char* table : {"content", "user_things"}) {
        // Surrounding blanks in the packaged text do not count as a change.
        db()->upgrade(table, "  " + named(kCreateWithIndex, table) + "\n", kSeed);
        db()->upgrade(std::string(table) + "_plain", named(kCreate, std::string(table) + "_plain"));
        EXPECT_EQ("1:one:99 2:two:20 3:th'ree:30 9:extra:1", rows(table));
    }
    // The rows alone could not tell an untouched table from one rewritten with the same values.
    EXPECT_EQ(before, writeMarks());
    EXPECT_TRUE(errors.empty());
}

TEST_F(TableUpgradeTest, AShortTableIsRefilledWithoutLosingWhatPlayWrote) {
    struct Case {
        const char* table;
        const char* after;
    };
    const Case cases[] = {
        // Static content: the seed's values win, so a content update reaches every player.
        {"content", "1:one:10 2:two:20 3:th'ree:30 9:extra:1"},
        // Play state: only the missing seed rows are added.
        {"user_things", "1:mine:99 2:two:20 3:th'ree:30 9:extra:1"},
        {"mission", "1:mine:99 2:two:20 3:th'ree:30 9:extra:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // The older seed has just row 1, which leaves the table shorter than kSeed after the next
        // steps.
        db()->upgrade(c.table, named(kCreate, c.table), "id,name,level\n1,one,10\n");
        // Row 1 becomes 1:mine:99. The refill either sets it back to 1:one:10 or leaves it, and
        // that is the difference between the expected texts.
        db()->query(named("UPDATE `%` SET `name` = 'mine', `level` = 99", c.table));
        // Id 9 is in neither seed. It survives in all three cases, so a refill adds or replaces
        // rows but does not delete.
        db()->query(named("INSERT INTO `%` VALUES (9, 'extra', 1)", c.table));
        // Two stored rows, three in the newer seed.
        db()->upgrade(c.table, named(kCreate, c.table), kSeed);
        EXPECT_EQ(c.after, rows(c.table));
    }
    EXPECT_TRUE(errors.empty());
}

// Before the data model hands its rule, no table's stored values may be overwritten.
TEST_F(TableUpgradeTest, WithoutARuleEveryTableKeepsWhatPlayWrote) {
    // With no rule set, "content" is treated like play state: row 1 stays 1:mine:99, where the
    // test above expects 1:one:10.
    Table::setPlayTableRule(nullptr);
    db()->upgrade("content", named(kCreate, "content"), "id,name,level\n1,one,10\n");
    db()->query("UPDATE `content` SET `name` = 'mine', `level` = 99");
    db()->upgrade("content", named(kCreate, "content"), kSeed);
    EXPECT_EQ("1:mine:99 2:two:20 3:th'ree:30", rows("content"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(TableUpgradeTest, AChangedSchemaRebuildsTheTable) {
    // Lacks both the level column and the index, so the later upgrade has to bring in each of
    // them.
    const std::string oldCreate = "CREATE TABLE `%` (`id` INTEGER PRIMARY KEY, `name` TEXT)";
    struct Case {
        const char* table;
        const char* after;
    };
    const Case cases[] = {
        // Static content is dropped and written anew from the seed.
        {"content", "1:one:10 2:two:20 3:th'ree:30"},
        // Play state keeps its rows; the new column takes its default; missing seed rows come.
        {"user_things", "1:mine:0 2:two:20 3:th'ree:30 9:extra:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        db()->upgrade(c.table, named(oldCreate, c.table), "id,name\n1,one\n");
        db()->query(named("UPDATE `%` SET `name` = 'mine'", c.table));
        db()->query(named("INSERT INTO `%` VALUES (9, 'extra')", c.table));
        // For "user_things" rows 1 and 9 are carried over with level 0, the column default, and
        // rows 2 and 3 come from the seed. Row 1 does not take the seed's level 10, since its id
        // is already there. For "content" the changed name and row 9 are lost.
        db()->upgrade(c.table, named(kCreateWithIndex, c.table), kSeed);
        EXPECT_EQ(named(kCreateWithIndex, c.table), stored(c.table));
        EXPECT_EQ(c.after, rows(c.table));
    }
    EXPECT_TRUE(errors.empty());
}

// The new schema drops `gone`, adds `read` and moves `count` from fourth to third place. Values
// therefore have to be matched by column name: copied by position, the 'x' of `gone` would land in
// `count`.
TEST_F(TableUpgradeTest, ARebuildWithoutSeedCarriesEveryRowOver) {
    ASSERT_TRUE(db()->query(
        "CREATE TABLE `user_mail` (`id` INTEGER PRIMARY KEY, `title` TEXT, `gone` TEXT, "
        "`count` INTEGER)"));
    ASSERT_TRUE(db()->transaction([&] {
        for (int i = 1; i <= 150; ++i) {
            // Every third title is NULL and the others mix both kinds of quote. The doubled
            // apostrophe is SQL escaping, so row 1 stores it's "1".
            const std::string title = i % 3 == 0 ? "NULL" : "'it''s \"" + std::to_string(i) + "\"'";
            if (!db()->query("INSERT INTO `user_mail` VALUES (" + std::to_string(i) + ", " + title +
                             ", 'x', " + std::to_string(i * 2) + ")")) {
                return false;
            }
        }
        return true;
    }));
    const std::string newCreate =
        "CREATE TABLE `user_mail` (`id` INTEGER PRIMARY KEY, `title` TEXT, `count` INTEGER, "
        "`read` INTEGER DEFAULT 7)";
    db()->upgrade("user_mail", newCreate);

    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(newCreate, stored("user_mail"));
    // typeof() reports the type SQLite stores, so a real NULL can be told from an empty text or
    // the word NULL.
    const VariantVector all =
        db()->getAll("SELECT *, typeof(`title`) AS `kind` FROM `user_mail` ORDER BY `id`")
            .asVariantVector();
    ASSERT_EQ(150u, all.size());
    for (int i = 1; i <= 150; ++i) {
        const VariantMap& row = all[i - 1].asVariantMap();
        SCOPED_TRACE(i);
        EXPECT_EQ(i, row.at("id").asInt());
        EXPECT_EQ(i * 2, row.at("count").asInt());
        // No old row had this column, so 7 can only come from the new schema's default.
        EXPECT_EQ("7", row.at("read").asString());
        EXPECT_EQ(0u, row.count("gone"));
        if (i % 3 == 0) {
            EXPECT_EQ("null", row.at("kind").asString());
        } else {
            EXPECT_EQ("it's \"" + std::to_string(i) + "\"", row.at("title").asString());
        }
    }
    // No table of this name may be left behind once the rows have moved.
    EXPECT_FALSE(db()->exist("brimel_carry"));
}

// Each case starts from the same two rows and makes the upgrade fail for a different reason.
// Schema and rows must then read as before, so a drop or a partial refill has to be undone as a
// whole.
TEST_F(TableUpgradeTest, AFailureMidUpgradeLeavesTheTableAsItWas) {
    struct Case {
        const char* what;
        std::string table;
        std::string create;
        std::string seed;  // empty: a table without seed
    };
    const std::string oldCreate = "CREATE TABLE `%` (`id` INTEGER PRIMARY KEY, `name` TEXT)";
    // In order: the seed names a column `nope` that does not exist; a seed with just ids leaves
    // `name` NULL against NOT NULL; the stored names 'kept' and 'too' fail the check for 'z'; and
    // the CREATE text ends inside its parenthesis.
    const Case cases[] = {
        {"refill names a column the new schema lacks", "content", named(kCreate, "content"),
         "id,name,nope\n1,a,b\n"},
        {"refill breaks a constraint after the drop", "strict",
         "CREATE TABLE `strict` (`id` INTEGER PRIMARY KEY, `name` TEXT NOT NULL)", "id\n1\n"},
        {"carried rows break the new schema", "user_things",
         "CREATE TABLE `user_things` (`id` INTEGER PRIMARY KEY, `name` TEXT CHECK (`name` = 'z'))",
         ""},
        {"the new CREATE text is broken", "user_rest", "CREATE TABLE `user_rest` (`id` INTEGER,",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(db()->query(named(oldCreate, c.table) +
                                named(";INSERT INTO `%` VALUES (1, 'kept'), (2, 'too')", c.table)));
        // Drops the codes left by the case before, so the check below sees just this upgrade's
        // errors.
        errors.clear();
        // A table without seed must use the call with two arguments, because passing "" as the
        // seed is an error of its own and would hide the failure meant here.
        if (c.seed.empty()) {
            db()->upgrade(c.table, c.create);
        } else {
            db()->upgrade(c.table, c.create, c.seed);
        }
        EXPECT_FALSE(errors.empty());
        // The old CREATE text is back, so the table was not left in its new form.
        EXPECT_EQ(named(oldCreate, c.table), stored(c.table));
        EXPECT_EQ("1,2",
                  db()->getOne("SELECT GROUP_CONCAT(`id`) FROM `" + c.table + "`").asString());
        EXPECT_EQ("kept",
                  db()->getOne("SELECT `name` FROM `" + c.table + "` WHERE `id` = 1").asString());
    }
    EXPECT_FALSE(db()->exist("brimel_carry"));
}

TEST_F(TableUpgradeTest, BadPackagedFilesSkipTheTableWithOneLineAndAnError) {
    struct Case {
        const char* what;
        std::string create;
        std::string seed;
        const char* reason;
    };
    // The first row has four values under three column names. The other two cases leave out the
    // seed text or the CREATE text.
    const Case cases[] = {
        {"row with a value too many", named(kCreate, "bad"), "id,name,level\n1,a,2,3\n",
         "corrupted data"},
        {"empty seed text", named(kCreate, "bad"), "", "No Data"},
        {"no CREATE text", "", kSeed, "no CREATE text"},
    };
    // The cases can share the name "bad" because each one must end without that table existing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        testing::internal::CaptureStderr();
        db()->upgrade("bad", c.create, c.seed);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, log.find("bad")) << log;
        EXPECT_NE(std::string::npos, log.find(c.reason)) << log;
        // One newline in the captured text means one log line, holding both the table name and the
        // reason.
        EXPECT_EQ(1, std::count(log.begin(), log.end(), '\n')) << log;
        // Comparing the whole vector also checks that the error is reported once, not once per row
        // or step.
        EXPECT_EQ(std::vector<int>{SQLITE_ERROR}, errors);
        EXPECT_FALSE(db()->exist("bad"));
    }
    // A stored table is kept when its packaged schema is missing.
    ASSERT_TRUE(db()->query("CREATE TABLE `user_keep` (`a`); INSERT INTO `user_keep` VALUES (1)"));
    // Capturing keeps the expected message out of the test output; its text is not checked.
    testing::internal::CaptureStderr();
    db()->upgrade("user_keep", "");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ("1", db()->getOne("SELECT COUNT(*) FROM `user_keep`").asString());
}

TEST_F(TableUpgradeTest, ASeedHeaderCannotReachBeyondItsTable) {
    db()->upgrade("victim", named(kCreate, "victim"), kSeed);
    // The first column name contains a backtick that would end its own quoting, followed by a DROP
    // TABLE. Two ordinary names follow, so the header still counts three columns like the row, and
    // a wrong count cannot be what stops it.
    const std::string crafted = "id`) VALUES (1); DROP TABLE `victim`; --,name,level\n1,one,10\n";
    db()->upgrade("content", named(kCreate, "content"), crafted);
    EXPECT_EQ("1:one:10 2:two:20 3:th'ree:30", rows("victim"));
    EXPECT_EQ("", rows("content"));
    EXPECT_FALSE(errors.empty());
}

TEST_F(TableUpgradeTest, TheSchemaFileAndSeedFolderDriveAWholeUpgrade) {
    // The seed is read from sql/<table>.csv under this root, which is why the file below is
    // written to res/sql.
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(dir_ + "/res");
    writeSchema({{"content", named(kCreateWithIndex, "content")},
                 {"user_mail", named(kCreate, "user_mail")}});
    writeFile("res/sql/content.csv", kSeed);
    Table* table = Table::getInstance();
    EXPECT_EQ((std::vector<std::string>{"content", "user_mail"}), table->getTableNames());
    EXPECT_EQ(named(kCreateWithIndex, "content"), table->getTableByName("content"));
    EXPECT_EQ("", table->getTableByName("nothing"));
    EXPECT_EQ(kSeed, table->getCSVByName("content"));
    // "user_mail" has no CSV file and reads as "", yet upgradeAll creates it without an error. A
    // missing seed file thus means a table without seed, not an empty seed text.
    EXPECT_EQ("", table->getCSVByName("user_mail"));

    table->upgradeAll(db());
    EXPECT_EQ("1:one:10 2:two:20 3:th'ree:30", rows("content"));
    EXPECT_TRUE(db()->exist("user_mail"));
    const auto before = writeMarks();
    // A second run over unchanged files must write nothing.
    table->upgradeAll(db());
    EXPECT_EQ(before, writeMarks());
    EXPECT_TRUE(errors.empty());
}

TEST_F(TableUpgradeTest, AMissingSchemaFileGivesNoTables) {
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(dir_ + "/res");
    // Capturing starts before the first lookup, so the message naming sql.xml is caught whichever
    // of the calls logs it.
    testing::internal::CaptureStderr();
    EXPECT_EQ("", Table::getInstance()->getTableByName("content"));
    EXPECT_TRUE(Table::getInstance()->getTableNames().empty());
    Table::getInstance()->upgradeAll(db());
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("sql.xml"));
    // Once the file is there it is read.
    writeSchema({{"content", named(kCreate, "content")}});
    // The same instance failed to find the file a moment ago, so a failed load must not be
    // remembered as an empty schema.
    EXPECT_EQ(named(kCreate, "content"), Table::getInstance()->getTableByName("content"));
}

}  // namespace
