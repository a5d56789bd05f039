/*
 * Shows one mail picked by its mid and lets its attachments be taken. init fills the texts, then
 * either hides the attachment controls, for a mail already taken or without attachments, or splits
 * the attachments into the coin panel and a row of cells built by addCell. getCallback asks the
 * mail store to hand the attachments over and, if it agrees, showTaken switches the same nodes to
 * the taken look. The cells are found again by their tags, 0 to cells_ - 1.
 */
#include "shop/MailDetail.h"

#include <string>

#include "core/UIHelpers.h"
#include "data/General.h"
#include "data/Goods.h"
#include "data/Mail.h"
#include "data/Music.h"
#include "engine/base/Create.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "home/PopUpSetUp.h"

using engine::Vec2;
using engine::Widget;
using TouchType = engine::Widget::TouchEventType;

namespace {

constexpr float CELL_GAP = 30;
constexpr float FIRST_CELL_X = 300;
constexpr float CELL_RAISE = 15;
// The square of a general's portrait that cards show.
const engine::Rect PORTRAIT_FACE(100, 110, 120, 120);

// Returns a copy of the first stored mail with this mid, or an empty map when none matches. Each
// stored mail searched must have a "mid" entry, since at() does not supply a missing key.
engine::VariantMap mailOf(int mid) {
    for (const engine::Variant& stored : data::Mail::getInstance()->getLocalMailContents()) {
        if (stored.asVariantMap().at("mid").asInt() == mid) {
            return stored.asVariantMap();
        }
    }
    return {};
}

}  // namespace

MailDetail* MailDetail::create(int mid) {
    return engine::createWithInit<MailDetail>(mid);
}

bool MailDetail::init(int mid) {
    if (!Layer::init()) {
        return false;
    }
    mid_ = mid;
    root_ = engine::LayoutLoader::createNode("youjianxiangqing.csb");
    auto* close = seekChildByNameWithRetType<Widget>(root_, "guanbijia");
    auto* take = seekChildByNameWithRetType<Widget>(root_, "lingqujia");
    auto* model = seekChildByNameWithRetType<Widget>(root_, "attachement1");
    for (const char* name :
         {"getbutton", "yilingqu", "coin", "coinnumber", "subject", "body", "time"}) {
        // showTaken and the code below use these nodes unchecked, so each is required here.
        if (!seekChildByName(root_, name)) {
            return false;
        }
    }
    if (!close || !take || !model) {
        return false;
    }
    root_->setContentSize(engine::Director::getInstance()->getVisibleSize());
    engine::LayoutLoader::doLayout(root_);
    addChild(root_);
    // The texts are the opened mail's own, whatever its row.
    engine::VariantMap mail = mailOf(mid);
    setChildText(root_, "subject", mail["subject"].asString());
    setChildText(root_, "body", mail["body"].asString());
    setChildText(root_, "time", mail["time"].asString());
    onTouch(close, this, &MailDetail::closeCallback);
    onTouch(take, this, &MailDetail::getCallback);
    auto* taken = seekChildByNameWithRetType<Widget>(root_, "yilingqu");
    if (taken) {
        taken->setTouchEnabled(false);
    }
    seekChildByName(root_, "yilingqu")->setVisible(false);

    data::Mail* mails = data::Mail::getInstance();
    engine::VariantVector attachments = mails->getAttachementContents(mid);
    // This path returns with cellParent_ null and cells_ 0, and turns the take control off. The
    // taken mark shows for a received mail but not for one that simply had nothing attached.
    if (mails->getMailIsreceive(mid) != 0 || attachments.empty()) {
        for (const char* name : {"getbutton", "coin", "attachement1"}) {
            seekChildByName(root_, name)->setVisible(false);
        }
        seekChildByName(root_, "yilingqu")->setVisible(mails->getMailIsreceive(mid) != 0);
        take->setTouchEnabled(false);
        return true;
    }
    // The model leaves the tree so that it does not show as a cell itself. Its parent has to be
    // noted before the removal, and the retain keeps it alive for the cloning and for the position
    // and size addCell reads.
    model->retain();
    cellParent_ = model->getParent();
    model->removeFromParent();
    seekChildByName(root_, "coin")->setVisible(false);
    // The first "other_index_1" entry goes to the coin panel and is erased from this local list so
    // that it gets no cell. The loop must stop right there, because the erase invalidates its
    // iterator.
    for (auto it = attachments.begin(); it != attachments.end(); ++it) {
        if (it->asVariantMap().at("key").asString() == "other_index_1") {
            seekChildByName(root_, "coin")->setVisible(true);
            setChildText(root_, "coinnumber", it->asVariantMap().at("num").asString());
            attachments.erase(it);
            break;
        }
    }
    for (const engine::Variant& attachment : attachments) {
        addCell(model, attachment.asVariantMap());
    }
    model->release();
    return true;
}

