/*
 * Plays a full-screen reveal of one general: the layout's circles and lights spin, then the
 * portrait grows over the small circle with a particle burst. Setup checks the layout's nodes,
 * fills in the name and queues the timed sequence on the layer itself. The layer stays until the
 * confirm button removes it.
 */
#include "growth/GeneralbookAnimation.h"

#include <string>

#include "core/UIHelpers.h"
#include "data/General.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Create.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "growth/GeneralView.h"

using engine::Node;
using engine::Vec2;
using TouchType = engine::Widget::TouchEventType;

namespace {

constexpr float TURN_SECONDS = 2.0f;
constexpr float PORTRAIT_DELAY = 0.3f;
constexpr float GROW_SECONDS = 0.3f;
constexpr float PORTRAIT_SCALE = 1.5f;
// The portrait stands this much above the small circle's centre.
constexpr float PORTRAIT_RAISE = 15.0f;
constexpr int PORTRAIT_DEPTH = 3;
constexpr int PARTICLE_DEPTH = 4;
constexpr char PARTICLE[] = "wujiangchouqu.plist";

}  // namespace

GeneralbookAnimation* GeneralbookAnimation::create(int gid) {
    return engine::createWithInit<GeneralbookAnimation>(gid);
}

bool GeneralbookAnimation::init(int gid) {
    if (!engine::Layer::init()) {
        return false;
    }
    root_ = engine::LayoutLoader::createNode("gbanimation.csb");
    // Every node used later without a null check is looked up here first, so a layout lacking one
    // fails init before anything is shown or scheduled.
    Node* turning[4];
    const char* const names[4] = {"zhongcircle", "smallcircle", "light1", "light2"};
    for (int i = 0; i < 4; ++i) {
        turning[i] = seekChildByNameWithRetType<engine::ImageView>(root_, names[i]);
        if (!turning[i]) {
            return false;
        }
    }
    auto* ok = seekChildByNameWithRetType<engine::Widget>(root_, "queding");
    if (!ok || !seekChildByName(root_, "generalname")) {
        return false;
    }
    // The size must be set before doLayout, which arranges the children within it.
    root_->setContentSize(engine::Director::getInstance()->getVisibleSize());
    engine::LayoutLoader::doLayout(root_);
    addChild(root_);
    const engine::VariantMap& general = data::General::getInstance()->generalRow(gid);
    setChildText(root_, "generalname", valueOf(general, "name").asString());

    Node* circle = turning[1];
    // Copied into a string because the portrait callback runs after init has returned.
    const std::string photo = valueOf(general, "photoname").asString();
    // Spinning starts first, at 180 degrees a second; the portrait appears 0.3 seconds later and
    // reaches 1.5 times its size at about 0.6 seconds.
    runAction(engine::Sequence::create(
        engine::CallFunc::create([turning] {
            for (Node* node : turning) {
                node->runAction(
                    engine::RepeatForever::create(engine::RotateBy::create(TURN_SECONDS, 360)));
            }
        }),
        engine::DelayTime::create(PORTRAIT_DELAY), engine::CallFunc::create([this, circle, photo] {
            engine::Sprite* portrait = engine::Sprite::create(photo);
            portrait->setPosition(circle->getPosition() + Vec2(0, PORTRAIT_RAISE));
            portrait->runAction(engine::ScaleTo::create(GROW_SECONDS, PORTRAIT_SCALE));
            addChild(portrait, PORTRAIT_DEPTH, "portrait");
            // Without the particle effect the portrait still shows; depth 4 puts the burst in
            // front of the portrait at 3.
            if (engine::ParticleSystem* burst = engine::ParticleSystem::create(PARTICLE)) {
                const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
                burst->setPosition(visible.width / 2, visible.height / 2);
                burst->setScale(1.0f);
                burst->setAutoRemoveOnFinish(true);
                addChild(burst, PARTICLE_DEPTH);
            }
        })));

    ok->setTouchEnabled(true);
    ok->addTouchEventListener(
        [this](engine::Ref* sender, TouchType type) { okanimationCallback(sender, type); });
    return true;
}

void GeneralbookAnimation::okanimationCallback(engine::Ref*, TouchType type) {
    if (type == TouchType::ENDED) {
        // Cleanup also stops the layer's actions, so closing within the first 0.3 seconds drops
        // the pending portrait callback, which holds this.
        removeFromParentAndCleanup(true);
    }
}
