#include "shop/Yuanbao.h"

#include "core/UIHelpers.h"
#include "data/Music.h"
#include "data/User.h"
#include "engine/base/Create.h"
#include "engine/scene/Label.h"
#include "home/PopUpSetUp.h"
#include "sdk/MobClickCpp.h"
#include "shop/Shop.h"

using engine::Widget;

namespace {

struct YuanbaoPack {
    const char* area;     // the touch area
    const char* picture;  // the image its press scales
    TouchCallback<Yuanbao> callback;
    int yuanbao;
    double cash;
};

const YuanbaoPack kPacks[] = {
    {"goumai1jia", "goumai1button", &Yuanbao::buy1Callback, 75, 5.0},
    {"goumai2jia", "goumai2button", &Yuanbao::buy2Callback, 195, 10.0},
    {"goumai3jia", "goumai3button", &Yuanbao::buy3Callback, 335, 15.0},
};
constexpr int PAYMENT_SOURCE = 1;
constexpr int LABEL_DEPTH = 100;

}  // namespace

Yuanbao* Yuanbao::create() {
    return engine::createWithInit<Yuanbao>();
}

bool Yuanbao::init() {
    if (!LayerBase::init()) {
        return false;
    }
    root_ = Shop::addTabLayout(this, "yuanbaogoumai.csb");
    auto* back = seekChildByNameWithRetType<Widget>(root_, "gobackjia");
    if (!back) {
        return false;
    }
    onTouch(back, this, &Yuanbao::closeCallback);
    for (int n = 0; n < 3; ++n) {
        packs_[n] = seekChildByNameWithRetType<Widget>(root_, kPacks[n].area);
        if (!packs_[n]) {
            return false;
        }
        onTouch(packs_[n], this, kPacks[n].callback);
    }
    return true;
}

void Yuanbao::buy1Callback(engine::Ref* sender, Widget::TouchEventType type) {
    buy(sender, type, 0);
}

void Yuanbao::buy2Callback(engine::Ref* sender, Widget::TouchEventType type) {
    buy(sender, type, 1);
}

void Yuanbao::buy3Callback(engine::Ref* sender, Widget::TouchEventType type) {
    buy(sender, type, 2);
}

void Yuanbao::buy(engine::Ref*, Widget::TouchEventType type, int pack) {
    const YuanbaoPack& offer = kPacks[pack];
    pressLook(seekChildByName(root_, offer.picture), type);
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    // A credit that could not be stored is neither shown nor reported as bought.
    if (!data::User::getInstance()->yuanbaoPlus(offer.yuanbao)) {
        return;
    }
    addChild(yuanbaoLabelUpEffects("购买成功", packs_[pack]), LABEL_DEPTH);
    umeng::MobClickCpp::pay(offer.cash, PAYMENT_SOURCE, offer.yuanbao);
}

void Yuanbao::closeCallback(engine::Ref*, Widget::TouchEventType type) {
    Shop::backCallback(root_, type);
}
