#include "battle/HuBen.h"

#include "engine/action/Actions.h"
#include "engine/base/Create.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"

namespace {

const char* const kRunner = "skilleffect/huben.csb";
const char* const kExplosion = "skilleffect/hubendone.csb";

// The layout as a child of the tiger, its timeline playing from its first frame.
engine::Node* addPlaying(HuBen* tiger, const char* layout, bool loop) {
    engine::Node* node = engine::LayoutLoader::createNode(layout);
    engine::Timeline* timeline = engine::LayoutLoader::createTimeline(layout);
    tiger->addChild(node, 0);
    node->runAction(timeline);
    timeline->gotoFrameAndPlay(0, loop);
    return node;
}

}  // namespace

HuBen* HuBen::create(int damage, const engine::Vec2& target) {
    auto* tiger = new HuBen();
    tiger->damage_ = damage;
    tiger->target_ = target;
    return engine::initOrDelete(tiger);
}

bool HuBen::init() {
    if (!Layer::init()) {
        return false;
    }
    setPosition(START_X, target_.y);
    engine::Node* runner = addPlaying(this, kRunner, true);
    runner->setScale(2.0f);
    runner->setName("she");
    runAction(
        engine::Sequence::create(engine::MoveBy::create(RUN_SECONDS, engine::Vec2(RUN_DISTANCE, 0)),
                                 engine::RemoveSelf::create()));
    return true;
}

void HuBen::Boom() {
    stopAllActions();
    addPlaying(this, kExplosion, false);
    removeChildByName("she");
    // The charge's own removal is stopped with it: leave with the explosion.
    runAction(engine::Sequence::create(engine::DelayTime::create(EXPLOSION_SECONDS),
                                       engine::RemoveSelf::create()));
}

engine::Rect HuBen::getRect() const {
    const engine::Vec2 position = getPosition();
    return engine::Rect(position.x - 50, position.y - 30, 30, 30);
}
