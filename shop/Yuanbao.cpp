/*
 * Binds the three pack buttons of the tab to one shared purchase path: each callback hands buy its
 * pack index, which picks the picture to scale, the touch widget and the pack that
 * YuanbaoPop::sellPack sells.
 */
#include "shop/Yuanbao.h"

#include "core/UIHelpers.h"
#include "engine/base/Create.h"
#include "home/PopUpSetUp.h"
#include "home/YuanbaoPop.h"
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
    // The position in kButtons is the pack number, so the table, packs_ and the index each
    // callback passes must keep one order: goumai2jia calls buy2Callback, which passes 1.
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
    // Runs for each touch type, so the picture can follow the whole touch; only a completed press
    // sells.
    pressLook(seekChildByName(root_, kButtons[pack].picture), type);
    if (type == Widget::TouchEventType::ENDED) {
        YuanbaoPop::sellPack(this, packs_[pack], pack);
    }
}

void Yuanbao::closeCallback(engine::Ref*, Widget::TouchEventType type) {
    Shop::backCallback(root_, type);
}
