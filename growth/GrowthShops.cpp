/*
 * Opens the gold, stamina and yuanbao shops over a growth screen. A shop can open from a "+"
 * button of the currency bar, or from an event that a prompt or pop-up sends with a source number.
 * The handlers in follow() compare that number with the two this object was built with, so a
 * number belonging to another screen opens nothing here.
 */
#include "growth/GrowthShops.h"

#include "core/Event.h"
#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/Music.h"
#include "home/BuyTili.h"
#include "home/BuyYuanbao.h"
#include "home/CoinPop.h"
#include "home/YuanbaoPop.h"

using TouchType = engine::Widget::TouchEventType;

namespace {

constexpr int SHOP_DEPTH = 100;
constexpr int BAR_POP_DEPTH = 2;

// The press look, and on release effect 1: whether the button was released.
bool released(engine::Node* picture, TouchType type) {
    pressLook(picture, type);
    if (type != TouchType::ENDED) {
        return false;
    }
    data::Music::getInstance()->playEffect(data::Music::TIPS);
    return true;
}

}  // namespace

// The handlers capture copies of the screen pointer and the two numbers, not this object, so they
// do not depend on how long it lives. The screen itself must outlive its listeners.
void GrowthShops::follow(custom::Event& owner) const {
    engine::Node* screen = screen_;
    const int shortage = shortage_;
    const int goldButton = goldButton_;
    owner.addListener(JINBI_GOUMAI_TIAOZHUAN, [screen, shortage](int source) {
        if (source == shortage) {
            screen->addChild(CoinPop::create(shortage), SHOP_DEPTH);
        }
    });
    // One event, two answers: the screen's own shortage leads straight to the yuanbao shop, while
    // the bar's gold shop gets a prompt first, which is sent its number so that its confirmation
    // comes back to the next listener.
    owner.addListener(YUANBAO_BUZU, [screen, shortage, goldButton](int source) {
        if (source == shortage) {
            screen->addChild(YuanbaoPop::create(), SHOP_DEPTH);
        } else if (source == goldButton) {
            screen->addChild(BuyYuanbao::create(goldButton), SHOP_DEPTH);
        }
    });
    owner.addListener(YUANBAO_GOUMAI_TIAOZHUAN, [screen, goldButton](int source) {
        if (source == goldButton) {
            screen->addChild(YuanbaoPop::create(), SHOP_DEPTH);
        }
    });
    owner.addListener(BUY_FOLD_FAILED, [screen] {
        if (screen->getChildByName("buytili")) {
            screen->addChild(YuanbaoPop::create(), SHOP_DEPTH);
        }
    });
}

void GrowthShops::goldButton(engine::Node* picture, TouchType type) const {
    if (released(picture, type)) {
        screen_->addChild(CoinPop::create(goldButton_), SHOP_DEPTH);
    }
}

void GrowthShops::staminaButton(engine::Node* picture, TouchType type) const {
    if (released(picture, type)) {
        // The name given here is what the BUY_FOLD_FAILED listener looks up.
        screen_->addChild(BuyTili::create(), BAR_POP_DEPTH, "buytili");
    }
}

void GrowthShops::yuanbaoButton(engine::Node* picture, TouchType type) const {
    if (released(picture, type)) {
        screen_->addChild(YuanbaoPop::create(), BAR_POP_DEPTH);
    }
}
