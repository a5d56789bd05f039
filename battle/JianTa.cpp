#include "battle/JianTa.h"

#include "core/EventNames.h"
#include "engine/action/Actions.h"
#include "engine/base/Create.h"
#include "engine/event/EventDispatcher.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/platform/Director.h"

namespace {

const char* const kLayout = "jianta_1.csb";

}  // namespace

JianTa* JianTa::create(bool ownSide) {
    auto* tower = new JianTa();
    tower->ownSide_ = ownSide;
    return engine::initOrDelete(tower);
}

bool JianTa::init() {
    if (!Layer::init()) {
        return false;
    }
    engine::Node* body = engine::LayoutLoader::createNode(kLayout);
    timeline_ = engine::LayoutLoader::createTimeline(kLayout);
    for (const char* animation : {"jianli", "attack", "die"}) {
        if (!timeline_->isAnimationInfoExists(animation)) {
            return false;
        }
    }
    body->setScale(0.25f);
    body->setPositionY(80);
    addChild(body, 1);
    body->runAction(timeline_);
    timeline_->play("jianli", false);
    return true;
}

void JianTa::attack() {
    if (!canShoot_) {
        return;
    }
    canShoot_ = false;
    runAction(engine::Sequence::create(engine::DelayTime::create(RELOAD_SECONDS),
                                       engine::CallFunc::create([this] { canShoot_ = true; })));
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        ownSide_ ? JIANTA_SHOOT : ENEMY_JIANTA_SHOOT, this);
    timeline_->play("attack", false);
}

void JianTa::die() {
    timeline_->play("die", false);
    runAction(engine::Sequence::create(engine::DelayTime::create(DIE_SECONDS),
                                       engine::RemoveSelf::create()));
}
