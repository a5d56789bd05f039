/*
 * Plays a tower's build, shot and fall animations from one timeline and limits its rate of fire
 * with a flag. attack() launches nothing itself; it sends an event that names the side.
 */
#include "battle/JianTa.h"

#include "battle/UnitEffects.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "engine/base/Create.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"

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
    // Checked before anything is played, so attack() and die() can rely on these animations.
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
    // Cleared before the event goes out, so a listener that calls attack() again during the event
    // gets no second shot.
    canShoot_ = false;
    runAfter(this, RELOAD_SECONDS, [this] { canShoot_ = true; });
    custom::send(ownSide_ ? JIANTA_SHOOT : ENEMY_JIANTA_SHOOT, this);
    timeline_->play("attack", false);
}

void JianTa::die() {
    timeline_->play("die", false);
    runAfter(this, DIE_SECONDS, [this] { removeFromParent(); });
}
