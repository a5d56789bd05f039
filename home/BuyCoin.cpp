/*
 * Shows the gold prompt and, on confirmation, sends an event with the number given at creation.
 * Nothing is bought or credited here; that number is kept from init() until the event goes out, so
 * listeners can tell which caller opened the prompt.
 */
#include "home/BuyCoin.h"

#include "core/Event.h"
#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/Music.h"
#include "engine/base/Create.h"
#include "engine/ui/Button.h"
#include "home/PopUpSetUp.h"

using engine::Widget;

BuyCoin* BuyCoin::create(int source) {
    return engine::createWithInit<BuyCoin>(source);
}

bool BuyCoin::init(int source) {
    if (!PopBase::init()) {
        return false;
    }
    source_ = source;
    root_ = addCentredLayout(this, "jinbibuzu.csb");
    return pressButton(root_, "Button_1", this, &BuyCoin::okCallback) &&
           pressButton(root_, "Button_2", this, &BuyCoin::cancelCallback);
}

void BuyCoin::okCallback(engine::Ref*, Widget::TouchEventType type) {
    // Called for every touch event, ahead of the ENDED check, so the look is updated on the other
    // touch phases too.
    pressLook(seekChildByName(root_, "okbutton"), type);
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    custom::send(JINBI_GOUMAI_TIAOZHUAN, source_);
    moveOut();
}

void BuyCoin::cancelCallback(engine::Ref*, Widget::TouchEventType type) {
    pressLook(seekChildByName(root_, "cancelbutton"), type);
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    moveOut();
}
