#include "support/BattleFixture.h"

#include <cmath>

#include "core/EventNames.h"
#include "data/General.h"
#include "data/Level.h"
#include "data/Lineup.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/SearchPaths.h"

namespace battle_test {

void BattleFixture::SetUp() {
    DataFixture::SetUp();
    engine::Director::reset();
    engine::Director* director = engine::Director::getInstance();
    // The design height fills the frame; the design width follows the frame's aspect.
    director->setFrameSize(visible_.width, visible_.height);
    director->setDesignResolutionSize(1280, visible_.height);
    engine_test::addGameSearchPaths();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    sceneLayer_ = engine::Layer::create();
    scene->addChild(sceneLayer_);
    battlefield_ = engine::Node::create();
    sceneLayer_->addChild(battlefield_, 2);

    for (const char* name : {DELETE_GENERAL, STOP_SKILL, GAME_RESULT, ADD_BOSS, DELETE_BOSS}) {
        events.listen(name);
    }
    events.listen(BOOS_SKILL, data_test::EventRecorder::Payload::Map);
}

void BattleFixture::TearDown() {
    events.stopListening();
    senderListeners_.removeAllListeners();
    engine::Director::reset();
    engine::LayoutLoader::purgeCache();
    DataFixture::TearDown();
}

void BattleFixture::step(float seconds) {
    stepFrames(static_cast<int>(std::lround(seconds / FRAME)));
}

void BattleFixture::stepFrames(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        engine::Director::getInstance()->mainLoop(FRAME);
    }
}

int BattleFixture::lineUp(const std::string& slot, int gid, int level) {
    data::General* generals = data::General::getInstance();
    const int id = generals->UserGeneralPlus(gid);
    generals->setGeneralLevel(id, level);
    data::Lineup::getInstance()->setLineup(slot, id);
    return id;
}

void BattleFixture::startStage(int stageId, int difficulty) {
    data::Level::getInstance()->startBattle(stageId, difficulty);
}

void BattleFixture::send(const std::string& name, void* payload) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, payload);
}

void BattleFixture::recordSenders(const std::string& name) {
    senderListeners_.addListener(
        name, [this](engine::EventCustom* event) { senders.push_back(event->getUserData()); });
}

}  // namespace battle_test
