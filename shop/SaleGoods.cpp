#include "shop/SaleGoods.h"

#include <string>

#include "core/UIHelpers.h"
#include "data/Goods.h"
#include "data/Music.h"
#include "engine/base/Create.h"
#include "engine/ui/Text.h"
#include "home/PopUpSetUp.h"

using engine::Widget;
using TouchType = engine::Widget::TouchEventType;

namespace {

constexpr float HOLD_TICK = 0.2f;
// From the fourth tick on (0.8 s after the press) every tick is a step.
constexpr int TICKS_BEFORE_REPEAT = 3;

}  // namespace

SaleGoods* SaleGoods::create(int goodsId, int owned) {
    return engine::createWithInit<SaleGoods>(goodsId, owned);
}

bool SaleGoods::init(int goodsId, int owned) {
    if (!PopBase::init()) {
        return false;
    }
    goodsId_ = goodsId;
    owned_ = owned;
    price_ = data::Goods::getInstance()->getGoodsByGoodsid(goodsId)["price"].asInt();
    root_ = addCentredLayout(this, "maichu2.csb");
    count_ = seekChildByNameWithRetType<engine::Text>(root_, "fragmentNumber");
    total_ = seekChildByNameWithRetType<engine::Text>(root_, "goldnumber");
    auto* add = seekChildByNameWithRetType<Widget>(root_, "addjia");
    auto* abstract = seekChildByNameWithRetType<Widget>(root_, "abstractjia");
    auto* ok = seekChildByNameWithRetType<Widget>(root_, "quedingjia");
    auto* cancel = seekChildByNameWithRetType<Widget>(root_, "quxiaojia");
    if (!count_ || !total_ || !add || !abstract || !ok || !cancel) {
        return false;
    }
    stretchBackground(root_, "beijing");
    count_->setString("0");
    total_->setString("0");
    onTouch(add, this, &SaleGoods::fragmentNumberAddCallback);
    onTouch(abstract, this, &SaleGoods::fragmentNumberAbstractCallback);
    onTouch(ok, this, &SaleGoods::okCallback);
    onTouch(cancel, this, &SaleGoods::cancelCallback);
    return true;
}

void SaleGoods::fragmentNumberAddCallback(engine::Ref*, TouchType type) {
    press(add_, type, [this](float dt) { judgeStatusAdd(dt); });
}

void SaleGoods::fragmentNumberAbstractCallback(engine::Ref*, TouchType type) {
    press(abstract_, type, [this](float dt) { judgeStatusAbstract(dt); });
}

void SaleGoods::judgeStatusAdd(float) {
    tick(add_);
}

void SaleGoods::judgeStatusAbstract(float) {
    tick(abstract_);
}

void SaleGoods::press(Hold& hold, TouchType type, const std::function<void(float)>& timer) {
    if (type == TouchType::BEGAN) {
        pressLook(seekChildByName(root_, hold.picture), type);
        hold.held = true;
        hold.ticks = 0;
        schedule(timer, HOLD_TICK, hold.timer);
    } else if (type == TouchType::ENDED || type == TouchType::CANCELED) {
        // A finger that slid off stops the repeat too, without a step.
        pressLook(seekChildByName(root_, hold.picture), type);
        hold.held = false;
        unschedule(hold.timer);
        if (type == TouchType::ENDED) {
            data::Music::getInstance()->playEffect(data::Music::NONAME);
            applyStep(hold.step);
        }
    }
}

void SaleGoods::tick(Hold& hold) {
    if (!hold.held) {
        return;
    }
    if (++hold.ticks > TICKS_BEFORE_REPEAT) {
        applyStep(hold.step);
    }
}

void SaleGoods::applyStep(int step) {
    const int count = std::stoi(count_->getString()) + step;
    if (count < 0 || count > owned_) {
        return;
    }
    count_->setString(std::to_string(count));
    total_->setString(std::to_string(int64_t{count} * price_));
}

void SaleGoods::okCallback(engine::Ref*, TouchType type) {
    pressLook(seekChildByName(root_, "ButtonOk"), type);
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    data::Goods::getInstance()->saleGood(goodsId_, std::stoi(count_->getString()));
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
