/*
 * Lays a guide overlay over the screen in one of two forms, chosen by whether a target is given.
 * Without one it shows a pulsing hint and, if there is an action, takes a tap anywhere; with one
 * it darkens the screen except for a hole at the target, points a finger, and lets touches through
 * only around the finger's target. A text bubble can go with either. Both forms end in tapOnce,
 * which runs the caller's action. create stores the parameters before init, since init builds from
 * them.
 */
#include "home/NewHandDialogue.h"

#include "core/UIHelpers.h"
#include "data/Dialogue.h"
#include "engine/action/CallFunc.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/platform/Director.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"

using engine::Node;
using engine::Size;
using engine::Vec2;

namespace {

const char* const BUBBLE_LAYOUT = "donghuazuo.csb";
constexpr float BUBBLE_SCALE = 1.2f;
constexpr float HINT_BELOW_TOP = 200.0f;
constexpr float FINGER_SCALE = 1.2f;
constexpr uint8_t MASK_OPACITY = 150;
constexpr float STENCIL_ALPHA_THRESHOLD = 0.5f;

// ScaleTo aims at absolute scales, so the pulse swings between the two values whatever the node's
// scale was: 0.6, 0.9, 0.6, 1.1 gives a 1.2 s cycle between 0.9 and 1.1.
engine::RepeatForever* pulse(float firstSeconds, float firstScale, float secondSeconds,
                             float secondScale) {
    return engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(firstSeconds, firstScale),
                                 engine::ScaleTo::create(secondSeconds, secondScale)));
}

}  // namespace

NewHandDialogue* NewHandDialogue::create(int dialogueId, const std::string& stencilImage,
                                         Node* target, Node* fingerTarget,
                                         engine::CallFunc* tapAction, float scale) {
    auto* overlay = new NewHandDialogue();
    overlay->scale_ = scale;
    // Held until the destructor, as the action may run long after create returns.
    engine::setRetained(overlay->tapAction_, tapAction);
    overlay->dialogueId_ = dialogueId;
    overlay->stencilImage_ = stencilImage;
    overlay->target_ = target;
    overlay->fingerTarget_ = fingerTarget;
    if (!overlay->init()) {
        delete overlay;
        return nullptr;
    }
    overlay->autorelease();
    return overlay;
}

NewHandDialogue::~NewHandDialogue() {
    engine::setRetained(tapAction_, static_cast<engine::CallFunc*>(nullptr));
}

bool NewHandDialogue::init() {
    if (!Layer::init() || !initDialogue()) {
        return false;
    }
    initClippingNode();
    return true;
}

bool NewHandDialogue::initDialogue() {
    const Size visible = engine::Director::getInstance()->getVisibleSize();
    // An id of -1 means no bubble; the hint or the mask is still built.
    if (dialogueId_ != -1) {
        Node* bubble = engine::LayoutLoader::createNode(BUBBLE_LAYOUT);
        auto* text = seekChildByNameWithRetType<engine::Text>(bubble, "Text_1");
        if (!text) {
            return false;
        }
        bubble->setScale(BUBBLE_SCALE);
        bubble->setContentSize(visible);
        engine::LayoutLoader::doLayout(bubble);
        addChild(bubble, BUBBLE_DEPTH);
        engine::Timeline* timeline = engine::LayoutLoader::createTimeline(BUBBLE_LAYOUT);
        bubble->runAction(timeline);
        timeline->gotoFrameAndPlay(0, false);
        text->setString(data::Dialogue::getInstance()->getNewHandDialogueByID(dialogueId_));
    }
    if (!target_) {
        engine::Sprite* hint = engine::Sprite::create("dianjirenyi.png");
        hint->setPosition(visible.width * 0.5f, visible.height - HINT_BELOW_TOP);
        addChild(hint, BUBBLE_DEPTH, "hint");
        hint->runAction(pulse(0.6f, 0.9f, 0.6f, 1.1f));
        if (tapAction_) {
            addTouchListener()->onTouchBegan = [this](engine::Touch*, engine::Event*) {
                tapOnce();
                return true;
            };
        }
    }
    return true;
}

void NewHandDialogue::initClippingNode() {
    if (!target_) {
        return;
    }
    // A separate finger target moves both the finger and the touchable box; the hole stays at
    // target_.
    if (!fingerTarget_) {
        fingerTarget_ = target_;
    }
    // World positions are used as child positions, which needs this overlay to sit unscaled at the
    // world origin.
    const Vec2 hole = worldPosition(target_);
    const Vec2 pointed = worldPosition(fingerTarget_);

    engine::Sprite* stencil = engine::Sprite::create(stencilImage_);
    stencil->setPosition(hole);
    // A scale of 0 keeps the stencil picture at its own size.
    if (scale_ != 0.0f) {
        stencil->setScale(scale_);
    }

    engine::Sprite* finger = engine::Sprite::create("finger.png");
    finger->setScale(FINGER_SCALE);
    finger->setPosition(pointed + FINGER_OFFSET);
    addChild(finger, FINGER_DEPTH, "finger");
    finger->runAction(pulse(0.7f, 1.2f, 0.5f, 0.9f));

    engine::ClippingNode* mask = engine::ClippingNode::create(stencil);
    mask->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, MASK_OPACITY)));
    // Inverted, the dark layer is drawn everywhere but inside the stencil; the alpha threshold
    // lets the picture's shape, not its rectangle, cut the hole.
    mask->setInverted(true);
    mask->setAlphaThreshold(STENCIL_ALPHA_THRESHOLD);
    addChild(mask, MASK_DEPTH, "mask");

    // The box is taken now, with the hole and the finger, so the filter matches what the player
    // sees and never reads a target its creator may since have removed.
    const Size box = fingerTarget_->getBoundingBox().size;
    // The box is centred on the pointed position: at (300, 200) with a size of 100 by 60 it runs
    // from (250, 170) to (350, 230).
    const engine::Rect allowed(pointed.x - box.width / 2, pointed.y - box.height / 2, box.width,
                               box.height);
    engine::EventListenerTouchOneByOne* filter = addTouchListener();
    filter->onTouchBegan = [this, filter, allowed](engine::Touch* touch, engine::Event*) {
        const bool passes = allowed.containsPoint(touch->getLocation());
        // Decided anew for each touch: inside the box it isn't swallowed and can reach the widgets
        // below, outside it stops here. Swallowing works only for a claimed touch, hence true in
        // both cases.
        filter->setSwallowTouches(!passes);
        if (passes) {
            tapOnce();
        }
        return true;
    };
}

engine::EventListenerTouchOneByOne* NewHandDialogue::addTouchListener() {
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, this);
    return listener;
}

void NewHandDialogue::tapOnce() {
    if (!tapAction_ || tapped_) {
        return;
    }
    // Set before the action starts, so repeated taps can't run the same action object twice; the
    // filter goes on sorting touches as before.
    tapped_ = true;
    runAction(tapAction_);
}