void MailDetail::addCell(Widget* model, const engine::VariantMap& attachment) {
    Widget* cell = model->clone();
    cell->setTag(cells_);
    const engine::Size size = model->getContentSize();
    // Cells run to the right of the model's place: with a width of 100, cell 0 is offset by 300,
    // cell 1 by 430 and cell 2 by 560. All are raised by the model's height plus 15.
    cell->setPosition(model->getPosition() + Vec2((size.width + CELL_GAP) * cells_ + FIRST_CELL_X,
                                                  size.height + CELL_RAISE));
    cellParent_->addChild(cell);
    ++cells_;
    engine::VariantMap a = attachment;
    setChildText(cell, "attachementnumber", a["num"].asString());
    auto* frame = seekChildByNameWithRetType<engine::ImageView>(cell, "Image_5");
    if (!frame) {
        return;
    }
    const std::string key = a["key"].asString();
    const std::string type = a["type"].asString();
    engine::ImageView* icon = nullptr;
    auto iconOf = [&](const std::string& picture, float scale) {
        icon = engine::ImageView::create(picture);
        icon->setScale(scale);
        const engine::Size box = frame->getContentSize();
        icon->setPosition(Vec2(box.width / 2, box.height / 2));
        frame->addChild(icon);
    };
    if (key == "other_index_2") {
        iconOf("30yuanbao.png", 1.1f);
        setChildText(cell, "attachementname", "元宝");
    } else if (type == "goods" && key.rfind("goods_id_", 0) == 0) {
        // Any goods the catalogue holds: its own picture and name.
        engine::VariantMap goods =
            data::Goods::getInstance()->getGoodsByGoodsid(std::atoi(key.c_str() + 9));
        // The id is what follows the nine characters of the prefix, so "goods_id_12" looks up 12.
        // If the lookup comes back empty, the cell keeps its number but gets no picture or name
        // here.
        if (!goods.empty()) {
            iconOf(goods["goods_photo"].asString(), 0.9f);
            setChildText(cell, "attachementname", goods["goods_name"].asString());
        }
    } else if (type == "general" || type == "generalFragment") {
        engine::VariantMap general =
            data::General::getInstance()->getGeneralByGID(a["index"].asInt());
        iconOf(general["photoname"].asString(), 0.6f);
        icon->setTextureRect(PORTRAIT_FACE);
        setChildText(cell, "attachementname",
                     general["name"].asString() + (type == "generalFragment" ? "碎片" : ""));
    }
}

void MailDetail::showTaken() {
    seekChildByName(root_, "getbutton")->setVisible(false);
    seekChildByName(root_, "coin")->setVisible(false);
    seekChildByName(root_, "yilingqu")->setVisible(true);
    // When no cell was built cells_ is 0, and the loop does not touch cellParent_, which may then
    // be null.
    for (int tag = 0; tag < cells_; ++tag) {
        if (engine::Node* cell = cellParent_->getChildByTag(tag)) {
            cell->setVisible(false);
        }
    }
}

void MailDetail::getCallback(engine::Ref*, TouchType type) {
    pressLook(seekChildByName(root_, "getbutton"), type);
    if (type != TouchType::ENDED) {
        return;
    }
    // Taken once, as one unit; a second press finds the mail taken and grants nothing.
    if (data::Mail::getInstance()->receiveAttachments(mid_)) {
        showTaken();
    }
}

void MailDetail::closeCallback(engine::Ref*, TouchType type) {
    if (type == TouchType::ENDED) {
        data::Music::getInstance()->playEffect(data::Music::NONAME);
        // Leaving the parent may destroy this object, so nothing that uses it may follow.
        removeFromParent();
    }
}
