/*
 * Lets the player pick how many pieces of one goods to sell and sells them on confirmation. The
 * count, its limit and the total live in count_, which also handles the step buttons; the
 * callbacks here only tell it which button is meant and lend it this node for the hold timer.
 * okCallback is where the chosen count reaches the goods model.
 */
#include "shop/SaleGoods.h"

#include "core/UIHelpers.h"
#include "data/Goods.h"
#include "data/Music.h"
#include "engine/base/Create.h"
#include "home/PopUpSetUp.h"

using engine::Widget;
using TouchType = engine::Widget::TouchEventType;

SaleGoods* SaleGoods::create(int goodsId, int owned) {
    return engine::createWithInit<SaleGoods>(goodsId, owned);
}

bool SaleGoods::init(int goodsId, int owned) {
    if (!PopBase::init()) {
        return false;
    }
    goodsId_ = goodsId;
    const int price = data::Goods::getInstance()->getGoodsByGoodsid(goodsId)["price"].asInt();
    root_ = addCentredLayout(this, "maichu2.csb");
    auto* add = seekChildByNameWithRetType<Widget>(root_, "addjia");
    auto* abstract = seekChildByNameWithRetType<Widget>(root_, "abstractjia");
    auto* ok = seekChildByNameWithRetType<Widget>(root_, "quedingjia");
    auto* cancel = seekChildByNameWithRetType<Widget>(root_, "quxiaojia");
    // count_ needs the owned number and the price of one piece before a button can work, so it is
    // set up before the touch handlers are attached.
    if (!count_.init(root_, owned, price) || !add || !abstract || !ok || !cancel) {
        return false;
    }
    stretchBackground(root_, "beijing");
    onTouch(add, this, &SaleGoods::fragmentNumberAddCallback);
    onTouch(abstract, this, &SaleGoods::fragmentNumberAbstractCallback);
    onTouch(ok, this, &SaleGoods::okCallback);
    onTouch(cancel, this, &SaleGoods::cancelCallback);
    return true;
}

void SaleGoods::fragmentNumberAddCallback(engine::Ref*, TouchType type) {
    // A held button comes back through judgeStatusAdd, which ticks the same button that was
    // pressed.
    count_.press(this, count_.add, type, [this](float dt) { judgeStatusAdd(dt); });
}

void SaleGoods::fragmentNumberAbstractCallback(engine::Ref*, TouchType type) {
    count_.press(this, count_.abstract, type, [this](float dt) { judgeStatusAbstract(dt); });
}

void SaleGoods::judgeStatusAdd(float) {
    count_.tick(count_.add);
}

void SaleGoods::judgeStatusAbstract(float) {
    count_.tick(count_.abstract);
}

void SaleGoods::okCallback(engine::Ref*, TouchType type) {
    pressLook(seekChildByName(root_, "ButtonOk"), type);
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    data::Goods::getInstance()->saleGood(goodsId_, count_.count());
    // Comes last because goodsId_ and count_ belong to this pop-up, which may be gone once its
    // parent lets go of it.
    removeFromParent();
}

void SaleGoods::cancelCallback(engine::Ref*, TouchType type) {
    pressLook(seekChildByName(root_, "ButtonCancel"), type);
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    moveOut();
}
