/*
 * Lets the player choose how many fragments of one general to sell and then sells them. The shared
 * counter count_ holds the number, its limits and the price, and reacts to plus and minus. The
 * button handlers here pass presses and repeats on to it, and okCallback() hands its final count
 * to the data model. The general's id is not stored: the handlers get it from the lambdas bound in
 * init().
 */
#include "growth/SalePop.h"

#include "core/UIHelpers.h"
#include "data/FragmentPrice.h"
#include "data/General.h"
#include "data/Music.h"
#include "engine/base/Create.h"
#include "home/PopUpSetUp.h"

using engine::Widget;
using TouchType = engine::Widget::TouchEventType;

SalePop* SalePop::create(int gid, int owned) {
    return engine::createWithInit<SalePop>(gid, owned);
}

bool SalePop::init(int gid, int owned) {
    if (!PopBase::init()) {
        return false;
    }
    // The price depends on the general's quality alone and is read once, so it stays fixed while
    // the pop-up is open.
    const int unitPrice = data::FragmentPrice::getInstance()->getFragmentPriceByQuality(
        data::General::getInstance()->getGeneralQuality(gid));
    root_ = addCentredLayout(this, "maichu2.csb");
    auto* add = seekChildByNameWithRetType<Widget>(root_, "addjia");
    auto* abstract = seekChildByNameWithRetType<Widget>(root_, "abstractjia");
    auto* ok = seekChildByNameWithRetType<Widget>(root_, "quedingjia");
    auto* cancel = seekChildByNameWithRetType<Widget>(root_, "quxiaojia");
    // The counter and the four buttons are checked together before any handler is bound, so the
    // bindings below need no null tests.
    if (!count_.init(root_, owned, unitPrice) || !add || !abstract || !ok || !cancel) {
        return false;
    }
    stretchBackground(root_, "beijing");
    onTouch(add, this, &SalePop::fragmentNumberAddCallback);
    abstract->addTouchEventListener([this, gid](engine::Ref* sender, TouchType type) {
        fragmentNumberAbstractCallback(sender, type, gid);
    });
    ok->addTouchEventListener(
        [this, gid](engine::Ref* sender, TouchType type) { okCallback(sender, type, gid); });
    onTouch(cancel, this, &SalePop::cancelCallback);
    return true;
}

void SalePop::fragmentNumberAddCallback(engine::Ref*, TouchType type) {
    // The counter gets the repeat as a callback, which leads back to tick() on the same button
    // while it is held.
    count_.press(this, count_.add, type, [this](float dt) { judgeStatusAdd(dt); });
}

void SalePop::fragmentNumberAbstractCallback(engine::Ref*, TouchType type, int) {
    count_.press(this, count_.abstract, type, [this](float dt) { judgeStatusAbstract(dt); });
}

void SalePop::judgeStatusAdd(float) {
    count_.tick(count_.add);
}

void SalePop::judgeStatusAbstract(float) {
    count_.tick(count_.abstract);
}

void SalePop::okCallback(engine::Ref*, TouchType type, int gid) {
    pressLook(seekChildByName(root_, "ButtonOk"), type);
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    data::General::getInstance()->saleUserGeneralFragment(gid, count_.count());
    // After a sale the pop-up is removed directly, while cancelling goes through moveOut().
    removeFromParent();
}

void SalePop::cancelCallback(engine::Ref*, TouchType type) {
    pressLook(seekChildByName(root_, "ButtonCancel"), type);
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    moveOut();
}
