/*
 * Runs battles through Level and checks what each step leaves behind: the player's progress row,
 * events, analytics calls, mission panels and stamina. A battle goes through startBattle and
 * endBattle, after which replayBattle or nextBattle may begin another if the stamina suffices.
 * Difficulty 0 is normal and 1 is hard, each with its own progress and result columns. The clock
 * is fixed, so battle times come from explicit advances. The last tests cover stage data, stored
 * enemy stats and table set-up.
 */
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/DBSqlite.h"
#include "core/EventNames.h"
#include "data/Battle.h"
#include "data/Level.h"
#include "data/Mission.h"
#include "data/User.h"
#include "support/DataFixture.h"

namespace {

using data::Level;
using data_test::EventRecorder;
using Call = umeng::MobClickCpp::Call;

class LevelTest : public data_test::DataFixture {
  protected:
    void SetUp() override {
        DataFixture::SetUp();
        events.listen(GOTO_BATTLE, BUY_TILI, GAME_WIN, GAME_LOSE);
        custom::Clock::setFixed(1000000);
    }

    int barrier(const char* column) {
        return db()
            ->getOne(std::string("SELECT `") + column + "` FROM `user_barrier` WHERE `uid` = 10001")
            .asInt();
    }

    void setBarrier(const char* column, int value) {
        // There is no WHERE clause, so the value goes into each row of the table; the helper suits
        // a table that holds a single player.
        db()->query(std::string("UPDATE `user_barrier` SET `") + column +
                    "` = " + std::to_string(value));
    }

    int panelProgress(int pid) {
        return data::Mission::getInstance()->getPanelByPiD(pid)["progress"].asInt();
    }

