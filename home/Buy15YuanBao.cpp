/*
 * Builds the pack pop-up from its layout and handles its two buttons, which act only on the ENDED
 * touch event. Setup fails as soon as one button cannot be wired. Both handlers put the token
 * offer on the parent first and only then leave, one at once and the other through moveOut().
 */
#include "home/Buy15YuanBao.h"

#include "core/UIHelpers.h"
#include "data/Music.h"
#include "data/User.h"
#include "engine/base/Create.h"
#include "engine/ui/Button.h"
#include "home/BuyLing.h"
#include "home/PopUpSetUp.h"

using engine::Widget;

namespace {

// The token offer comes back beside the pack offer as it leaves.
void offerTokensAgain(engine::Node* parent) {
    if (parent) {
        parent->addChild(BuyLing::create(), 100);
    }
}

}  // namespace

Buy15YuanBao* Buy15YuanBao::create() {
    return engine::createWithInit<Buy15YuanBao>();
}

bool Buy15YuanBao::init() {
    if (!PopBase::init()) {
        return false;
    }
    // Runs on while the battle beneath is paused.
    setTag(PAUSE_EXEMPT_TAG);
    engine::Node* root = addCentredLayout(this, "15yuanbao.csb");
    stretchBackground(root, "Image_1");
    return pressButton(root, "okbutton", this, &Buy15YuanBao::okCallback) &&
           pressButton(root, "cancelbutton", this, &Buy15YuanBao::cancelCallback);
}

void Buy15YuanBao::okCallback(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    data::User::getInstance()->yuanbaoPlus(YUANBAO);
    // This must come before the removal: a node taken out of the tree has no parent, so
    // getParent() would give null and no token offer would be added.
    offerTokensAgain(getParent());
    removeFromParentAndCleanup(true);
}

void Buy15YuanBao::cancelCallback(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    offerTokensAgain(getParent());
    moveOut();
}
