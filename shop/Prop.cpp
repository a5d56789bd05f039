/*
 * Sells two token packs from a table, each wired in init to its own touch area and bought through
 * Shop::buyPack. The count on screen is read from the goods model once and then changes only with
 * the BUY_GOODS_OVER event; buy itself adds no more than the rising label. A shortage opens a
 * prompt that carries SOURCE, and the event that answers it is matched by that number.
 */
#include "shop/Prop.h"

#include <string>

#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/Goods.h"
#include "engine/base/Create.h"
#include "engine/scene/Label.h"
#include "home/BuyYuanbao.h"
#include "home/PopUpSetUp.h"
#include "home/YuanbaoPop.h"
#include "shop/Shop.h"

using engine::Widget;

namespace {

struct TokenPack {
    Shop::Pack pack;
    TouchCallback<Prop> callback;
};

// The order of the rows must be that of the pack numbers: buy uses pack - 1 for both this table
// and packs_, so pack 2 is row 1 at 200 yuanbao.
const TokenPack kPacks[] = {
    {{ITEM_PROP, 1, "goumai1jia", "goumai1button", 100, true}, &Prop::buy1Callback},
    {{ITEM_PROP, 2, "goumai2jia", "goumai2button", 200, false}, &Prop::buy2Callback},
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
    if (!root_ || !seekChildByName(root_, "propnumber")) {
        return false;
    }
    for (int n = 0; n < 2; ++n) {
        packs_[n] = seekChildByNameWithRetType<Widget>(root_, kPacks[n].pack.area);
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
        // Without "num", or with any result but "success", the old count stays on screen.
        if (result != outcome.end() && result->second.asString() == "success" &&
            num != outcome.end()) {
            setChildText(root_, "propnumber", num->second.asString());
        }
    });
    addListener(YUANBAO_GOUMAI_TIAOZHUAN, [this](int source) {
        // The event is shared with other screens, which use their own source numbers.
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
    const bool paid = Shop::buyPack(root_, kPacks[pack - 1].pack, type, [this] {
        if (BuyYuanbao* prompt = BuyYuanbao::create(SOURCE)) {
            addChild(prompt, PROMPT_DEPTH);
        }
        custom::send(HIDE_DILAN);
    });
    if (paid) {
        addChild(yuanbaoLabelUpEffects("购买成功", packs_[pack - 1]), LABEL_DEPTH);
    }
}

void Prop::closeCallback(engine::Ref*, Widget::TouchEventType type) {
    Shop::backCallback(root_, type);
}
