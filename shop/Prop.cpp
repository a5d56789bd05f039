#include "shop/Prop.h"

#include <string>

#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/Goods.h"
#include "data/Music.h"
#include "data/User.h"
#include "engine/base/Create.h"
#include "engine/scene/Label.h"
#include "home/BuyYuanbao.h"
#include "home/PopUpSetUp.h"
#include "home/YuanbaoPop.h"
#include "shop/Shop.h"

using engine::Widget;

namespace {

struct TokenPack {
    const char* area;     // the touch area
    const char* picture;  // the image its press scales
    TouchCallback<Prop> callback;
    int price;  // yuanbao
    // The first pack clicks once more before its outcome.
    bool clicksFirst;
};

const TokenPack kPacks[] = {
    {"goumai1jia", "goumai1button", &Prop::buy1Callback, 100, true},
    {"goumai2jia", "goumai2button", &Prop::buy2Callback, 200, false},
};
constexpr int TOKENS = 5;
constexpr int PROMPT_DEPTH = 1;
constexpr int SHOP_DEPTH = 100;
constexpr int LABEL_DEPTH = 100;

}  // namespace

Prop* Prop::create() {
    return engine::createWithInit<Prop>();
}

bool Prop::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    root_ = Shop::addTabLayout(this, "daojugoumai.csb");
    auto* back = seekChildByNameWithRetType<Widget>(root_, "gobackjia");
    if (!back || !seekChildByName(root_, "propnumber")) {
        return false;
    }
    onTouch(back, this, &Prop::closeCallback);
    for (int n = 0; n < 2; ++n) {
        packs_[n] = seekChildByNameWithRetType<Widget>(root_, kPacks[n].area);
        if (!packs_[n]) {
            return false;
        }
        onTouch(packs_[n], this, kPacks[n].callback);
    }
    setChildText(root_, "propnumber",
                 std::to_string(data::Goods::getInstance()->getGoodsNumByGoodsid(TOKENS)));

    addListener(BUY_GOODS_OVER, [this](const engine::VariantMap& outcome) {
        auto result = outcome.find("result");
        auto num = outcome.find("num");
        if (result != outcome.end() && result->second.asString() == "success" &&
            num != outcome.end()) {
            setChildText(root_, "propnumber", num->second.asString());
        }
    });
    addListener(YUANBAO_GOUMAI_TIAOZHUAN, [this](int source) {
        if (source == SOURCE) {
            if (YuanbaoPop* shop = YuanbaoPop::create()) {
                addChild(shop, SHOP_DEPTH);
            }
        }
    });
    return true;
}

void Prop::buy1Callback(engine::Ref*, Widget::TouchEventType type) {
    buy(type, 1);
}

void Prop::buy2Callback(engine::Ref*, Widget::TouchEventType type) {
    buy(type, 2);
}

void Prop::buy(Widget::TouchEventType type, int pack) {
    const TokenPack& offer = kPacks[pack - 1];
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
        if (BuyYuanbao* prompt = BuyYuanbao::create(SOURCE)) {
            addChild(prompt, PROMPT_DEPTH);
        }
        custom::send(HIDE_DILAN);
        return;
    }
    music->playEffect(data::Music::NONAME);
    if (!Shop::paidFor(ITEM_PROP, pack, offer.price)) {
        return;
    }
    addChild(yuanbaoLabelUpEffects("购买成功", packs_[pack - 1]), LABEL_DEPTH);
}

void Prop::closeCallback(engine::Ref*, Widget::TouchEventType type) {
    Shop::backCallback(root_, type);
}
