// The content check of the first stages: a plain scripted player, with what a new player has
// after the first run, wins the first three normal stages and cannot win the last hard stage.
// When it fails, the seed tables are what to change (res/sql/CONTENT.md, "Stages"), not the
// player.
#include <gtest/gtest.h>

#include <ctime>
#include <iostream>
#include <ostream>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattleUI.h"
#include "battle/Dialogue.h"
#include "core/EventNames.h"
#include "data/General.h"
#include "data/LevelReward.h"
#include "data/Lineup.h"
#include "data/User.h"
#include "engine/platform/Director.h"
#include "engine/sched/Scheduler.h"
#include "home/NewHand.h"
#include "support/BattleFixture.h"

using engine::Vec2;

namespace {

constexpr float TIME_LIMIT_SECONDS = 600;
constexpr int LANES = 4;

struct StageCase {
    int stage;
    int difficulty;
    long seed;
    bool won;  // within the time limit
};

void PrintTo(const StageCase& c, std::ostream* os) {
    *os << (c.difficulty == 0 ? "normal " : "hard ") << c.stage << " seed " << c.seed;
}

// Every stage with a few seeds, so that no single lucky draw carries it.
std::vector<StageCase> stageCases() {
    const StageCase stages[] = {
        {101, 0, 0, true}, {102, 0, 0, true}, {103, 0, 0, true}, {510, 1, 0, false}};
    std::vector<StageCase> cases;
    for (const StageCase& stage : stages) {
        for (long seed : {1, 2, 3}) {
            StageCase c = stage;
            c.seed = seed;
            cases.push_back(c);
        }
    }
    return cases;
}

struct Outcome {
    bool won = false;
    bool lost = false;
    // From "GAME_START" to the decision or the time limit, as the player lives it: skill banners
    // and the slow motion of aiming count at their length on the clock.
    float battleSeconds = 0;
    double cpuSeconds = 0;
};

class FirstStages : public battle_test::BattleFixture,
                    public ::testing::WithParamInterface<StageCase> {
  protected:
    FirstStages() : BattleFixture(Visible::GAME) {}

    void SetUp() override {
        BattleFixture::SetUp();
        // The first run's gift: general 1 with its archers as main general at level 1, the guide's
        // first-run part done; chariot 1 at quality 1 comes with the seed tables.
        const int owned = data::General::getInstance()->UserGeneralPlus(
            NewHand::FIRST_GENERAL, NewHand::FIRST_GENERAL_SOLDIER);
        data::Lineup::getInstance()->setLineup(MAINGENERALID, owned);
        data::User::getInstance()->endNewHand();
        events.listen(COUNT_DOWN, GAME_START, GAME_WIN, GAME_LOSE);
    }
    void TearDown() override {
        // A battle stopped at the time limit may leave the aiming's slow motion on.
        engine::Director::getInstance()->getScheduler()->setTimeScale(1);
        BattleFixture::TearDown();
    }

    // Through the curtain and the dialogue as a player reads it, then plays until the battle is
    // decided or the time limit passes.
    Outcome play(int stage, int difficulty, long seedValue) {
        // The stage rewards reseed the generator from the clock when first made (the curtain
        // reads them): made before the seed, they leave it alone.
        data::LevelReward::getInstance();
        seed(seedValue);
        openBattle(stage, difficulty);
        ui = dynamic_cast<BattleUI*>(battle->getChildByName("panel"));
        if (!ui) {
            ADD_FAILURE() << "the battle has no interface";
            return {};
        }
        step(4.0f);
        while (events.of(COUNT_DOWN).empty()) {
            step(Dialogue::READ_SECONDS + FRAME);
            if (engine::Node* dialogue = ui->getChildByName("dia")) {
                tap(dialogue);
            }
        }
        while (events.of(GAME_START).empty()) {
            stepFrames(1);
        }

        Outcome outcome;
        const std::clock_t start = std::clock();
        while (!battle->isDecided() && outcome.battleSeconds < TIME_LIMIT_SECONDS) {
            act();
            stepFrames(1);
            outcome.battleSeconds += FRAME;
        }
        outcome.cpuSeconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        outcome.won = !events.of(GAME_WIN).empty();
        outcome.lost = !events.of(GAME_LOSE).empty();
        return outcome;
    }

    // One look at the screen: every skill whose ring is empty, then the first soldier button that
    // can be paid and a lane, the lanes in turn. Nothing while a skill banner holds the battle,
    // and no touch while a chariot skill is aimed: it fires at its countdown's end.
    void act() {
        if (battle->getPaused() || battle->getAimingSkill() != 0) {
            return;
        }
        for (const BattleUI::ButtonLook& look : ui->skillButtonLooks()) {
            if (look.ready) {
                tap(look.button);
                if (battle->getPaused()) {
                    return;  // its banner holds the battle now
                }
            }
        }
        for (const BattleUI::ButtonLook& look : ui->soldierButtonLooks()) {
            if (look.ready && ui->provisions() >= look.food) {
                tap(look.button);
                tapAt(Vec2(400, battle->walkingHeight(lane_)));
                lane_ = (lane_ + 1) % LANES;
                return;
            }
        }
    }

    BattleUI* ui = nullptr;

  private:
    int lane_ = 0;
};

TEST_P(FirstStages, ThePlainPlayerWinsOnlyWhereItShould) {
    const StageCase& c = GetParam();
    const Outcome outcome = play(c.stage, c.difficulty, c.seed);
    std::cout << (c.difficulty == 0 ? "normal " : "hard ") << c.stage << ", seed " << c.seed << ": "
              << (outcome.won    ? "won"
                  : outcome.lost ? "lost"
                                 : "undecided")
              << " after " << outcome.battleSeconds << " s of battle, " << outcome.cpuSeconds
              << " s of CPU\n";
    EXPECT_EQ(outcome.won, c.won);
}

INSTANTIATE_TEST_SUITE_P(Content, FirstStages, ::testing::ValuesIn(stageCases()));

}  // namespace
