/*
 * Shows one kind of goods with its number held, and lets the goods' attribute decide what the
 * button does: open the sale, close the detail or open the chest. The button's handler is chosen
 * once, when the detail is built. Sale and chest work as pop-ups of their own and report back by
 * events, which this detail uses to keep its number current.
 */
#include "shop/Itemdetail.h"

#include <string>

#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/Goods.h"
#include "data/Music.h"
#include "engine/base/Create.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "home/PopUpSetUp.h"
#include "shop/JinBiBaoXiang.h"
#include "shop/SaleGoods.h"

using engine::Widget;
using TouchType = engine::Widget::TouchEventType;

namespace {

constexpr int SELLABLE = 1;
constexpr int INFORMATION = 2;
constexpr int USABLE = 3;
constexpr int SALE_DEPTH = 4;
// Counts among the children of the detail's parent, unlike the sale's depth, which counts within
// the detail.
constexpr int CHEST_DEPTH = 1000;

}  // namespace

Itemdetail* Itemdetail::create(int goodsId) {
    return engine::createWithInit<Itemdetail>(goodsId);
}

bool Itemdetail::init(int goodsId) {
    if (!PopBase::init()) {
        return false;
    }
    root_ = addFullScreenLayout(this, "cangku3.csb");
    root_->setName("cangkudes");
    auto* frame = seekChildByNameWithRetType<engine::ImageView>(root_, "waikuang");
    auto* icon = seekChildByNameWithRetType<engine::ImageView>(root_, "icon");
    auto* name = seekChildByNameWithRetType<engine::Text>(root_, "goodsname");
    auto* number = seekChildByNameWithRetType<engine::Text>(root_, "number");
    auto* description = seekChildByNameWithRetType<engine::Text>(root_, "goodsdes");
    auto* button = seekChildByNameWithRetType<engine::Button>(root_, "desbutton");
    auto* background = seekChildByNameWithRetType<Widget>(root_, "beijing");
    if (!frame || !icon || !name || !number || !description || !button || !background) {
        return false;
    }
    data::Goods* goods = data::Goods::getInstance();
    engine::VariantMap row = goods->getGoodsByGoodsid(goodsId);
    frame->loadTexture(row["waikuang"].asString());
    icon->loadTexture(row["goods_photo"].asString());
    name->setString(row["goods_name"].asString());
    number->setString(std::to_string(goods->getGoodsNumByGoodsid(goodsId)));
    description->setString(row["goodsdes"].asString());
    button->setTitleText(row["buttonname"].asString());

    const int attribute = row["attribute"].asInt();
    // For information goods the background gets no handler, as their button already closes the
    // detail. An attribute outside the three leaves both without one.
    if (attribute == SELLABLE || attribute == USABLE) {
        background->setTouchEnabled(true);
        onTouch(background, this, &Itemdetail::clickBeijingCallback);
    }
    if (attribute == SELLABLE) {
        button->addTouchEventListener([this, goodsId](engine::Ref* sender, TouchType type) {
            saleButtonCallback(sender, type, goodsId);
        });
    } else if (attribute == INFORMATION) {
        onTouch(button, this, &Itemdetail::closeButtonCallback);
    } else if (attribute == USABLE) {
        button->addTouchEventListener([this, goodsId](engine::Ref* sender, TouchType type) {
            useButtonCallback(sender, type, goodsId);
        });
    }

    // The event's content is ignored and the number is read afresh from the data model, so it fits
    // whatever amount was sold.
    addListener(AFTER_SALE_GOODS, [number, goodsId](const engine::VariantMap&) {
        number->setString(
            std::to_string(data::Goods::getInstance()->getGoodsNumByGoodsid(goodsId)));
    });
    addListener(JINBIBAOXIANG, [this, number](int left) {
        // Hidden, not removed, when the last piece is used. The chest is a child of the parent,
        // not of this detail, so it stays visible.
        if (left == 0) {
            setVisible(false);
        } else {
            number->setString(std::to_string(left));
        }
    });
    return true;
}

void Itemdetail::saleButtonCallback(engine::Ref*, TouchType type, int goodsId) {
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    // The bound is what is held now, not when the detail was built: a second sale offers no
    // pieces the first one took.
    const int held = data::Goods::getInstance()->getGoodsNumByGoodsid(goodsId);
    // No sale pop-up opens if it cannot be built; the detail stays as it was.
    if (SaleGoods* sale = SaleGoods::create(goodsId, held)) {
        addChild(sale, SALE_DEPTH);
    }
}

void Itemdetail::useButtonCallback(engine::Ref*, TouchType type, int goodsId) {
    // The parent is needed because the chest is added beside the detail, not inside it.
    if (type != TouchType::ENDED || !getParent()) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    if (JinBiBaoXiang* chest = JinBiBaoXiang::create(goodsId)) {
        getParent()->addChild(chest, CHEST_DEPTH);
    }
}

void Itemdetail::closeButtonCallback(engine::Ref*, TouchType type) {
    closeOnRelease(this, type);
}

// Bound only for goods that can be sold or used, whose button has another task.
void Itemdetail::clickBeijingCallback(engine::Ref*, TouchType type) {
    closeOnRelease(this, type);
}
