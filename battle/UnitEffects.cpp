/*
 * Builds the short-lived visuals of battle units and the delayed callbacks that end timed effects,
 * all driven by actions on nodes. The layout players and the draining bar return their node for
 * the caller to place, while floatUp attaches the node it is given and lets it remove itself.
 */
#include "battle/UnitEffects.h"

#include "core/UIHelpers.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveBy.h"
#include "engine/action/ProgressTo.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TextAtlas.h"

engine::Action* runAfter(engine::Node* node, float seconds, std::function<void()> then, int tag) {
    auto* action = engine::Sequence::create(engine::DelayTime::create(seconds),
                                            engine::CallFunc::create(std::move(then)));
    // The tag is set before the action starts, so stopActionByTag can find it from the first
    // moment.
    action->setTag(tag);
    return node->runAction(action);
}

engine::Node* playLayout(const std::string& file, bool loop) {
    engine::Node* node = engine::LayoutLoader::createNode(file);
    engine::Timeline* timeline = engine::LayoutLoader::createTimeline(file);
    node->runAction(timeline);
    timeline->gotoFrameAndPlay(0, loop);
    return node;
}

engine::Node* playLayoutFor(const std::string& file, float seconds) {
    // The removal delay is independent of the timeline: a shorter one cuts the animation off, a
    // longer one leaves it on its last frame.
    engine::Node* node = playLayout(file, false);
    node->runAction(
        engine::Sequence::create(engine::DelayTime::create(seconds), engine::RemoveSelf::create()));
    return node;
}

void floatUp(engine::Node* unit, engine::Node* node, const engine::Vec2& position, int z) {
    node->setPosition(position);
    unit->addChild(node, z);
    node->runAction(engine::Sequence::create(engine::MoveBy::create(1.0f, engine::Vec2(0, 100)),
                                             engine::RemoveSelf::create()));
}

engine::Node* damageNumber(int damage) {
    engine::Node* number = engine::LayoutLoader::createNode("shanghai.csb");
    number->setScale(1.5f);
    if (auto* label = seekChildByNameWithRetType<engine::TextAtlas>(number, "AtlasLabel_1")) {
        // A damage of 25 is written as ".25"; if the layout has no such label, the node is
        // returned with its own text.
        label->setString("." + std::to_string(damage));
    }
    return number;
}

engine::ProgressTimer* drainingBar(const std::string& picture, const engine::Vec2& position,
                                   float seconds) {
    engine::ProgressTimer* bar = engine::ProgressTimer::create(engine::Sprite::create(picture));
    bar->setType(engine::ProgressTimer::Type::BAR);
    // Midpoint x 0 anchors the bar at its left edge, and the change rate (1, 0) shrinks only its
    // width.
    bar->setMidpoint(engine::Vec2(0, 1));
    bar->setBarChangeRate(engine::Vec2(1, 0));
    bar->setPercentage(100);
    bar->setPosition(position);
    // ProgressTo runs from the current percentage, so the bar must be set to 100 first; with 10
    // seconds it stands at 50 after 5.
    bar->runAction(engine::ProgressTo::create(seconds, 0));
    return bar;
}
