/*
 * Shows an owned general's name, level and price and sells him when the player confirms. init
 * binds the id into the confirm button's callback, so no member has to remember it. Confirming
 * hands the id to the data model, announces a sale that went through and slides the pop-up out;
 * cancelling just slides it out.
 */
#include "home/SaleGeneral.h"

#include <string>

#include "core/Event.h"
#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/General.h"
#include "data/Music.h"
#include "data/User.h"
#include "engine/base/Create.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "home/PopUpSetUp.h"

using engine::Text;
using engine::Widget;

SaleGeneral* SaleGeneral::create(int id) {
    return engine::createWithInit<SaleGeneral>(id);
}

bool SaleGeneral::init(int id) {
    if (!PopBase::init()) {
        return false;
    }
    root_ = addFullScreenLayout(this, "wujiangmaichu.csb");
    auto* name = seekChildByNameWithRetType<Text>(root_, "generalname");
    auto* level = seekChildByNameWithRetType<Text>(root_, "generallv");
    auto* gold = seekChildByNameWithRetType<Text>(root_, "goldnumber");
    auto* ok = seekChildByNameWithRetType<engine::Button>(root_, "quedingjia");
    // The cancel button is wired inside the test: pressButton returns null when the layout lacks
    // it, so one condition covers the widgets found above and this button.
    if (!name || !level || !gold || !ok ||
        !pressButton(root_, "quxiaojia", this, &SaleGeneral::cancelCallback)) {
        return false;
    }

    data::General* generals = data::General::getInstance();
    const int lv = generals->getGeneralLevel(id);
    // Two keys are in play: level and price are asked for by the owned general's id, name and
    // quality by the gid that belongs to it.
    engine::VariantMap general = generals->getGeneralByGID(generals->getGidbyID(id));
    const int quality = general["quality"].asInt();
    // For display: okCallback passes the id to the sale, not this figure.
    const int price = generals->getSalePrice(id);
    name->setString(general["name"].asString());
    name->setColor(hexToColor3BByLevel(quality));
    level->setString(std::to_string(lv));
    gold->setString(std::to_string(price));

    ok->setPressedActionEnabled(true);
    // pressButton takes callbacks of two parameters; this one also needs the id, so a lambda
    // carries it.
    ok->addTouchEventListener([this, id](engine::Ref* sender, Widget::TouchEventType type) {
        okCallback(sender, type, id);
    });
    return true;
}

void SaleGeneral::okCallback(engine::Ref*, Widget::TouchEventType type, int id) {
    pressLook(seekChildByName(root_, "okbutton"), type);
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    // The data model removes and pays for the general as one unit; a general gone since the
    // pop-up opened sells for nothing, and the listeners hear only of a sale that happened.
    if (data::General::getInstance()->saleGeneral(id)) {
        custom::send(AFTER_SALE_GENERAL, id);
    }
    // Runs whether or not the sale happened, so a refused sale closes the pop-up too.
    moveOut();
}

void SaleGeneral::cancelCallback(engine::Ref*, Widget::TouchEventType type) {
    pressLook(seekChildByName(root_, "cancelbutton"), type);
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    moveOut();
}
