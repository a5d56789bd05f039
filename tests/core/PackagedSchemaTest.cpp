/*
 * Checks the real schema and its seed files instead of made-up ones. Each table's CREATE text must
 * match what SQLite stores, a second upgrade must change nothing, and each seed file must fit the
 * columns and primary key of its table. The table names are read once in SetUp and drive the loops
 * in the tests, while the databases themselves are created in the fixture's temporary directory.
 */
#include <algorithm>
#include <set>

#include "DbFixture.h"
#include "core/String.h"
#include "core/csv/Parser.h"

using engine::Variant;
using engine::VariantMap;

namespace {

// Runs over whatever tables the packaged schema file holds, so every table added is covered.
class PackagedSchemaTest : public DbFixture {
  protected:
    void SetUp() override {
        DbFixture::SetUp();
        // Must come before the schema is first asked for its tables, since this is where its file
        // is found.
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(BRIMEL_RES_DIR);
        tables = Table::getInstance()->getTableNames();
        ASSERT_TRUE(errors.empty());
    }

    struct Column {
        std::string name;
        int keyPosition;  // 0: not part of the primary key
    };
    std::vector<Column> columnsOf(const std::string& table) {
        std::vector<Column> columns;
        // SQLite reports pk as a position counted from 1, so a key over two columns gives 1 and 2,
        // in key order.
        const Variant info = db()->getAll("PRAGMA table_info(`" + table + "`)");
        for (const Variant& row : info.asVariantVector()) {
            const VariantMap& column = row.asVariantMap();
            columns.push_back({column.at("name").asString(), column.at("pk").asInt()});
        }
        return columns;
    }

    std::vector<std::string> tables;
};

// Takes a copy because the trim works in place.
std::string trimmed(std::string text) {
    webdevlib::trim(text);
    return text;
}

TEST_F(PackagedSchemaTest, EveryCreateTextIsWrittenAsSqliteStoresIt) {
    for (const std::string& table : tables) {
        SCOPED_TRACE(table);
        const std::string create = Table::getInstance()->getTableByName(table);
        ASSERT_TRUE(db()->query(create));
        // The very read the upgrade compares with.
        const std::string stored =
            db()->getOne(
                    "SELECT TRIM(GROUP_CONCAT(sql, ';')) AS `sql` FROM `sqlite_master` "
                    "WHERE `tbl_name` = '" +
                    table + "' ORDER BY type='index', type='table' LIMIT 1")
                .asString();
        // The stored statements of a table and its indexes are joined by a bare ";", so even a
        // line break between two statements in the schema file would differ here. Indexes that
        // SQLite makes by itself have no SQL text, and GROUP_CONCAT skips them.
        EXPECT_EQ(trimmed(create), stored);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(PackagedSchemaTest, ASecondWholeUpgradeChangesNothing) {
    Table::getInstance()->upgradeAll(db());
    EXPECT_TRUE(errors.empty());
    for (const std::string& table : tables) {
        EXPECT_TRUE(db()->exist(table)) << table;
    }
    // The rows are copied as well as counted, so the comparison after the second run also shows
    // that the contents are the same.
    std::vector<Variant> contents;
    for (const std::string& table : tables) {
        contents.push_back(db()->getAll("SELECT * FROM `" + table + "`"));
    }
    // Taken after the first upgrade, so that its own creates and inserts are not counted.
    const auto before = writeMarks();
    Table::getInstance()->upgradeAll(db());
    // No DROP or CREATE (schema version) and no row written (change count).
    EXPECT_EQ(before, writeMarks());
    for (size_t i = 0; i < tables.size(); ++i) {
        EXPECT_EQ(contents[i], db()->getAll("SELECT * FROM `" + tables[i] + "`")) << tables[i];
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(PackagedSchemaTest, EverySeedFileFitsItsTable) {
    Table* schema = Table::getInstance();
    for (const std::string& table : tables) {
        if (!schema->hasCSV(table)) {
            continue;
        }
        SCOPED_TRACE(table);
        ASSERT_TRUE(db()->query(schema->getTableByName(table)));
        const std::vector<Column> columns = columnsOf(table);
        std::vector<std::string> key;
        // Gathers the key columns in key order and stops at the first position that no column
        // holds. A table without a key stops at position 1 and leaves the list empty.
        for (int position = 1;; ++position) {
            auto part = std::find_if(columns.begin(), columns.end(),
                                     [&](const Column& c) { return c.keyPosition == position; });
            if (part == columns.end()) {
                break;
            }
            key.push_back(part->name);
        }
        EXPECT_FALSE(key.empty()) << "a seeded table needs a primary key";

        try {
            csv::Parser seed(schema->getCSVByName(table), csv::ePURE, ',');
            const std::vector<std::string> header = seed.getHeader();
            for (const std::string& name : header) {
                EXPECT_TRUE(std::any_of(columns.begin(), columns.end(),
                                        [&](const Column& c) { return c.name == name; }))
                    << "unknown column " << name;
            }
            std::vector<size_t> keyAt;
            // Finds where each key column stands in the seed's header, since the file may order
            // its columns differently from the table. A missing one ends the whole test, because
            // its position could not be used to read rows.
            for (const std::string& part : key) {
                auto at = std::find(header.begin(), header.end(), part);
                ASSERT_NE(header.end(), at) << "the seed lacks key column " << part;
                keyAt.push_back(at - header.begin());
            }
            // Insert answers false for a key combination already seen. The whole combination has
            // to be unique, so rows may share one part of a key made of several columns.
            std::set<std::vector<std::string>> seen;
            for (unsigned r = 0; r < seed.rowCount(); ++r) {
                std::vector<std::string> value;
                for (size_t at : keyAt) {
                    value.push_back(seed[r][at]);
                }
                EXPECT_TRUE(seen.insert(value).second) << "key repeated in row " << r + 1;
            }
        } catch (const csv::Error& error) {
            // A file the parser refuses becomes a failure for this table only, and the loop goes
            // on to the next one.
            ADD_FAILURE() << error.what();
        }
    }
    EXPECT_TRUE(errors.empty());
}

}  // namespace
