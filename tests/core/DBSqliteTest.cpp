/*
 * Exercises the database layer against real SQLite files: the connection pool, reads,
 * multi-statement writes, nested transactions, work put off until commit, cached table contents
 * and prepared statements. Tests reach the pooled connection through db(), and the fixture's
 * listener gathers each reported error code in a shared list. That list grows until a test clears
 * it, so expectations on it depend on what ran before.
 */
#include <sqlite3.h>

#include <memory>

#include "DbFixture.h"

using engine::Variant;
using engine::VariantMap;

namespace {

class DBSqliteTest : public DbFixture {
  protected:
    void SetUp() override {
        DbFixture::SetUp();
        // Row 1 has a quote inside its name and row 2 has a NULL name and a whole number in a REAL
        // column, which gives the read tests their edge cases. The index and the view are there
        // for the exist test.
        ASSERT_TRUE(
            db()->query("CREATE TABLE `t` (`id` INTEGER PRIMARY KEY, `name` TEXT, `score` REAL);"
                        "INSERT INTO `t` VALUES (1, 'a''b', 2.5);"
                        "INSERT INTO `t` VALUES (2, NULL, 7);"
                        "CREATE INDEX `t_name` ON `t` (`name`);"
                        "CREATE VIEW `v` AS SELECT * FROM `t`"));
    }
};

TEST_F(DBSqliteTest, PoolHandsOutOneSharedConnectionAndFreshOnesOutsideIt) {
    DBConnector* pool = DBConnector::getInstance();
    // An empty name stands for the default database, so it must give the same connection as the
    // file name spelled out two lines below.
    DBSqlite* shared = pool->open("", false, false);
    EXPECT_EQ(shared, pool->open("", false, false));
    EXPECT_EQ(shared, pool->open("brimel.db", false, false));

    // With true as the second argument each call gives a separate connection that the pool does
    // not keep; the caller owns it and deletes it below.
    DBSqlite* fresh1 = pool->open("", true, false);
    DBSqlite* fresh2 = pool->open("", true, false);
    EXPECT_NE(fresh1, shared);
    EXPECT_NE(fresh1, fresh2);
    // A fresh connection sees the same file.
    EXPECT_EQ("2", fresh1->getOne("SELECT COUNT(*) FROM `t`").asString());
    // Opening fresh connections must not have displaced the shared one.
    EXPECT_EQ(shared, pool->open(DBSqlite::DB_NAME, false, false));
    delete fresh1;
    delete fresh2;

    DBSqlite* other = pool->open("other.db", false, false);
    EXPECT_NE(other, shared);
    EXPECT_EQ(other, pool->open("other.db", false, false));
    EXPECT_TRUE(std::filesystem::exists(dir_ + "/other.db"));
}

TEST_F(DBSqliteTest, PoolRecordReplacesAnEqualNameAndKeepsTheReplacedConnectionOpen) {
    dbPoolTag pool;
    EXPECT_EQ(nullptr, pool.find("a.db"));
    auto first = std::make_unique<DBSqlite>("a.db");
    // The raw pointer is taken before ownership moves into the pool, so the test can still use
    // this connection after its name has been given to another.
    DBSqlite* replaced = first.get();
    pool.add("a.db", std::move(first));
    pool.add("b.db", std::make_unique<DBSqlite>("b.db"));
    auto second = std::make_unique<DBSqlite>("a.db");
    DBSqlite* current = second.get();
    pool.add("a.db", std::move(second));

    EXPECT_EQ(current, pool.find("a.db"));
    ASSERT_NE(nullptr, pool.find("b.db"));
    EXPECT_NE(current, pool.find("b.db"));
    // Whoever still holds the replaced connection can go on using it.
    EXPECT_TRUE(replaced->query("CREATE TABLE `x` (`id` INTEGER)"));
    // Both connections have the same file open, so a table made through the replaced one is
    // visible through the current one.
    EXPECT_TRUE(current->exist("x"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(DBSqliteTest, ReadsGiveTextValuesOrTheShapeOfNothing) {
    struct Case {
        const char* sql;
        Variant one;
        Variant row;
        size_t allRows;
        std::vector<int> errors;
    };
    const VariantMap firstRow{{"id", "1"}, {"name", "a'b"}, {"score", "2.5"}};
    // NULL reads as empty text, not as a null value, and the 7 stored in a REAL column comes back
    // as "7.0".
    const VariantMap nullRow{{"id", "2"}, {"name", ""}, {"score", "7.0"}};
    // Three outcomes are told apart. Rows give text values; a query that matches nothing gives
    // empty text, an empty map and an empty list; a query that fails gives null from getOne and
    // getRow but still an empty list from getAll. The failing case lists three codes because each
    // of the three reads reports once.
    const Case cases[] = {
        {"SELECT * FROM `t` ORDER BY `id`", Variant("1"), Variant(firstRow), 2, {}},
        {"SELECT * FROM `t` WHERE `id` = 2", Variant("2"), Variant(nullRow), 1, {}},
        {"SELECT `name` AS `n` FROM `t` WHERE `id` = 2",
         Variant(""),
         Variant(VariantMap{{"n", ""}}),
         1,
         {}},
        {"SELECT * FROM `t` WHERE `id` = 3", Variant(""), Variant(VariantMap{}), 0, {}},
        {"SELECT COUNT(*) AS `num` FROM `t`",
         Variant("2"),
         Variant(VariantMap{{"num", "2"}}),
         1,
         {}},
        {"SELECT * FROM `missing`",
         Variant::Null,
         Variant::Null,
         0,
         {SQLITE_ERROR, SQLITE_ERROR, SQLITE_ERROR}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        errors.clear();
        const Variant one = db()->getOne(c.sql);
        // Nullness is compared on its own, so a null can't pass for empty text or an empty map
        // whatever equality says about them.
        EXPECT_EQ(c.one.isNull(), one.isNull());
        EXPECT_EQ(c.one, one);
        const Variant row = db()->getRow(c.sql);
        EXPECT_EQ(c.row.isNull(), row.isNull());
        EXPECT_EQ(c.row, row);
        const Variant all = db()->getAll(c.sql);
        EXPECT_EQ(Variant::Type::VECTOR, all.getType());
        ASSERT_EQ(c.allRows, all.asVariantVector().size());
        if (c.allRows > 0) {
            EXPECT_EQ(row, all.asVariantVector()[0]);
        }
        EXPECT_EQ(c.errors, errors);
    }
}

TEST_F(DBSqliteTest, QueryRunsSeveralStatementsAndReportsAFailure) {
    EXPECT_TRUE(
        db()->query("INSERT INTO `t` (`id`) VALUES (5); INSERT INTO `t` (`id`) VALUES (6)"));
    // The id belongs to the last insert of the batch, 6 and not 5.
    EXPECT_EQ(6, db()->insertID());
    EXPECT_TRUE(errors.empty());

    // Each failure is one log line with SQLite's code and text.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(db()->query("INSERT INTO `t` (`id`) VALUES (5)"));
    EXPECT_EQ(std::vector<int>{SQLITE_CONSTRAINT}, errors);
    EXPECT_FALSE(db()->query("SELEKT 1"));
    EXPECT_EQ((std::vector<int>{SQLITE_CONSTRAINT, SQLITE_ERROR}), errors);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "DBSqlite: error 19: UNIQUE constraint failed: t.id\n"
              "DBSqlite: error 1: near \"SELEKT\": syntax error\n");
}

TEST_F(DBSqliteTest, ExistAnswersForTablesOnly) {
    // The index and the view are in the schema but are not tables. The last name would match if it
    // were pasted into the SQL as it stands, so the answer false shows that the quotes in it are
    // taken as part of the name.
    const std::pair<const char*, bool> cases[] = {
        {"t", true}, {"t_name", false}, {"v", false}, {"nothing", false}, {"t' OR '1'='1", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.second, db()->exist(c.first)) << c.first;
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(DBSqliteTest, TransactionsKeepOrUndoTheirWorkAsAWhole) {
    // The delete succeeds, then the insert fails because key 2 exists. Its false becomes the
    // answer of the unit, so the delete is undone as well and the count is 2 again.
    EXPECT_FALSE(db()->transaction([&] {
        EXPECT_TRUE(db()->query("DELETE FROM `t` WHERE `id` = 1"));
        return db()->query("INSERT INTO `t` (`id`) VALUES (2)");  // key taken
    }));
    EXPECT_EQ("2", db()->getOne("SELECT COUNT(*) FROM `t`").asString());

    EXPECT_TRUE(db()->transaction([&] {
        EXPECT_TRUE(db()->query("DELETE FROM `t` WHERE `id` = 1"));
        // An inner unit undone leaves the outer one's work in place.
        EXPECT_FALSE(db()->transaction([&] { return db()->query("DELETE FROM `t`") && false; }));
        return true;
    }));
    // Row 1 went with the outer delete, while row 2 survived because the inner delete of the whole
    // table was undone.
    EXPECT_EQ("2", db()->getOne("SELECT GROUP_CONCAT(`id`) FROM `t`").asString());
}

TEST_F(DBSqliteTest, AFailedWriteUndoesItsUnitWhateverTheWorkAnswers) {
    EXPECT_FALSE(db()->transaction([&] {
        EXPECT_TRUE(db()->query("DELETE FROM `t` WHERE `id` = 1"));
        db()->query("INSERT INTO `t` (`id`) VALUES (2)");  // key taken, answer ignored
        // The answer true does not save the unit: one failed write inside it is enough to undo
        // everything.
        return true;
    }));
    EXPECT_EQ("2", db()->getOne("SELECT COUNT(*) FROM `t`").asString());

    // A failure inside an inner unit is that unit's; the outer one is kept.
    EXPECT_TRUE(db()->transaction([&] {
        EXPECT_TRUE(db()->query("DELETE FROM `t` WHERE `id` = 1"));
        // The inner answer is dropped on purpose. The failed insert counts against the inner unit
        // alone and must not carry over to the outer one, whose delete stays.
        db()->transaction([&] { return db()->query("INSERT INTO `t` (`id`) VALUES (2)"); });
        return true;
    }));
    EXPECT_EQ("2", db()->getOne("SELECT GROUP_CONCAT(`id`) FROM `t`").asString());
}

TEST_F(DBSqliteTest, WorkAfterTheCommitRunsOnceTheOutermostUnitIsKeptAndNeverWhenUndone) {
    std::vector<std::string> ran;
    // The returned closure copies the text pointer and refers to the list, so it can run long
    // after note has returned, as long as the list still exists.
    auto note = [&](const char* what) { return [&ran, what] { ran.push_back(what); }; };

    // With no unit open there is nothing to wait for, so the work runs at once.
    db()->afterCommit(note("outside a unit"));
    EXPECT_EQ(ran, std::vector<std::string>{"outside a unit"});

    ran.clear();
    EXPECT_TRUE(db()->transaction([&] {
        db()->afterCommit(note("outer"));
        // Work queued in a unit that is undone is dropped with it, even though the outer unit
        // commits later.
        db()->transaction([&] {
            db()->afterCommit(note("inner undone"));
            return false;
        });
        // Work queued in a kept inner unit is passed on to the outer one and runs after "outer",
        // in the order in which it was queued.
        db()->transaction([&] {
            db()->afterCommit(note("inner kept"));
            return true;
        });
        // Nothing runs while the outer unit may still be undone.
        EXPECT_TRUE(ran.empty());
        return true;
    }));
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner kept"}));

    ran.clear();
    EXPECT_FALSE(db()->transaction([&] {
        db()->afterCommit(note("undone"));
        return false;
    }));
    // Work that opens a unit of its own runs it as usual.
    db()->transaction([&] {
        // The queued work runs once the unit is over, so a transaction opened here is an outermost
        // one again and its delete is really committed.
        db()->afterCommit([&] {
            EXPECT_TRUE(db()->transaction([&] { return db()->query("DELETE FROM `t`"); }));
            ran.push_back("nested");
        });
        return true;
    });
    EXPECT_EQ(ran, std::vector<std::string>{"nested"});
    EXPECT_EQ("0", db()->getOne("SELECT COUNT(*) FROM `t`").asString());
}

TEST_F(DBSqliteTest, ContentIsReadOnceAndDroppedWhenThisConnectionWritesIt) {
    // A second connection to the same file makes changes that the first connection has no way to
    // notice.
    std::unique_ptr<DBSqlite> other(DBConnector::getInstance()->open("", true, false));
    auto first = db()->content("t");
    ASSERT_EQ(2u, first->rows().size());
    ASSERT_NE(nullptr, first->first("id", "2"));
    EXPECT_EQ("", first->first("id", "2")->at("name").asString());
    EXPECT_EQ(nullptr, first->first("id", "3"));

    // Served from memory: a change made behind this connection's back is not seen.
    ASSERT_TRUE(other->query("DELETE FROM `t` WHERE `id` = 2"));
    // The same pointer comes back, which proves that the table was not read again.
    EXPECT_EQ(first, db()->content("t"));

    // A write on this connection drops it, and a write undone drops what was read inside.
    ASSERT_TRUE(db()->query("UPDATE `t` SET `name` = 'x' WHERE `id` = 1"));
    // One row, not two: the new read also picks up the row deleted earlier through the other
    // connection.
    EXPECT_EQ(1u, db()->content("t")->rows().size());
    // Inside the unit the content holds rows 1 and 9. If that copy outlived the rollback, the next
    // read would still show the row that was undone.
    EXPECT_FALSE(db()->transaction([&] {
        db()->query("INSERT INTO `t` (`id`, `name`) VALUES (9, 'gone')");
        EXPECT_EQ(2u, db()->content("t")->rows().size());
        return false;
    }));
    EXPECT_EQ(1u, db()->content("t")->rows().size());
    // The old copy stays whole for whoever still holds it.
    EXPECT_EQ(2u, first->rows().size());

    // A table play writes is read afresh each time.
    ASSERT_TRUE(db()->query("CREATE TABLE `user_x` (`a`); INSERT INTO `user_x` VALUES (1)"));
    EXPECT_EQ(1u, db()->content("user_x")->rows().size());
    ASSERT_TRUE(other->query("INSERT INTO `user_x` VALUES (2)"));
    // The insert came through the other connection, yet it is seen; for `t` above such a change
    // stayed hidden.
    EXPECT_EQ(2u, db()->content("user_x")->rows().size());

    // A table that cannot be read gives no rows and is tried again.
    EXPECT_TRUE(db()->content("missing")->rows().empty());
    ASSERT_TRUE(db()->query("CREATE TABLE `missing` (`a`); INSERT INTO `missing` VALUES (1)"));
    EXPECT_EQ(1u, db()->content("missing")->rows().size());
}

TEST_F(DBSqliteTest, AStatementKeptPreparedFollowsSchemaChanges) {
    // The same text is used for each read, so a statement kept from the first read meets a table
    // that was replaced and later dropped.
    const std::string count = "SELECT COUNT(*) FROM `t`";
    EXPECT_EQ("2", db()->getOne(count).asString());
    ASSERT_TRUE(db()->query("DROP TABLE `t`; CREATE TABLE `t` (`id` INTEGER)"));
    EXPECT_EQ("0", db()->getOne(count).asString());
    ASSERT_TRUE(db()->query("DROP TABLE `t`"));
    // Once the table is gone the read must give null and report one error, not answer from the old
    // statement.
    EXPECT_TRUE(db()->getOne(count).isNull());
    EXPECT_EQ(std::vector<int>{SQLITE_ERROR}, errors);
}

TEST_F(DBSqliteTest, AnUnwritableDirectoryFailsTheOpenAndEveryLaterStatement) {
    // SetUp has already opened the default database in a good directory; without dropping the
    // pool, open would hand that connection back and never try the new path.
    DBConnector::destroyInstance();
    errors.clear();
    // Not even root can make a directory below a plain file.
    writeFile("plain", "x");
    engine::FileUtils::getInstance()->setWritablePath(dir_ + "/plain/sub");
    testing::internal::CaptureStderr();
    // A failed open still gives an object, so callers need no null check and learn of the trouble
    // from the error event and from each statement's answer.
    DBSqlite* broken = DBConnector::getInstance()->open();
    ASSERT_NE(nullptr, broken);
    EXPECT_EQ(std::vector<int>{SQLITE_CANTOPEN}, errors);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "DBSqlite: error 14: cannot open \"" + dir_ +
                  "/plain/sub/brimel.db\": unable to open database file\n");
    // The broken connection is pooled like a good one, so asking again neither retries the open
    // nor reports another error.
    EXPECT_EQ(broken, DBConnector::getInstance()->open());

    EXPECT_FALSE(broken->query("CREATE TABLE `x` (`a`)"));
    EXPECT_TRUE(broken->getOne("SELECT 1").isNull());
    EXPECT_TRUE(broken->getRow("SELECT 1").isNull());
    EXPECT_TRUE(broken->getAll("SELECT 1").asVariantVector().empty());
    EXPECT_FALSE(broken->exist("x"));
    // One error from the open and one from each of the five calls above.
    EXPECT_EQ(6u, errors.size());
}

}  // namespace
