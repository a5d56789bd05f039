/*
 * Sells one chariot: setup binds the chariot's id into the buy button's listener, and the handler
 * compares the price with the yuanbao balance. A short balance is announced and ends the pop-up;
 * otherwise the data model makes the purchase, with the sortie flag set around it.
 */
#include "home/BuyChariot.h"

#include "core/Event.h"
#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/Chariot.h"
#include "data/Game.h"
#include "data/Music.h"
#include "data/User.h"
#include "engine/base/Create.h"
#include "engine/ui/Button.h"
#include "home/PopUpSetUp.h"

using engine::Widget;

BuyChariot* BuyChariot::create(int cid) {
    return engine::createWithInit<BuyChariot>(cid);
}

bool BuyChariot::init(int cid) {
    if (!PopBase::init()) {
        return false;
    }
    root_ = addCentredLayout(this, "buychariot.csb");
    auto* buy = seekChildByNameWithRetType<engine::Button>(root_, "Button_1");
    if (!buy || !pressButton(root_, "Button_2", this, &BuyChariot::cancelCallback)) {
        return false;
    }
    stretchBackground(root_, "Image_6");
    buy->setPressedActionEnabled(true);
    // The touch listener receives only the sender and the event type, so the lambda carries `cid`
    // along to the handler.
    buy->addTouchEventListener([this, cid](engine::Ref* sender, Widget::TouchEventType type) {
        buyCallback(sender, type, cid);
    });
    return true;
}

void BuyChariot::buyCallback(engine::Ref*, Widget::TouchEventType type, int cid) {
    pressLook(seekChildByName(root_, "goumai"), type);
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    data::Chariot* chariots = data::Chariot::getInstance();
    data::User* user = data::User::getInstance();
    const int price = chariots->getChariotByCid(cid)["price"].asInt();
    // A balance equal to the price is enough: at a price of 100, 100 yuanbao goes on to the
    // purchase and 99 is turned away.
    if (user->getYuanbao() < price) {
        custom::send(YUANBAO_BUZU, SOURCE);
        removeFromParentAndCleanup(true);
        return;
    }
    // The purchase marks the chariot bought itself. The sortie flag is read by the home scene
    // while the purchase is announced; a purchase that did not happen must not leave it set
    // for a later one elsewhere.
    const bool ownedBefore = chariots->isHaveChariotByCid(cid);
    user->setUserChuzhengBuyChariot(1);
    data::Game::getInstance()->buyGoods(ITEM_CHARIOT, cid);
    // The flag stays 1 only if the chariot was not owned before and is owned now. Owned before
    // gives true at the first test, and a failed purchase gives true at the second; both reset it
    // to 0. That is why ownership has to be read before buyGoods().
    if (ownedBefore || !chariots->isHaveChariotByCid(cid)) {
        user->setUserChuzhengBuyChariot(0);
    }
    moveOut();
}

void BuyChariot::cancelCallback(engine::Ref*, Widget::TouchEventType type) {
    pressLook(seekChildByName(root_, "cancel"), type);
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    moveOut();
}
