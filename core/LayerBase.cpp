/*
 * Slides a full-screen layer in from the left and out to the right over a touch-swallowing
 * backdrop. When the enter transition ends, the layer gets its backdrop, jumps one screen left and
 * eases to the origin, where a second backdrop replaces the first. moveOut works on whichever
 * backdrop is current, found by the name "touch", and the layer removes itself after the slide.
 */
#include "core/LayerBase.h"

#include "core/SwallowingLayout.h"
#include "core/UIHelpers.h"
#include "engine/action/CallFunc.h"
#include "engine/action/EaseIn.h"
#include "engine/action/EaseOut.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/platform/Director.h"
#include "engine/ui/Layout.h"

using engine::Size;
using engine::Vec2;

namespace {

constexpr int TOUCH_DEPTH = -2;

// Twenty screens wide and high, reaching far to the left so it also covers the slide.
engine::Layout* backdrop(const Size& visible) {
    // Offsets are in the layer's coordinates: while the layer stands one width left, the
    // backdrop's x is -4 widths on the screen, against -3 at rest.
    return createSwallowingLayout(Size(visible.width * 20, visible.height * 20),
                                  Vec2(-3 * visible.width, LayerBase::FREE_STRIP_HEIGHT));
}

}  // namespace

void LayerBase::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    const Size visible = engine::Director::getInstance()->getVisibleSize();

    engine::Layout* touch = backdrop(visible);
    touch->setTag(PAUSE_EXEMPT_TAG);
    addChild(touch, TOUCH_DEPTH, "touch");

    setPosition(-visible.width, 0);
    // The entering backdrop is pause-exempt; the one that stays is not.
    auto settle = engine::CallFunc::create([this, visible] {
        // Removed before the new one is added, because both share the name and a later removal by
        // name could hit the wrong one.
        removeChildByName("touch", true);
        engine::Layout* staying = backdrop(visible);
        staying->setColor(engine::Color3B(128, 128, 128));
        addChild(staying, TOUCH_DEPTH, "touch");
    });
    runAction(engine::Sequence::create(
        engine::EaseOut::create(engine::MoveTo::create(SLIDE_SECONDS, Vec2(0, 0)), 2.0f), settle));
}

void LayerBase::moveOut() {
    if (movingOut_) {
        return;
    }
    // Nothing resets this flag, so an instance slides out at most once.
    movingOut_ = true;
    stopTakingTouches(this, getChildByName("touch"));
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    runAction(engine::Sequence::create(
        engine::EaseIn::create(engine::MoveBy::create(SLIDE_SECONDS, Vec2(width, 0)), 2.0f),
        engine::RemoveSelf::create(true)));
}
