/*
 * Fills a list with the held goods and keeps the touched cell's count up to date. init clones a
 * row and a cell model from the layout and tags each cell with its index; a touch stores that tag
 * in selected_ and opens the detail. The sale and chest events find the cell again through
 * selected_, so they change the last touched cell and no other.
 */
#include "shop/Warehouse.h"

#include <string>
#include <vector>

#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/Goods.h"
#include "data/Music.h"
#include "engine/base/Create.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "home/PopUpSetUp.h"
#include "shop/Itemdetail.h"

using engine::Widget;
using TouchType = engine::Widget::TouchEventType;

namespace {

constexpr int PER_ROW = 8;
constexpr float CELL_GAP = 50;
constexpr int DETAIL_DEPTH = 22;
// Army tokens: their picture is drawn smaller in the cell.
constexpr int TOKEN_GOODS = 5;

// The cell and its frame share the name "item": look below the cell.
engine::ImageView* frameOf(engine::Node* cell) {
    for (engine::Node* child : cell->getChildren()) {
        if (auto* frame = seekChildByNameWithRetType<engine::ImageView>(child, "item")) {
            return frame;
        }
    }
    return nullptr;
}

}  // namespace

Warehouse* Warehouse::create() {
    return engine::createWithInit<Warehouse>();
}

bool Warehouse::init() {
    if (!LayerBase::init()) {
        return false;
    }
    root_ = engine::LayoutLoader::createNode("cangku.csb");
    list_ = seekChildByNameWithRetType<engine::ListView>(root_, "ListView");
    auto* back = seekChildByNameWithRetType<Widget>(root_, "gobackjia");
    auto* sort = seekChildByNameWithRetType<engine::Button>(root_, "zhengli");
    auto* rowModel = list_ ? seekChildByNameWithRetType<Widget>(list_, "Panel") : nullptr;
    auto* cellModel = rowModel ? seekChildByNameWithRetType<Widget>(rowModel, "item") : nullptr;
    // A cell model implies the list and the row model, since each is looked up inside the one
    // before.
    if (!back || !sort || !cellModel) {
        return false;
    }
    root_->setContentSize(engine::Director::getInstance()->getVisibleSize());
    engine::LayoutLoader::doLayout(root_);
    addChild(root_, 1, "cangku");
    onTouch(back, this, &Warehouse::clickBeijingCallback);
    sort->setPressedActionEnabled(true);
    onTouch(sort, this, &Warehouse::zhengliCallback);

    // removeAllItems and removeFromParent drop the references that keep the models alive, so both
    // are retained until the clones are made. Taking the cell out of the row model lets the rows
    // start without it.
    rowModel->retain();
    cellModel->retain();
    list_->removeAllItems();
    cellModel->removeFromParent();
    data::Goods* goods = data::Goods::getInstance();
    const std::vector<int> ids = goods->getNotZeroId();
    const int n = static_cast<int>(ids.size());
    std::vector<Widget*> rows;
    // One row more than n / 8 keeps i / 8 in range: 17 goods make three rows and the last, index
    // 16, goes to row 2. No goods leave one empty row.
    for (int r = 0; r <= n / PER_ROW; ++r) {
        Widget* row = rowModel->clone();
        row->setTag(r);
        list_->pushBackCustomItem(row);
        rows.push_back(row);
    }
    const float step = cellModel->getContentSize().width + CELL_GAP;
    for (int i = 0; i < n; ++i) {
        const int id = ids[i];
        engine::VariantMap row = goods->getGoodsByGoodsid(id);
        Widget* cell = cellModel->clone();
        cell->setTag(i);
        // Column 0 keeps the model's place; with a cell 100 wide, index 10 is column 2 and sits
        // 300 to its right.
        cell->setPosition(cellModel->getPosition() + engine::Vec2((i % PER_ROW) * step, 0));
        rows[i / PER_ROW]->addChild(cell);
        if (engine::ImageView* frame = frameOf(cell)) {
            frame->loadTexture(row["waikuang"].asString());
        }
        if (auto* icon = seekChildByNameWithRetType<engine::ImageView>(cell, "icon")) {
            icon->loadTexture(row["goods_photo"].asString());
            if (id == TOKEN_GOODS) {
                icon->setScale(0.6f);
            }
        }
        setChildText(cell, "name", row["goods_name"].asString());
        setChildText(cell, "num", std::to_string(goods->getGoodsNumByGoodsid(id)));
        cell->setTouchEnabled(true);
        // The goods id travels in the lambda because the tag already holds the index.
        cell->addTouchEventListener(
            [this, id](engine::Ref* sender, TouchType type) { selectIcon(sender, type, id); });
    }
    rowModel->release();
    cellModel->release();

    // The count is read from Goods, not from the event, so the sale must be booked before this
    // event is sent.
    addListener(AFTER_SALE_GOODS, [this](engine::VariantMap sale) {
        if (engine::Node* cell = selectedCell()) {
            setChildText(cell, "num",
                         std::to_string(data::Goods::getInstance()->getGoodsNumByGoodsid(
                             sale["goodsid"].asInt())));
        }
    });
    addListener(JINBIBAOXIANG, [this](int left) {
        if (engine::Node* cell = selectedCell()) {
            if (left == 0) {
                // Hiding rather than removing keeps the other cells' places and tags.
                cell->setVisible(false);
            } else {
                setChildText(cell, "num", std::to_string(left));
            }
        }
    });
    custom::send(LOAD_INTERFACE_OVER);
    return true;
}

engine::Node* Warehouse::selectedCell() const {
    if (selected_ < 0) {
        return nullptr;
    }
    // Tags run over the whole list: cell 11 is the child tagged 11 in row 1.
    engine::Node* row = list_->getItem(selected_ / PER_ROW);
    return row ? row->getChildByTag(selected_) : nullptr;
}

void Warehouse::selectIcon(engine::Ref* sender, TouchType type, int goodsId) {
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::TIPS);
    // Set before the detail is added, so the events that follow change this cell.
    selected_ = static_cast<engine::Node*>(static_cast<Widget*>(sender))->getTag();
    if (Itemdetail* detail = Itemdetail::create(goodsId)) {
        addChild(detail, DETAIL_DEPTH);
    }
}

void Warehouse::clickBeijingCallback(engine::Ref*, TouchType type) {
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    custom::send(GOTO_MAIN);
    moveOut();
}

void Warehouse::zhengliCallback(engine::Ref*, TouchType) {}
