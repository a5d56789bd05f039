/*
 * Sets up a battle for tests and takes it down again. A test either puts units on the bare layers
 * made in SetUp(), or lines up generals, calls openBattle() and then fight(), which sends the
 * start event. Listeners and scripted draws are dropped before the base fixture is torn down.
 */
#include "support/BattleFixture.h"

#include "battle/Battle.h"
#include "battle/BattleBook.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "core/Random.h"
#include "data/General.h"
#include "data/Level.h"
#include "data/Lineup.h"
#include "engine/scene/Layer.h"

namespace battle_test {

void BattleFixture::SetUp() {
    ScreenTest::SetUp();
    useVisible(visible_);
    // Each case is a battle of its own, on a fresh database.
    BattleBook::startBattle();
    sceneLayer_ = engine::Layer::create();
    scene()->addChild(sceneLayer_);
    battlefield_ = engine::Node::create();
    sceneLayer_->addChild(battlefield_, 2);
    events.listen(DELETE_GENERAL, STOP_SKILL, GAME_RESULT, ADD_BOSS, DELETE_BOSS, BOOS_SKILL);
}

void BattleFixture::TearDown() {
    custom::Random::clearScript();
    events.stopListening();
    senderListeners_.removeAllListeners();
    ScreenTest::TearDown();
}

int BattleFixture::lineUp(const std::string& slot, int gid, int level) {
    data::General* generals = data::General::getInstance();
    // The level belongs to the owned general, so it is set by the id returned here, not by `gid`.
    const int id = generals->UserGeneralPlus(gid);
    generals->setGeneralLevel(id, level);
    data::Lineup::getInstance()->setLineup(slot, id);
    return id;
}

void BattleFixture::startStage(int stageId, int difficulty) {
    data::Level::getInstance()->startBattle(stageId, difficulty);
}

Battle* BattleFixture::openBattle(int stageId, int difficulty) {
    startStage(stageId, difficulty);
    battle = Battle::create();
    scene()->addChild(battle);
    step(0.02f);
    return battle;
}

void BattleFixture::fight() {
    custom::send(GAME_START);
}

void BattleFixture::seed(long value) {
    custom::Random::clearScript();
    custom::Random::seed(value);
}

void BattleFixture::tapAt(const engine::Vec2& at, const engine::Vec2& slide) {
    touches().began(1, at);
    // No move is sent and no frame runs in between, so the slide shows only in where the touch
    // ends.
    touches().ended(1, at + slide);
}

}  // namespace battle_test
