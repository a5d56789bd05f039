/*
 * Builds a centred pop-up from its layout and wires two buttons to it, one that plays an effect on
 * release and one that hands its touches to the shared closing helper.
 */
#include "home/NetworkConnect.h"

#include "core/UIHelpers.h"
#include "data/Music.h"
#include "engine/base/Create.h"
#include "engine/ui/Button.h"
#include "home/PopUpSetUp.h"

using engine::Widget;

NetworkConnect* NetworkConnect::create() {
    return engine::createWithInit<NetworkConnect>();
}

bool NetworkConnect::init() {
    if (!PopBase::init()) {
        return false;
    }
    engine::Node* root = addCentredLayout(this, "wangluolianjie.csb");
    stretchBackground(root, "Image_2");
    // The && stops at the first false, so a failed retry button fails init before the cancel
    // button is tried.
    return pressButton(root, "retrybutton", this, &NetworkConnect::retryCallback) &&
           pressButton(root, "cancelbutton", this, &NetworkConnect::cancelCallback);
}

void NetworkConnect::retryCallback(engine::Ref*, Widget::TouchEventType type) {
    if (type == Widget::TouchEventType::ENDED) {
        data::Music::getInstance()->playEffect(data::Music::NONAME);
    }
}

void NetworkConnect::cancelCallback(engine::Ref*, Widget::TouchEventType type) {
    closeOnRelease(this, type);
}