    // The calls of one analytics method, with their arguments.
    std::vector<std::vector<std::string>> callsOf(const std::string& name) {
        std::vector<std::vector<std::string>> found;
        for (const Call& call : analytics()) {
            if (call.name == name) {
                found.push_back(call.args);
            }
        }
        return found;
    }
};

TEST_F(LevelTest, TheNextStageFollowsTheChapters) {
    struct Case {
        int from;
        int next;  // 0: there is none
    };
    // The hundreds give the chapter. 110 rolls over to 201 because the chapter ends at its tenth
    // stage, 409 still has 410 ahead, and nothing follows 510.
    for (const Case& c : {Case{105, 106}, Case{110, 201}, Case{409, 410}, Case{510, 0}}) {
        SCOPED_TRACE(c.from);
        Level* level = Level::getInstance();
        level->startBattle(c.from, 0);
        level->endBattle(1);
        EXPECT_EQ(c.next != 0, level->canGoNextLevel());
        events.clear();
        umeng::MobClickCpp::clearCalls();
        level->nextBattle();
        // After the last stage nextBattle does nothing: the stage stays, and neither an event nor
        // an analytics call appears.
        if (c.next == 0) {
            EXPECT_EQ(510, level->getLevelNum());
            EXPECT_TRUE(events.records().empty());
            EXPECT_TRUE(analytics().empty());
            continue;
        }
        EXPECT_EQ(c.next, level->getLevelNum());
        EXPECT_EQ(std::vector<std::string>{GOTO_BATTLE}, events.names());
        EXPECT_EQ(c.next, data::Battle::getInstance()->getCurrentData()["id"].asInt());
        EXPECT_EQ(c.next, barrier("last_barrier_num"));
        EXPECT_EQ(c.next, barrier("barrier_key"));
        EXPECT_EQ(0, barrier("last_win"));
        EXPECT_EQ(std::vector<std::vector<std::string>>{{"0-" + std::to_string(c.next)}},
                  callsOf("startLevel"));
    }
}

TEST_F(LevelTest, EndOfBattleRecordsResultProgressAndStamina) {
    struct Case {
        const char* name;
        int win;
        int difficulty;
        int stage;
        int progressBefore;
        int progressAfter;
        const char* event;
        int fold;  // stamina after, from 120
        const char* reported;
    };
    // Progress never moves down: winning 106 lifts 105 to 106, while winning 103 leaves 105. A
    // defeat leaves both progress and stamina alone; a win costs 6 of the 120 in normal and 8 in
    // hard.
    const Case cases[] = {
        {"normal win above the progress", 1, 0, 106, 105, 106, GAME_WIN, 114, "0-106"},
        {"normal win below the progress", 1, 0, 103, 105, 105, GAME_WIN, 114, "0-103"},
        {"hard win above the progress", 1, 1, 203, 0, 203, GAME_WIN, 112, "1-203"},
        {"hard win below the progress", 1, 1, 203, 305, 305, GAME_WIN, 112, "1-203"},
        {"normal defeat", 0, 0, 106, 105, 105, GAME_LOSE, 120, "0-106"},
        {"hard defeat", 0, 1, 203, 0, 0, GAME_LOSE, 120, "1-203"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the fixture for each row, so stamina is back at 120 and no result of the
        // previous case remains. The framework's own SetUp and TearDown still pair up around these
        // calls.
        TearDown();
        SetUp();
        const char* progress = c.difficulty != 0 ? "elite_barrier_num" : "barrier_num";
        const char* lastWin = c.difficulty != 0 ? "last_elite_win" : "last_win";
        const char* otherWin = c.difficulty != 0 ? "last_win" : "last_elite_win";
        setBarrier(progress, c.progressBefore);
        setBarrier("levelnum", 3);
        // Acts as a marker: a start or a defeat that wrote its 0 to the wrong difficulty would
        // change this 1.
        setBarrier(otherWin, 1);
        Level* level = Level::getInstance();
        level->startBattle(c.stage, c.difficulty);
        EXPECT_EQ(0, barrier(lastWin));
        custom::Clock::advance(95);
        events.clear();
        level->endBattle(c.win);

        EXPECT_EQ(c.progressAfter, barrier(progress));
        EXPECT_EQ(c.win, barrier(lastWin));
        EXPECT_EQ(1, barrier(otherWin));
        EXPECT_EQ(std::vector<std::string>{c.event}, events.names());
        EXPECT_EQ(c.fold, data::User::getInstance()->getFold());
        // The 3 set above becomes 4 on a win, and a defeat leaves it.
        EXPECT_EQ(c.win ? 4 : 3, barrier("levelnum"));
        const std::vector<std::vector<std::string>> reported{{c.reported}};
        EXPECT_EQ(reported, callsOf(c.win ? "finishLevel" : "failLevel"));
        EXPECT_TRUE(callsOf(c.win ? "failLevel" : "finishLevel").empty());
        if (c.win) {
            // The average divides 95 by the new count of 4, giving 23.75 cut to 23; with the old
            // count of 3 it would be 31.
            const std::vector<std::vector<std::string>> times{{"fight_time", "", "95"},
                                                              {"avg_fight_time", "", "23"}};
            std::vector<std::vector<std::string>> counted = callsOf("eventWithAttributesString");
            ASSERT_EQ(3u, counted.size());
            // Removing the last entry relies on the gold being reported after both times.
            counted.pop_back();  // the stage gold
            EXPECT_EQ(times, counted);
        }
    }
}

TEST_F(LevelTest, ProgressFollowsIntoTheMissionPanels) {
    Level* level = Level::getInstance();
    const int normalBefore = panelProgress(1);
    // Hard progress feeds panels 2 to 6 and normal progress panel 1, so this win must leave panel
    // 1 as it was.
    level->startBattle(104, 1);
    level->endBattle(1);
    for (int pid = 2; pid <= 6; ++pid) {
        EXPECT_EQ(104, panelProgress(pid)) << pid;
    }
    EXPECT_EQ(normalBefore, panelProgress(1));
    level->startBattle(102, 0);
    level->endBattle(1);
    EXPECT_EQ(102, panelProgress(1));
}

TEST_F(LevelTest, EveryBattleStartReportsAndRestartsTheKillCount) {
    Level* level = Level::getInstance();
    data::Mission* missions = data::Mission::getInstance();
    const int before = panelProgress(18);
    level->startBattle(101, 0);
    // Kills gather in a temporary count during the battle and are added to panel 18 when it ends.
    missions->addTempProgress();
    missions->addTempProgress();
    level->endBattle(1);
    EXPECT_EQ(before + 2, panelProgress(18));

    // A kill counted between battles is dropped by the next start. Of this one and the one after
    // replayBattle only the latter reaches the panel, making 2 + 1 = 3.
    missions->addTempProgress();
    level->replayBattle();
    EXPECT_EQ(0, missions->getTempProgress());
    missions->addTempProgress();
    level->endBattle(0);  // a defeat counts its kills too
    EXPECT_EQ(before + 3, panelProgress(18));

    missions->addTempProgress();
    level->nextBattle();
    EXPECT_EQ(0, missions->getTempProgress());
    const std::vector<std::vector<std::string>> started{{"0-101"}, {"0-101"}, {"0-102"}};
    EXPECT_EQ(started, callsOf("startLevel"));
}

TEST_F(LevelTest, ReplayAndNextStageNeedTheStaminaOfTheirDifficulty) {
    struct Case {
        int difficulty;
        int fold;
        bool starts;
    };
    // The amounts sit on either side of the cost, 6 for normal and 8 for hard: exactly the cost is
    // enough, one less is refused.
    for (const Case& c :
         {Case{0, 5, false}, Case{0, 6, true}, Case{1, 7, false}, Case{1, 8, true}}) {
        SCOPED_TRACE(std::to_string(c.difficulty) + " with " + std::to_string(c.fold));
        Level* level = Level::getInstance();
        level->startBattle(105, c.difficulty);
        level->endBattle(1);
        // Set after the win, because endBattle takes stamina itself and would spoil the exact
        // amount.
        data::User::getInstance()->setFoldNum(c.fold);
        const char* expected = c.starts ? GOTO_BATTLE : BUY_TILI;

        events.clear();
        level->replayBattle();
        EXPECT_EQ(std::vector<std::string>{expected}, events.names());
        EXPECT_EQ(105, level->getLevelNum());
        // A replay keeps the last result.
        EXPECT_EQ(1, barrier(c.difficulty != 0 ? "last_elite_win" : "last_win"));

        events.clear();
        // Both calls can be tested on the same stamina, since a start only checks it and a won
        // endBattle takes it.
        level->nextBattle();
        EXPECT_EQ(std::vector<std::string>{expected}, events.names());
        EXPECT_EQ(c.starts ? 106 : 105, level->getLevelNum());
        EXPECT_EQ(c.fold, data::User::getInstance()->getFold()) << "starting takes no stamina";
    }
}

TEST_F(LevelTest, NothingWonReadsAsTheStartOfChapterOne) {
    Level* level = Level::getInstance();
    // A stored progress of 0 is given as 100, one below stage 101, while getProgressnormal passes
    // on the 0. Each difficulty falls back by itself, so the hard value stays 100 after normal
    // reaches 207.
    EXPECT_EQ(100, level->getNormalLevel());
    EXPECT_EQ(100, level->getHardLevel());
    EXPECT_EQ(0, level->getProgressnormal());
    setBarrier("barrier_num", 207);
    EXPECT_EQ(207, level->getNormalLevel());
    EXPECT_EQ(100, level->getHardLevel());
    // The starting progress opens the stage selection on a real stage.
    EXPECT_EQ(101, level->getLastLevel());
    EXPECT_EQ(0, level->getLastDifficulty());
}

TEST_F(LevelTest, FirstFightFlagAndStageGoldOfTheCurrentStage) {
    Level* level = Level::getInstance();
    db()->query("UPDATE `level` SET `strong` = 1, `coe` = 1.5 WHERE `lid` = 205");
    db()->query("UPDATE `barrier_list` SET `out_gold` = 210, `out2_gold` = 330 WHERE `num` = 205");
    level->startBattle(205, 0);
    EXPECT_EQ(1, level->getFirst());
    EXPECT_FLOAT_EQ(1.5f, level->getCoe());
    EXPECT_EQ(210, level->getAddGold());
    level->setFirst();
    EXPECT_EQ(0, level->getFirst());
    // Two calls reach 2 because setFirst brought the value down to 0; from the 1 stored above they
    // would reach 3.
    level->add104();
    level->add104();
    EXPECT_EQ(2, level->getStrong());
    level->startBattle(205, 1);
    EXPECT_EQ(330, level->getAddGold());
    EXPECT_EQ(0, db()->getOne("SELECT `strong` FROM `level` WHERE `lid` = 206").asInt());
}

TEST_F(LevelTest, EnemyStatsAreStoredOneRowPerCall) {
    engine::VariantMap stats;
    // The values have differing types: the text "43" reads back as 43, 12.9 as 12, and the absent
    // g3_attack as 0.
    stats["g1_id"] = "43";
    stats["g1_hp"] = 1557;
    stats["g2_defense"] = 12.9f;
    Level::getInstance()->setTestData(stats);
    Level::getInstance()->setTestData(stats);
    const engine::VariantVector rows = db()->getAll("SELECT * FROM `data_test`").asVariantVector();
    ASSERT_EQ(2u, rows.size());
    engine::VariantMap row = rows[0].asVariantMap();
    EXPECT_EQ(43, row["g1_id"].asInt());
    EXPECT_EQ(1557, row["g1_hp"].asInt());
    EXPECT_EQ(12, row["g2_defense"].asInt());
    EXPECT_EQ(0, row["g3_attack"].asInt());
}

TEST_F(LevelTest, OwnTableSetUpOfStagesAndMissionsKeepsThePlayersProgress) {
    const char* const tables[] = {"user_barrier", "level",   "barrier_list",    "battle_normal",
                                  "battle_hard",  "mission", "mission_progress"};
    auto count = [this](const char* table) {
        return db()->getOne(std::string("SELECT COUNT(*) FROM `") + table + "`").asInt();
    };
    std::vector<int> seeded;
    for (const char* table : tables) {
        seeded.push_back(count(table));
        ASSERT_TRUE(db()->query(std::string("DROP TABLE `") + table + "`"));
    }
    auto setUp = [] {
        Level::getInstance()->init();
        data::Battle::getInstance()->init();
        data::Mission::getInstance()->initThis();
    };
    // On the first run the tables are missing, and the three set-ups must create and fill them to
    // the same row counts.
    setUp();
    for (size_t i = 0; i < std::size(tables); ++i) {
        SCOPED_TRACE(tables[i]);
        EXPECT_EQ(count(tables[i]), seeded[i]);
    }

    // Now the tables hold a player's changes, and a second run must find and keep them.
    Level::getInstance()->setUserLevelProgess(0, 305);
    ASSERT_TRUE(db()->query("UPDATE `level` SET `strong` = 3 WHERE `lid` = 101"));
    data::Mission* missions = data::Mission::getInstance();
    const int mid = missions->getPanelByPiD(1)["mid"].asInt();
    ASSERT_TRUE(missions->setcomplete(mid));
    setUp();
    EXPECT_EQ(305, barrier("barrier_num"));
    EXPECT_EQ(3, Level::getInstance()->getLevelByID(101)["strong"].asInt());
    EXPECT_EQ(1, missions->getMissionByMiD(mid)["complete"].asInt());
    EXPECT_EQ(305, panelProgress(1));
}

}  // namespace
