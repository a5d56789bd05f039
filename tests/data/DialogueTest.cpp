/*
 * Checks the lookup of story texts: the lines of a stage, the boss and ending texts of the current
 * battle, and the guide texts. The fixture writes known texts over a few rows, and the tests read
 * them back through the dialogue singleton. Some lookups take the stage as an argument, while
 * others take it from the level singleton, so a battle must be started before they are called.
 */
#include <string>
#include <vector>

#include "core/DBSqlite.h"
#include "core/EventNames.h"
#include "data/Dialogue.h"
#include "data/Level.h"
#include "support/DataFixture.h"

namespace {

using data::Dialogue;
using data_test::EventRecorder;

class DialogueTest : public data_test::DataFixture {
  protected:
    // A stage of our own, so the texts under test do not follow the packaged content.
    void SetUp() override {
        DataFixture::SetUp();
        // The rows go in as 9003, 9001, 9002, so insertion order cannot pass for id order. A
        // failed assertion here also skips the test body, which would otherwise run on the
        // packaged texts.
        ASSERT_TRUE(db()->query(
            "DELETE FROM `dialogue_normal` WHERE `level` = 101;"
            "INSERT INTO `dialogue_normal` (`id`, `level`, `who`, `dialogue`) VALUES"
            " (9003, 101, 2, 'third'), (9001, 101, 1, 'first'), (9002, 101, 3, 'second');"
            "UPDATE `dialogue_boss_hard` SET `g3` = 'hard three', `win` = 'hard win',"
            " `lose` = 'hard lose' WHERE `level` = 102;"
            "UPDATE `dialogue_boss_normal` SET `g1` = 'normal one' WHERE `level` = 102"));
    }

    // Joins speaker and text, so that one comparison covers both: who 1 with 'first' gives "1
    // first". The row is copied because operator[] needs a map that can be modified.
    std::vector<std::string> texts(const engine::VariantVector& lines) {
        std::vector<std::string> found;
        for (const engine::Variant& line : lines) {
            engine::VariantMap row = line.asVariantMap();
            found.push_back(row["who"].asString() + " " + row["dialogue"].asString());
        }
        return found;
    }
};

TEST_F(DialogueTest, LinesComeInTheirOrderWithTheirSpeakers) {
    // The second argument picks the difficulty, 0 for normal and 1 for hard. The lines come back
    // by id, not by speaker, so speaker 3 stands before speaker 2.
    EXPECT_EQ(texts(Dialogue::getInstance()->getDialogueByLevel(101, 0)),
              (std::vector<std::string>{"1 first", "3 second", "2 third"}));
    EXPECT_TRUE(Dialogue::getInstance()->getDialogueByLevel(999, 0).empty());
    // Only the normal lines of stage 101 were replaced, so its hard lines are still the packaged
    // ones.
    EXPECT_FALSE(Dialogue::getInstance()->getDialogueByLevel(101, 1).empty());
}

TEST_F(DialogueTest, TextsFollowTheStageBeingFought) {
    Dialogue* dialogue = Dialogue::getInstance();
    data::Level::getInstance()->startBattle(101, 0);
    EXPECT_EQ(texts(dialogue->getDialogueThisLevel()).front(), "1 first");

    // Hard stage 102 must now be read from the hard table, with boss number 3 taken from column
    // `g3`.
    data::Level::getInstance()->startBattle(102, 1);
    EXPECT_EQ(dialogue->getDialogueThisLevel(), dialogue->getDialogueByLevel(102, 1));
    EXPECT_EQ(dialogue->getBossDialogueByNum(3), "hard three");
    EXPECT_EQ(dialogue->getEndDialogue(true), "hard win");
    EXPECT_EQ(dialogue->getEndDialogue(false), "hard lose");

    // The same stage on normal shows that the difficulty is looked up again for each battle.
    data::Level::getInstance()->startBattle(102, 0);
    EXPECT_EQ(dialogue->getBossDialogueByNum(1), "normal one");
}

TEST_F(DialogueTest, BossNumbersWithoutAColumnReadEmptyWithoutAStatement) {
    data::Level::getInstance()->startBattle(102, 1);
    // A statement naming a column that does not exist would fail and be recorded here, so an empty
    // record shows that the number was rejected before any SQL ran.
    events.listen(DATABASE_ERROR);
    for (int n : {0, 5, -1}) {
        EXPECT_EQ(Dialogue::getInstance()->getBossDialogueByNum(n), "") << n;
    }
    EXPECT_TRUE(events.records().empty());
}

TEST_F(DialogueTest, GuideTextsById) {
    // In SQL a doubled quote inside a literal stands for one quote.
    ASSERT_TRUE(
        db()->query("UPDATE `dialogue_newhand` SET `dialogue` = 'it''s you' WHERE `id` = 2"));
    EXPECT_EQ(Dialogue::getInstance()->getNewHandDialogueByID(2), "it's you");
    EXPECT_EQ(Dialogue::getInstance()->getNewHandDialogueByID(999), "");
}

TEST_F(DialogueTest, InitRefillsTheBattleTables) {
    // Emptying the tables without dropping them shows that init() restores the rows even where the
    // tables already exist.
    ASSERT_TRUE(db()->query("DELETE FROM `dialogue_hard`; DELETE FROM `dialogue_boss_normal`"));
    Dialogue::getInstance()->init();
    EXPECT_EQ(db()->getOne("SELECT COUNT(*) FROM `dialogue_boss_normal`").asInt(), 50);
    EXPECT_FALSE(Dialogue::getInstance()->getDialogueByLevel(510, 1).empty());
}

}  // namespace
