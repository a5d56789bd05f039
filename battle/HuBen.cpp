/*
 * Sends a runner across the field on one timed action that ends in its own removal. Boom()
 * replaces that ending: it stops the action, swaps the runner for the explosion and starts a new
 * removal timer.
 */
#include "battle/HuBen.h"

#include "battle/UnitEffects.h"
#include "engine/action/Actions.h"
#include "engine/base/Create.h"

namespace {

const char* const kRunner = "skilleffect/huben.csb";
const char* const kExplosion = "skilleffect/hubendone.csb";

}  // namespace

HuBen* HuBen::create(int damage, const engine::Vec2& target) {
    auto* tiger = new HuBen();
    // Both values must be set before initOrDelete(), because init() takes the starting height from
    // target_.
    tiger->damage_ = damage;
    tiger->target_ = target;
    return engine::initOrDelete(tiger);
}

bool HuBen::init() {
    if (!Layer::init()) {
        return false;
    }
    setPosition(START_X, target_.y);
    engine::Node* runner = playLayout(kRunner, true);
    runner->setScale(2.0f);
    addChild(runner, 0, "she");
    runAction(
        engine::Sequence::create(engine::MoveBy::create(RUN_SECONDS, engine::Vec2(RUN_DISTANCE, 0)),
                                 engine::RemoveSelf::create()));
    return true;
}

void HuBen::Boom() {
    // Has to come before runAfter(), or it would stop the new removal too.
    stopAllActions();
    addChild(playLayout(kExplosion, false), 0);
    removeChildByName("she");
    // The charge's own removal is stopped with it: leave with the explosion.
    runAfter(this, EXPLOSION_SECONDS, [this] { removeFromParent(); });
}

engine::Rect HuBen::getRect() const {
    // At position 500,300 the box spans 450 to 480 across and 270 to 300 up.
    const engine::Vec2 position = getPosition();
    return engine::Rect(position.x - 50, position.y - 30, 30, 30);
}
