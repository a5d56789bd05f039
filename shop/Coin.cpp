/*
 * Offers two gold packs on a shop tab, with one table tying each pack's touch area to its
 * callback. Both callbacks meet in one buying routine, which leaves the purchase to the shop's
 * shared code and adds the label and the statistics only when that reports success.
 */
#include "shop/Coin.h"

#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "engine/base/Create.h"
#include "engine/scene/Label.h"
#include "home/CoinPop.h"
#include "home/PopUpSetUp.h"
#include "sdk/MobClickCpp.h"
#include "shop/Shop.h"

using engine::Widget;

namespace {

struct GoldPack {
    Shop::Pack pack;
    TouchCallback<Coin> callback;
};

// The gold shop's packs, by the desk's pack number from 1.
const GoldPack kPacks[] = {
    {{ITEM_GOLD, 1, "goumai1jia", "goumai1button", CoinPop::PACKS[0].price, true},
     &Coin::buy1Callback},
    {{ITEM_GOLD, 2, "goumai2jia", "goumai2button", CoinPop::PACKS[1].price, false},
     &Coin::buy2Callback},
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
    if (!root_) {
        return false;
    }
    for (int n = 0; n < 2; ++n) {
        // Kept because the success label is placed by the pack that was bought.
        packs_[n] = seekChildByNameWithRetType<Widget>(root_, kPacks[n].pack.area);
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

// Runs for every touch event of a pack. The number counts from 1 and both tables from 0, so pack 2
// uses entry 1 of each.
void Coin::buy(Widget::TouchEventType type, int pack) {
    // False ends the matter here, with no label or report; the last argument is what a shortage of
    // yuanbao triggers.
    if (!Shop::buyPack(root_, kPacks[pack - 1].pack, type, [] { custom::send(YUANBAO_SHAO); })) {
        return;
    }
    const CoinPop::Pack& offer = CoinPop::PACKS[pack - 1];
    addChild(yuanbaoLabelUpEffects("购买成功", packs_[pack - 1]), LABEL_DEPTH);
    umeng::MobClickCpp::buy(offer.item, 1, offer.price);
    umeng::MobClickCpp::eventWithAttributesString("get_gold", "", offer.price);
}

void Coin::closeCallback(engine::Ref*, Widget::TouchEventType type) {
    Shop::backCallback(root_, type);
}
