/*
 * Fills the flash-sale layout from the general's data and sells him once. init reads the price and
 * binds it with the general's id into the button's listener; buyCallback compares it with the
 * balance and has payYuanbao take it and add the general. Success announces the end of the sale
 * and closes; a shortage or a failed payment leaves the pop-up open.
 */
#include "home/GeneralPop.h"

#include <string>

#include "core/Event.h"
#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/General.h"
#include "data/Music.h"
#include "data/User.h"
#include "engine/base/Create.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "home/PopUpSetUp.h"

using engine::Widget;

GeneralPop* GeneralPop::create(int gid) {
    return engine::createWithInit<GeneralPop>(gid);
}

bool GeneralPop::init(int gid) {
    if (!PopBase::init()) {
        return false;
    }
    root_ = addFullScreenLayout(this, "xianshiqianggou.csb");
    auto* icon = seekChildByNameWithRetType<engine::ImageView>(root_, "icon");
    auto* name = seekChildByNameWithRetType<engine::Text>(root_, "name");
    auto* gold = seekChildByNameWithRetType<engine::Text>(root_, "gold");
    auto* buy = seekChildByNameWithRetType<engine::Button>(root_, "buybutton");
    // These nodes are used below without further checks, so a layout lacking one fails here.
    if (!icon || !name || !gold || !buy ||
        !touchBackground(root_, "beijing", this, &GeneralPop::clickBeijingCallback)) {
        return false;
    }
    engine::VariantMap general = data::General::getInstance()->getGeneralByGID(gid);
    engine::VariantMap prices = general["fragmentprice"].asVariantMap();
    const int price = prices["flashsale"].asInt();
    icon->loadTexture(general["photoname"].asString());
    name->setString(general["name"].asString());
    gold->setString(std::to_string(price));
    // A lambda carries the id and price, which the plain touch signature has no room for. The
    // price is captured, so the sum charged is the one displayed even if the data changes
    // meanwhile.
    buy->addTouchEventListener(
        [this, gid, price](engine::Ref* sender, Widget::TouchEventType type) {
            buyCallback(sender, type, gid, price);
        });
    return true;
}

void GeneralPop::buyCallback(engine::Ref*, Widget::TouchEventType type, int gid, int price) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    data::Music* music = data::Music::getInstance();
    music->playEffect(data::Music::NONAME);
    if (data::User::getInstance()->getYuanbao() < price) {
        custom::send(YUANBAO_BUZU, SOURCE);
        music->playEffect(data::Music::TIPS);
        return;
    }
    // The general only for a price that was taken, as one unit.
    if (!data::User::getInstance()->payYuanbao(
            price, [gid] { return data::General::getInstance()->UserGeneralPlus(gid) != 0; })) {
        // No FLASHSALE_OVER here: the sale ends only with a general handed over.
        return;
    }
    custom::send(FLASHSALE_OVER);
    moveOut();
}

void GeneralPop::clickBeijingCallback(engine::Ref*, Widget::TouchEventType type) {
    closeOnRelease(this, type);
}
