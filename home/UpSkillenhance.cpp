/*
 * Asks for confirmation before a skill upgrade and, under the main guide, steers the player to the
 * confirm button. The ids given to init travel inside the button's touch handler to okCallback,
 * which settles the guide marks, asks the data model for the upgrade and removes the pop-up. The
 * guide is built at the end of init from three children: a darkening mask, a finger and a layer
 * that filters touches.
 */
#include "home/UpSkillenhance.h"

#include "core/Event.h"
#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/Music.h"
#include "data/Skillenhance.h"
#include "data/User.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Create.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/platform/Director.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "home/PopUpSetUp.h"

using data::User;
using engine::Vec2;
using engine::Widget;

namespace {

constexpr int MASK_DEPTH = 400;
constexpr int TOUCH_GATE_DEPTH = 200;
constexpr int FINGER_DEPTH = 201000;

bool mainGuideRuns() {
    return User::getInstance()->getNewHandbyMark(User::ismainend) != 0;
}

}  // namespace

UpSkillenhance* UpSkillenhance::create(int seid, int cid, bool guide) {
    return engine::createWithInit<UpSkillenhance>(seid, cid, guide);
}

bool UpSkillenhance::init(int seid, int cid, bool guide) {
    if (!PopBase::init()) {
        return false;
    }
    root_ = addCentredLayout(this, "zuhejinengshengji.csb");
    confirm_ = seekChildByNameWithRetType<engine::Button>(root_, "Button_2");
    // okCallback and NewHandGuide look up "okbutton" again, and NewHandGuide uses it without a
    // null test, so a layout without it must fail here.
    if (!confirm_ || !seekChildByName(root_, "okbutton") ||
        !pressButton(root_, "Button_1", this, &UpSkillenhance::cancelCallback)) {
        return false;
    }
    stretchBackground(root_, "Image_3");
    confirm_->setTouchEnabled(true);
    confirm_->setPressedActionEnabled(true);
    // The ids and the flag are captured by value, as the class has no fields for them; changing
    // them after init would need a new listener.
    confirm_->addTouchEventListener(
        [this, seid, cid, guide](engine::Ref* sender, Widget::TouchEventType type) {
            okCallback(sender, type, seid, cid, guide);
        });
    // The mask depends on the user's main-guide mark, not on the `guide` argument, so either can
    // be set without the other.
    if (mainGuideRuns()) {
        NewHandGuide();
    }
    return true;
}

void UpSkillenhance::okCallback(engine::Ref*, Widget::TouchEventType type, int seid, int cid,
                                bool guide) {
    pressLook(seekChildByName(root_, "okbutton"), type);
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    // Disabled before any other work, so a second release cannot ask for the upgrade again.
    confirm_->setTouchEnabled(false);
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    // The guide moves on before the upgrade reports, refused or not.
    if (guide) {
        // This mark is cleared for a guided upgrade even when the main guide is over; the event
        // goes out only while the main guide still runs.
        User::getInstance()->setNewHandbyMark(User::gamefirstcollect, 0);
        if (mainGuideRuns()) {
            custom::send(NEWHAND_GENERALLOCCECT_BACK);
        }
    }
    data::Skillenhance::getInstance()->setUpgradeSkillEnhance(seid, cid, guide);
    // Must stay last: removal can destroy this object, so no member may be used after it. Unlike
    // cancelling, this skips moveOut.
    removeFromParentAndCleanup(true);
}

void UpSkillenhance::cancelCallback(engine::Ref*, Widget::TouchEventType type) {
    pressLook(seekChildByName(root_, "cancelbutton"), type);
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    moveOut();
}

void UpSkillenhance::NewHandGuide() {
    engine::Node* target = seekChildByName(root_, "okbutton");
    // In this pop-up's space, so the mask moves with it as it drops in.
    const Vec2 hole = convertToNodeSpace(worldPosition(target));

    engine::Sprite* stencil = engine::Sprite::create("hongseanniu2.png");
    stencil->setScale(1.1f, 1.2f);
    stencil->setPosition(hole);

    engine::Sprite* finger = engine::Sprite::create("finger.png");
    finger->setScale(1.2f);
    finger->setPosition(hole + Vec2(50, 50));
    // One pulse takes 1.2 seconds: 0.7 up to scale 1.2, then 0.5 down to 0.9. The finger starts at
    // 1.2, so the first 0.7 seconds show no change.
    finger->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.7f, 1.2f), engine::ScaleTo::create(0.5f, 0.9f))));
    addChild(finger, FINGER_DEPTH);

    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::ClippingNode* mask = engine::ClippingNode::create(stencil);
    mask->addChild(
        engine::LayerColor::create(engine::Color4B(0, 0, 0, 150), visible.width, visible.height));
    // Inverted, the dark layer is drawn outside the stencil and leaves the hole over the button;
    // the threshold keeps the stencil's faint edge pixels out of the hole.
    mask->setInverted(true);
    mask->setAlphaThreshold(0.9f);
    addChild(mask, MASK_DEPTH);

    // Claims every touch; only one on the confirm button goes on to it.
    engine::Layer* gate = engine::Layer::create();
    addChild(gate, TOUCH_GATE_DEPTH);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // The box is worked out at touch time because the pop-up moves while it drops in. The bounding
    // box is relative to the button's parent, so its origin is replaced: a 200 by 80 button
    // centred at (500, 300) on screen covers x 400 to 600 and y 260 to 340.
    listener->onTouchBegan = [target, listener](engine::Touch* touch, engine::Event*) {
        engine::Rect box = target->getBoundingBox();
        box.origin = worldPosition(target) - Vec2(box.size.width / 2, box.size.height / 2);
        listener->setSwallowTouches(!box.containsPoint(touch->getLocation()));
        return true;
    };
    // The listener is tied to the gate layer, a child of this pop-up, so the touch filter ends
    // when the pop-up is removed.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, gate);
}
