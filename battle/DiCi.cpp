/*
 * Shows one caltrop and switches its looping timeline between a resting and a striking range.
 * attacking_ remembers which range is playing, so callers may report the state as often as they
 * like.
 */
#include "battle/DiCi.h"

#include <string>

#include "battle/Battlefield.h"
#include "engine/base/Create.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"

namespace {

constexpr int REST_START = 0;
constexpr int REST_END = 30;
constexpr int STRIKE_START = 80;
constexpr int STRIKE_END = 100;
constexpr float HALF_SIDE = 25.0f;

}  // namespace

DiCi* DiCi::create(int quality) {
    auto* caltrop = new DiCi();
    // Set before init runs, because init builds the layout's file name from it.
    caltrop->quality_ = quality;
    return engine::initOrDelete(caltrop);
}

bool DiCi::init() {
    if (!Layer::init()) {
        return false;
    }
    const std::string layout = "dici_" + std::to_string(quality_) + ".csb";
    engine::Node* body = engine::LayoutLoader::createNode(layout);
    timeline_ = engine::LayoutLoader::createTimeline(layout);
    addChild(body);
    body->runAction(timeline_);
    timeline_->gotoFrameAndPlay(REST_START, REST_END, true);
    setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    setScale(0.5f);
    return true;
}

void DiCi::playAttackEffect() {
    // Without this check, repeated calls would keep jumping back to frame 80 and the strike would
    // never play through.
    if (attacking_) {
        return;
    }
    attacking_ = true;
    timeline_->gotoFrameAndPlay(STRIKE_START, STRIKE_END, true);
}

void DiCi::playNormalEffect() {
    if (!attacking_) {
        return;
    }
    attacking_ = false;
    timeline_->gotoFrameAndPlay(REST_START, REST_END, true);
}

engine::Rect DiCi::getRect() const {
    // Needs a parent, since the conversion starts from it. HALF_SIDE is applied afterwards, so the
    // 0.5 scale does not shrink the box.
    const engine::Vec2 centre = battlefieldPoint(getParent(), this, engine::Vec2());
    return engine::Rect(centre.x - HALF_SIDE, centre.y - HALF_SIDE, 2 * HALF_SIDE, 2 * HALF_SIDE);
}
