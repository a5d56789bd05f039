/*
 * Shows a fixed pop-up whose only action is to slide out when its close button is released.
 */
#include "shop/FirstCharge.h"

#include "engine/base/Create.h"
#include "home/PopUpSetUp.h"

FirstCharge* FirstCharge::create() {
    return engine::createWithInit<FirstCharge>();
}

bool FirstCharge::init() {
    if (!PopBase::init()) {
        return false;
    }
    engine::Node* root = addCentredLayout(this, "shouchongjiangli2.csb");
    // The button decides success: without it the player could not close the pop-up.
    return pressButton(root, "cancel", this, &FirstCharge::cancelCallback) != nullptr;
}

void FirstCharge::cancelCallback(engine::Ref*, engine::Widget::TouchEventType type) {
    if (type == engine::Widget::TouchEventType::ENDED) {
        moveOut();
    }
}
