/*
 * Shows the token offer over the paused battle and settles it on release of either button. A
 * cancel or a payment attempt sends GAME_GOON and then moves the pop-up out. A shortage moves it
 * out without that event, leaving the battle paused under the yuanbao offer.
 */
#include "home/BuyLing.h"

#include "core/Event.h"
#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/Goods.h"
#include "data/Music.h"
#include "data/User.h"
#include "engine/base/Create.h"
#include "engine/ui/Button.h"
#include "home/Buy15YuanBao.h"
#include "home/PopUpSetUp.h"

using engine::Widget;

BuyLing* BuyLing::create() {
    return engine::createWithInit<BuyLing>();
}

bool BuyLing::init() {
    if (!PopBase::init()) {
        return false;
    }
    // Runs on while the battle beneath is paused.
    setTag(PAUSE_EXEMPT_TAG);
    engine::Node* root = addCentredLayout(this, "ling.csb");
    stretchBackground(root, "Image_1");
    return pressButton(root, "okbutton", this, &BuyLing::okCallback) &&
           pressButton(root, "cancelbutton", this, &BuyLing::cancelCallback);
}

void BuyLing::okCallback(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    // 199 yuanbao leads to the offer, 200 to the payment. The offer hangs on the parent because a
    // child of this closing pop-up would go with it.
    if (data::User::getInstance()->getYuanbao() < PRICE) {
        if (getParent()) {
            getParent()->addChild(Buy15YuanBao::create(), 100);
        }
    } else {
        // Tokens only for a price that was taken, as one unit; the battle resumes either way.
        const bool bought = data::User::getInstance()->payYuanbao(PRICE, [] {
            return data::Goods::getInstance()->UserGoodsPlus(TOKENS_GOODS_ID, TOKENS);
        });
        custom::send(GAME_GOON);
        // The success event follows GAME_GOON, so the resume is announced before the new tokens.
        if (bought) {
            custom::send(BUY_LING_SUCCESS);
        }
    }
    moveOut();
}

void BuyLing::cancelCallback(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    custom::send(GAME_GOON);
    moveOut();
}
