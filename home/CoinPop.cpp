/*
 * Sells two gold packs through one shared purchase path. The two button callbacks only add their
 * pack number; buy then picks the offer, checks the balance, calls the purchase desk and reads the
 * balance again to learn whether the sale went through. Nothing here closes the pop-up after a
 * sale, so several can follow each other.
 */
#include "home/CoinPop.h"

#include "core/Event.h"
#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/Game.h"
#include "data/Music.h"
#include "data/User.h"
#include "engine/base/Create.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"
#include "home/PopUpSetUp.h"
#include "sdk/MobClickCpp.h"

using engine::Widget;

namespace {

// The images the touch areas' presses scale, by pack number from 1.
const char* const kPictures[] = {"goumai1button", "goumai2button"};

}  // namespace

CoinPop* CoinPop::create(int source) {
    return engine::createWithInit<CoinPop>(source);
}

bool CoinPop::init(int source) {
    if (!PopBase::init()) {
        return false;
    }
    source_ = source;
    root_ = addFullScreenLayout(this, "jinbitanchuang.csb");
    auto* buy1 = seekChildByNameWithRetType<engine::Button>(root_, "goumai1jia");
    auto* buy2 = seekChildByNameWithRetType<engine::Button>(root_, "goumai2jia");
    if (!buy1 || !buy2 ||
        !touchBackground(root_, "beijing", this, &CoinPop::clickBeijingCallback)) {
        return false;
    }
    onTouch(buy1, this, &CoinPop::buy1Callback);
    onTouch(buy2, this, &CoinPop::buy2Callback);
    return true;
}

void CoinPop::buy1Callback(engine::Ref* sender, Widget::TouchEventType type) {
    buy(sender, type, 1);
}

void CoinPop::buy2Callback(engine::Ref* sender, Widget::TouchEventType type) {
    buy(sender, type, 2);
}

void CoinPop::buy(engine::Ref* sender, Widget::TouchEventType type, int pack) {
    // Pack numbers start at 1 and the arrays at 0: pack 2 reads PACKS[1], 450 yuanbao, and
    // kPictures[1]. There is no range check, so callers must pass 1 or 2.
    const Pack& offer = PACKS[pack - 1];
    pressLook(seekChildByName(root_, kPictures[pack - 1]), type);
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    data::User* user = data::User::getInstance();
    const int yuanbao = user->getYuanbao();
    if (yuanbao < offer.price) {
        data::Music::getInstance()->playEffect(data::Music::TIPS);
        custom::send(YUANBAO_BUZU, source_);
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    // The desk pays and credits in one unit: nothing is credited unless the price was taken.
    data::Game::getInstance()->buyGoods(ITEM_GOLD, pack);
    // The balance tells the outcome: pack 2 bought with 500 yuanbao must leave 50. If it does not,
    // neither the message nor the analytics entry follows.
    if (user->getYuanbao() != yuanbao - offer.price) {
        return;
    }
    addChild(yuanbaoLabelUpEffects("购买成功", static_cast<engine::Node*>(sender)), 100);
    umeng::MobClickCpp::buy(offer.item, 1, offer.price);
}

void CoinPop::clickBeijingCallback(engine::Ref*, Widget::TouchEventType type) {
    closeOnRelease(this, type);
}
