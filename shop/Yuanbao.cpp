#include "shop/Yuanbao.h"

#include "core/UIHelpers.h"
#include "data/Music.h"
#include "data/User.h"
#include "engine/base/Create.h"
#include "engine/scene/Label.h"
#include "home/PopUpSetUp.h"
#include "home/YuanbaoPop.h"
#include "sdk/MobClickCpp.h"
#include "shop/Shop.h"

using engine::Widget;

namespace {

struct YuanbaoButton {
    const char* area;     // the touch area
    const char* picture;  // the image its press scales
    TouchCallback<Yuanbao> callback;
};

// The packs of the yuanbao shop, button by button.
const YuanbaoButton kButtons[] = {
    {"goumai1jia", "goumai1button", &Yuanbao::buy1Callback},
    {"goumai2jia", "goumai2button", &Yuanbao::buy2Callback},
    {"goumai3jia", "goumai3button", &Yuanbao::buy3Callback},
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
    if (!root_) {
        return false;
    }
    for (int n = 0; n < 3; ++n) {
        packs_[n] = seekChildByNameWithRetType<Widget>(root_, kButtons[n].area);
        if (!packs_[n]) {
            return false;
        }
        onTouch(packs_[n], this, kButtons[n].callback);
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
    const YuanbaoPop::Pack& offer = YuanbaoPop::PACKS[pack];
    pressLook(seekChildByName(root_, kButtons[pack].picture), type);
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
