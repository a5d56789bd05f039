/*
 * Drops a pop-up in from above and lifts it out again over a dark veil and a touch-swallowing
 * backdrop. Both are children of the layer, so whatever should stand still on the screen must move
 * against the layer with the same duration and easing. The entry names them "black" and "touch",
 * and moveOut finds them by those names; without both it skips the animation.
 */
#include "core/PopBase.h"

#include "core/SwallowingLayout.h"
#include "core/UIHelpers.h"
#include "engine/action/CallFunc.h"
#include "engine/action/EaseBackInOut.h"
#include "engine/action/FadeTo.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/platform/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Layout.h"

using engine::EaseBackInOut;
using engine::Size;
using engine::Vec2;

namespace {

// The backdrop lies below the veil, and both lie below children added at depth 0 or more.
constexpr int VEIL_DEPTH = -1;
constexpr int TOUCH_DEPTH = -2;

engine::Layout* backdrop(const Size& visible, const Vec2& position) {
    return createSwallowingLayout(Size(visible.width * 20, visible.height * 20), position);
}

}  // namespace

// The veil and the first backdrop start a screen below the pop-up's origin and move up with it
// in its coordinates, so on the screen they stay still while the content drops from above.
void PopBase::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    const Size visible = engine::Director::getInstance()->getVisibleSize();
    const Vec2 below(0, -visible.height);

    // Has no action of its own: it sinks with the layer until settle swaps it for one at the
    // origin.
    engine::Layout* touch = backdrop(visible, below);
    touch->setTag(PAUSE_EXEMPT_TAG);
    engine::LayerColor* veil =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), visible.width, visible.height);
    veil->setPosition(below);
    veil->setTag(PAUSE_EXEMPT_TAG);
    addChild(veil, VEIL_DEPTH, "black");
    addChild(touch, TOUCH_DEPTH, "touch");

    // Must match the layer's own drop below. With a height of 640 the layer goes from 640 to 0 and
    // the veil from -640 to 0, so their sum stays 0 throughout.
    veil->runAction(engine::Spawn::create(
        EaseBackInOut::create(engine::MoveTo::create(DROP_SECONDS, Vec2(0, 0))),
        engine::FadeTo::create(DROP_SECONDS, VEIL_OPACITY)));

    setPosition(0, visible.height);
    // The entering backdrop is pause-exempt; the one that stays is not.
    auto settle = engine::CallFunc::create([this, visible] {
        removeChildByName("touch", true);
        addChild(backdrop(visible, Vec2(0, 0)), TOUCH_DEPTH, "touch");
    });
    runAction(engine::Sequence::create(
        EaseBackInOut::create(engine::MoveTo::create(DROP_SECONDS, Vec2(0, 0))), settle));
}

void PopBase::moveOut() {
    if (movingOut_) {
        return;
    }
    movingOut_ = true;
    Node* veil = getChildByName("black");
    Node* touch = getChildByName("touch");
    stopTakingTouches(this, touch);
    if (!veil || !touch) {
        removeFromParentAndCleanup(true);
        return;
    }
    const float height = engine::Director::getInstance()->getVisibleSize().height;
    // The reverse of the entry: veil and backdrop sink by the height the layer rises.
    veil->runAction(engine::Spawn::create(
        engine::FadeTo::create(DROP_SECONDS, 0),
        EaseBackInOut::create(engine::MoveBy::create(DROP_SECONDS, Vec2(0, -height)))));
    touch->runAction(EaseBackInOut::create(engine::MoveBy::create(DROP_SECONDS, Vec2(0, -height))));
    // Removal comes last in the sequence, so the veil and backdrop, as children, stay until the
    // slide is over.
    runAction(engine::Sequence::create(
        EaseBackInOut::create(engine::MoveBy::create(DROP_SECONDS, Vec2(0, height))),
        engine::RemoveSelf::create(true)));
}
