/*
 * Shows the novice pack in a pop-up and lets the player take it. init fills the layout with the
 * general's picture and name and the gold amount, then showState chooses between the take button
 * and Button_3 by the data model's flag. The pop-up keeps no copy of that flag, so buyCallback
 * asks the model for the pack and runs showState again to show what came of it.
 */
#include "shop/NoviceBag.h"

#include <string>

#include "core/UIHelpers.h"
#include "data/General.h"
#include "data/Huodong.h"
#include "engine/base/Create.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "home/PopUpSetUp.h"

using TouchType = engine::Widget::TouchEventType;

NoviceBag* NoviceBag::create() {
    return engine::createWithInit<NoviceBag>();
}

bool NoviceBag::init() {
    if (!PopBase::init()) {
        return false;
    }
    root_ = addCentredLayout(this, "xinshoulibao.csb");
    auto* icon = seekChildByNameWithRetType<engine::ImageView>(root_, "icon");
    auto* take = seekChildByNameWithRetType<engine::Button>(root_, "Button_1");
    // Button_3 is looked up here only to prove that it exists, because showState uses it without a
    // test.
    if (!icon || !take || !seekChildByName(root_, "Button_3")) {
        return false;
    }
    data::Huodong* offers = data::Huodong::getInstance();
    engine::VariantMap general =
        data::General::getInstance()->getGeneralByGID(offers->getXinshouGid());
    icon->loadTexture(general["photoname"].asString());
    setChildText(root_, "name", general["name"].asString());
    setChildText(root_, "coin", std::to_string(offers->getXinshouCoin()));
    take->setPressedActionEnabled(true);
    onTouch(take, this, &NoviceBag::buyCallback);
    showState();
    touchBackground(root_, "beijing", this, &NoviceBag::cancelCallback);
    return true;
}

void NoviceBag::showState() {
    const bool taken = data::Huodong::getInstance()->getXinShouRevOrnot() != 0;
    seekChildByName(root_, "Button_3")->setVisible(taken);
    auto* take = seekChildByNameWithRetType<engine::Button>(root_, "Button_1");
    take->setVisible(!taken);
    // Hidden and untouchable go together, so a pack already taken leaves nothing to tap.
    take->setTouchEnabled(!taken);
}

void NoviceBag::buyCallback(engine::Ref*, TouchType type) {
    if (type != TouchType::ENDED) {
        return;
    }
    data::Huodong::getInstance()->takeXinshouLibao();
    showState();
}

void NoviceBag::cancelCallback(engine::Ref*, TouchType type) {
    if (type == TouchType::ENDED) {
        moveOut();
    }
}
