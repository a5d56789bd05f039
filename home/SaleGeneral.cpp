#include "home/SaleGeneral.h"

#include <string>

#include "core/Event.h"
#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/FragmentPrice.h"
#include "data/General.h"
#include "data/Music.h"
#include "data/NumericalHelp.h"
#include "data/User.h"
#include "engine/base/Create.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "home/PopUpSetUp.h"

using engine::Text;
using engine::Widget;

namespace {

// The base price of the quality plus the gold of every level the general has gained.
int salePrice(int level, int quality) {
    int price = data::FragmentPrice::getInstance()->getGeneralPrice(quality);
    for (int i = 1; i < level; ++i) {
        price += data::NumericalHelp::generalRankUpgradeCaculate(i, quality);
    }
    return price;
}

}  // namespace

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
    if (!name || !level || !gold || !ok ||
        !pressButton(root_, "quxiaojia", this, &SaleGeneral::cancelCallback)) {
        return false;
    }

    data::General* generals = data::General::getInstance();
    const int lv = generals->getGeneralLevel(id);
    engine::VariantMap general = generals->getGeneralByGID(generals->getGidbyID(id));
    const int quality = general["quality"].asInt();
    const int price = salePrice(lv, quality);
    name->setString(general["name"].asString());
    name->setColor(hexToColor3BByLevel(quality));
    level->setString(std::to_string(lv));
    gold->setString(std::to_string(price));

    ok->setPressedActionEnabled(true);
    ok->addTouchEventListener([this, price, id](engine::Ref* sender, Widget::TouchEventType type) {
        okCallback(sender, type, price, id);
    });
    return true;
}

void SaleGeneral::okCallback(engine::Ref*, Widget::TouchEventType type, int price, int id) {
    pressLook(seekChildByName(root_, "okbutton"), type);
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    // A general gone since the pop-up opened sells for nothing, and one that could not be paid
    // for is not handed to the listener to delete.
    if (data::General::getInstance()->getGidbyID(id) != 0 &&
        data::User::getInstance()->goldPlus(price)) {
        custom::send(AFTER_SALE_GENERAL, id);
    }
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
