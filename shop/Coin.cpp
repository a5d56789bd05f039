#include "shop/Coin.h"

#include "core/EventNames.h"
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

struct GoldPack {
    const char* area;     // the touch area
    const char* picture;  // the image its press scales
    TouchCallback<Coin> callback;
    int price;         // yuanbao
    const char* item;  // analytics
    // The first pack clicks once more before its outcome.
    bool clicksFirst;
};

// By the purchase desk's pack number, from 1; the desk holds the gold of each.
const GoldPack kPacks[] = {
    {"goumai1jia", "goumai1button", &Coin::buy1Callback, 50, "COIN_TEN_THOUSAND", true},
    {"goumai2jia", "goumai2button", &Coin::buy2Callback, 450, "COIN_HUNDRED_THOUSAND", false},
};
constexpr int LABEL_DEPTH = 100;

}  // namespace

Coin* Coin::create() {
    return engine::createWithInit<Coin>();
}

bool Coin::init() {
    if (!LayerBase::init()) {
        return false;
    }
    root_ = Shop::addTabLayout(this, "jinbigoumai.csb");
    auto* back = seekChildByNameWithRetType<Widget>(root_, "gobackjia");
    if (!back) {
        return false;
    }
    onTouch(back, this, &Coin::closeCallback);
    for (int n = 0; n < 2; ++n) {
        packs_[n] = seekChildByNameWithRetType<Widget>(root_, kPacks[n].area);
        if (!packs_[n]) {
            return false;
        }
        onTouch(packs_[n], this, kPacks[n].callback);
    }
    return true;
}

void Coin::buy1Callback(engine::Ref*, Widget::TouchEventType type) {
    buy(type, 1);
}

void Coin::buy2Callback(engine::Ref*, Widget::TouchEventType type) {
    buy(type, 2);
}

void Coin::buy(Widget::TouchEventType type, int pack) {
    const GoldPack& offer = kPacks[pack - 1];
    pressLook(seekChildByName(root_, offer.picture), type);
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    data::Music* music = data::Music::getInstance();
    if (offer.clicksFirst) {
        music->playEffect(data::Music::NONAME);
    }
    if (data::User::getInstance()->getYuanbao() < offer.price) {
        music->playEffect(data::Music::TIPS);
        custom::send(YUANBAO_SHAO);
        return;
    }
    music->playEffect(data::Music::NONAME);
    if (!Shop::paidFor(ITEM_GOLD, pack, offer.price)) {
        return;
    }
    addChild(yuanbaoLabelUpEffects("购买成功", packs_[pack - 1]), LABEL_DEPTH);
    umeng::MobClickCpp::buy(offer.item, 1, offer.price);
    umeng::MobClickCpp::eventWithAttributesString("get_gold", "", offer.price);
}

void Coin::closeCallback(engine::Ref*, Widget::TouchEventType type) {
    Shop::backCallback(root_, type);
}
