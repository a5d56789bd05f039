/*
 * Asks whether to go to the yuanbao shop and reports a yes with the opener's number. Touches land
 * on the two jia buttons, while the press effect goes to the separate nodes okbutton and
 * cancelbutton. Only a release acts, and both answers close the pop-up.
 */
#include "home/BuyYuanbao.h"

#include "core/Event.h"
#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/Music.h"
#include "engine/base/Create.h"
#include "engine/ui/Button.h"
#include "home/PopUpSetUp.h"

using engine::Widget;

BuyYuanbao* BuyYuanbao::create(int source) {
    return engine::createWithInit<BuyYuanbao>(source);
}

bool BuyYuanbao::init(int source) {
    if (!PopBase::init()) {
        return false;
    }
    source_ = source;
    root_ = addCentredLayout(this, "shangchengyuanbaogoumai.csb");
    auto* ok = seekChildByNameWithRetType<engine::Button>(root_, "okbuttonjia");
    auto* cancel = seekChildByNameWithRetType<engine::Button>(root_, "cancelbuttonjia");
    // Both buttons are required before any listener is attached; a missing one makes init fail.
    if (!ok || !cancel) {
        return false;
    }
    stretchBackground(root_, "Image_2");
    onTouch(ok, this, &BuyYuanbao::okCallback);
    onTouch(cancel, this, &BuyYuanbao::cancelCallback);
    return true;
}

void BuyYuanbao::okCallback(engine::Ref*, Widget::TouchEventType type) {
    pressLook(seekChildByName(root_, "okbutton"), type);
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::TIPS);
    // source_ goes out exactly as create received it, so the receiver can tell which opener asked.
    custom::send(YUANBAO_GOUMAI_TIAOZHUAN, source_);
    moveOut();
}

void BuyYuanbao::cancelCallback(engine::Ref*, Widget::TouchEventType type) {
    pressLook(seekChildByName(root_, "cancelbutton"), type);
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    moveOut();
}
