/*
 * Checks that the seeded dialogue tables cover every stage and that a new player's guide state can
 * be read. The dialogue tests count rows with SQL, building the query for each table name in a
 * list. The last test goes through data::User instead and watches the event records for database
 * errors, then checks the player's rows directly.
 */
#include <string>

#include "core/DBSqlite.h"
#include "core/EventNames.h"
#include "data/User.h"
#include "support/DataFixture.h"

namespace {

class SeedDialogueGuideTest : public data_test::DataFixture {};

// The battle dialogue reads line 0 without a check, so every stage needs lines.
TEST_F(SeedDialogueGuideTest, EveryStageHasItsConversationAndBossLines) {
    for (const char* table : {"dialogue_normal", "dialogue_hard"}) {
        SCOPED_TRACE(table);
        // Counts the bad rows, so that one query covers the whole table: a line must have speaker
        // 1 or 2 and some text.
        EXPECT_EQ(db()->getOne(std::string("SELECT COUNT(*) FROM `") + table +
                               "` WHERE `who` NOT IN (1, 2) OR `dialogue` = ''")
                      .asInt(),
                  0);
        for (int chapter = 1; chapter <= 5; ++chapter) {
            for (int stage = 1; stage <= 10; ++stage) {
                // Chapter 3, stage 10 gives level 310, the same numbering the boss query below
                // takes apart with / and %.
                const std::string level = std::to_string(chapter * 100 + stage);
                EXPECT_GE(db()->getOne(std::string("SELECT COUNT(*) FROM `") + table +
                                       "` WHERE `level` = " + level)
                              .asInt(),
                          1)
                    << level;
            }
        }
    }
    for (const char* table : {"dialogue_boss_normal", "dialogue_boss_hard"}) {
        SCOPED_TRACE(table);
        // 5 chapters of 10 stages make 50 rows; a row with an empty g1 is not counted and leaves
        // the total short.
        EXPECT_EQ(db()->getOne(std::string("SELECT COUNT(*) FROM `") + table +
                               "` WHERE `level` / 100 BETWEEN 1 AND 5"
                               " AND `level` % 100 BETWEEN 1 AND 10 AND `g1` <> ''")
                      .asInt(),
                  50);
    }
}

TEST_F(SeedDialogueGuideTest, GuideTextsTheOverlaysShowExist) {
    EXPECT_EQ(db()->getOne("SELECT COUNT(*) FROM `dialogue_newhand`"
                           " WHERE `id` IN (0, 1, 2, 3) AND `dialogue` <> ''")
                  .asInt(),
              4);
}

TEST_F(SeedDialogueGuideTest, NewPlayerStartsTheGuideWithEveryMarkReadable) {
    data::User* user = data::User::getInstance();
    // Must come before the marks are read, so that an error event from any of those reads lands in
    // the records checked below.
    events.listen(DATABASE_ERROR);
    EXPECT_EQ(user->getNewHandProgress(), 0);
    for (int mark = 0; mark < data::User::NEWHAND_MARK_COUNT; ++mark) {
        user->getNewHandbyMark(mark);
    }
    EXPECT_TRUE(events.records().empty());
    // Progress is 0 for a new player, yet this mark must already be set.
    EXPECT_NE(user->getNewHandbyMark(data::User::ismainend), 0);
    for (const char* table : {"user_zhanli", "chuzhengbuychariot", "user_first_inqianghua"}) {
        EXPECT_EQ(
            db()->getOne(std::string("SELECT COUNT(*) FROM `") + table + "` WHERE `uid` = 10001")
                .asInt(),
            1)
            << table;
    }
}

}  // namespace
