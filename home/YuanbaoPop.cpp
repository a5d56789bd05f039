/*
 * Sells packs of yuanbao from a full-screen layout. A table ties each touch area to its picture
 * and callback; the three callbacks differ only in the pack number they give to buy, which handles
 * the press look and calls sellPack on release. sellPack is static and uses no pop-up state, so
 * another screen can sell the same packs through it.
 */
#include "home/YuanbaoPop.h"

#include "core/UIHelpers.h"
#include "data/Music.h"
#include "data/User.h"
#include "engine/base/Create.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"
#include "home/PopUpSetUp.h"
#include "sdk/MobClickCpp.h"

using engine::Widget;

namespace {

// The node that takes the touch and the one that shows the press are separate, so both names are
// needed.
struct YuanbaoButton {
    const char* area;     // the touch area
    const char* picture;  // the image its press scales
    TouchCallback<YuanbaoPop> callback;
};

// The row number is also the pack number: row 1 belongs to buy2Callback, which passes 1 and so
// picks PACKS[1]. Reorder the rows, the callbacks' numbers and PACKS together.
const YuanbaoButton kButtons[] = {
    {"goumai1jia", "goumai1button", &YuanbaoPop::buy1Callback},
    {"goumai2jia", "goumai2button", &YuanbaoPop::buy2Callback},
    {"goumai3jia", "goumai3button", &YuanbaoPop::buy3Callback},
};
// The payment source of every pack.
constexpr int PAYMENT_SOURCE = 1;
constexpr int LABEL_DEPTH = 100;

}  // namespace

YuanbaoPop* YuanbaoPop::create() {
    return engine::createWithInit<YuanbaoPop>();
}

bool YuanbaoPop::init() {
    if (!PopBase::init()) {
        return false;
    }
    root_ = addFullScreenLayout(this, "yuanbaotanchuang.csb");
    for (const YuanbaoButton& pack : kButtons) {
        auto* button = seekChildByNameWithRetType<engine::Button>(root_, pack.area);
        if (!button) {
            return false;
        }
        onTouch(button, this, pack.callback);
    }
    return touchBackground(root_, "Image_20", this, &YuanbaoPop::clickBeijingCallback);
}

void YuanbaoPop::buy1Callback(engine::Ref* sender, Widget::TouchEventType type) {
    buy(sender, type, 0);
}

void YuanbaoPop::buy2Callback(engine::Ref* sender, Widget::TouchEventType type) {
    buy(sender, type, 1);
}

void YuanbaoPop::buy3Callback(engine::Ref* sender, Widget::TouchEventType type) {
    buy(sender, type, 2);
}

void YuanbaoPop::sellPack(engine::Node* screen, engine::Node* button, int pack) {
    const Pack& offer = PACKS[pack];
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    // A credit that could not be stored is neither shown nor reported as bought.
    if (!data::User::getInstance()->yuanbaoPlus(offer.yuanbao)) {
        return;
    }
    screen->addChild(yuanbaoLabelUpEffects("购买成功", button), LABEL_DEPTH);
    // Cash comes first and yuanbao last: pack 1 reports 10.0 paid for 195.
    umeng::MobClickCpp::pay(offer.cash, PAYMENT_SOURCE, offer.yuanbao);
}

void YuanbaoPop::buy(engine::Ref* sender, Widget::TouchEventType type, int pack) {
    // Runs for every touch event, before the release test, because the look must follow the press
    // as well as its end.
    pressLook(seekChildByName(root_, kButtons[pack].picture), type);
    if (type == Widget::TouchEventType::ENDED) {
        sellPack(this, static_cast<engine::Node*>(sender), pack);
    }
}

void YuanbaoPop::clickBeijingCallback(engine::Ref*, Widget::TouchEventType type) {
    closeOnRelease(this, type);
}
