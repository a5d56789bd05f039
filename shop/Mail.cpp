/*
 * Builds the mail list from the stored mails and turns touches on its rows into openings, read
 * marks and deletions in the mail store. init loads the layout and checks the nodes it needs;
 * addMailFromServer then clones one row per mail and records each clone in rows_ with the mail's
 * two ids. The row callbacks find their record through rowOf, so list_ and rows_ have to shrink
 * together.
 */
#include "shop/Mail.h"

#include <algorithm>

#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/Mail.h"
#include "data/Music.h"
#include "engine/base/Create.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "home/PopUpSetUp.h"
#include "shop/MailDetail.h"

using engine::Widget;
using TouchType = engine::Widget::TouchEventType;

namespace {

constexpr int DETAIL_DEPTH = 1;

}  // namespace

Mail* Mail::create() {
    return engine::createWithInit<Mail>();
}

bool Mail::init() {
    if (!LayerBase::init()) {
        return false;
    }
    root_ = engine::LayoutLoader::createNode("youxiang.csb");
    list_ = seekChildByNameWithRetType<engine::ListView>(root_, "ListView");
    engine::Node* empty = seekChildByName(root_, "Text_3");
    auto* back = seekChildByNameWithRetType<Widget>(root_, "gobackjia");
    auto* deleteAll = seekChildByNameWithRetType<Widget>(root_, "quanbushanchujia");
    // The nodes are used below without further checks, and addMailFromServer relies on the "item"
    // row being in the list, so a missing name stops here before anything is attached.
    if (!list_ || !empty || !back || !deleteAll ||
        !seekChildByNameWithRetType<Widget>(list_, "item")) {
        return false;
    }
    root_->setContentSize(engine::Director::getInstance()->getVisibleSize());
    engine::LayoutLoader::doLayout(root_);
    addChild(root_);
    empty->setVisible(data::Mail::getInstance()->getLocalMailContents().empty());
    onTouch(back, this, &Mail::closeCallback);
    deleteAll->setTouchEnabled(true);
    onTouch(deleteAll, this, &Mail::deleteAllReadMailCallback);
    addMailFromServer();
    return true;
}

void Mail::addMailFromServer() {
    auto* model = seekChildByNameWithRetType<Widget>(list_, "item");
    // removeAllItems drops the list's hold on the model row, so it is retained until the last
    // clone has been made.
    model->retain();
    list_->removeAllItems();
    data::Mail* mails = data::Mail::getInstance();
    // One fetch time is read for the whole list; each row shows it in place of a time of its own.
    const std::string fetched = mails->getUserRevMailTime();
    int tag = 0;
    for (const engine::Variant& stored : mails->getLocalMailContents()) {
        engine::VariantMap mail = stored.asVariantMap();
        Widget* widget = model->clone();
        widget->setTag(tag++);
        list_->pushBackCustomItem(widget);
        setChildText(widget, "mailbody", mail["subject"].asString());
        setChildText(widget, "mailtime", fetched);
        for (auto [name, callback] : {std::pair{"receivebutton", &Mail::receivemailCallback},
                                      std::pair{"deletebutton", &Mail::deletemailCallback}}) {
            if (auto* button = seekChildByNameWithRetType<engine::Button>(widget, name)) {
                button->setTouchEnabled(true);
                button->setPressedActionEnabled(true);
                onTouch(button, this, callback);
            }
        }
        widget->setTouchEnabled(true);
        onTouch(widget, this, &Mail::selectedItemEvent);
        rows_.push_back({widget, mail["id"].asInt(), mail["mid"].asInt()});
        showEnvelope(rows_.back());
    }
    model->release();
}

// Climbs from the touched node through its parents until one is a recorded row widget, so a button
// inside a row and the row itself find the same record. Null when no ancestor matches. The pointer
// leads into rows_ and holds only until that vector changes.
const Mail::Row* Mail::rowOf(engine::Ref* sender) const {
    for (const Row& row : rows_) {
        for (auto* node = dynamic_cast<engine::Node*>(sender); node; node = node->getParent()) {
            if (node == row.widget) {
                return &row;
            }
        }
    }
    return nullptr;
}

void Mail::showEnvelope(const Row& row) {
    const int read = data::Mail::getInstance()->getMailIsread(row.id);
    engine::Node* open = seekChildByName(row.widget, "maildakai");
    engine::Node* closed = seekChildByName(row.widget, "mailclose");
    // A state other than 0 or 1, or a missing picture, leaves both envelopes as they are.
    if ((read == 0 || read == 1) && open && closed) {
        open->setVisible(read == 1);
        closed->setVisible(read == 0);
    }
}

void Mail::openDetail(const Row& row, bool markRead) {
    if (markRead) {
        data::Mail::getInstance()->setMailIsread(row.mid, 1);
    }
    if (MailDetail* detail = MailDetail::create(row.mid)) {
        addChild(detail, DETAIL_DEPTH);
    }
    // Read again from the store, so the envelope follows what the store now holds.
    showEnvelope(row);
}

void Mail::selectedItemEvent(engine::Ref* sender, TouchType type) {
    const Row* row = type == TouchType::ENDED ? rowOf(sender) : nullptr;
    if (row) {
        openDetail(*row, true);
    }
}

void Mail::receivemailCallback(engine::Ref* sender, TouchType type) {
    const Row* row = type == TouchType::ENDED ? rowOf(sender) : nullptr;
    if (row) {
        openDetail(*row, false);
    }
}

void Mail::deletemailCallback(engine::Ref* sender, TouchType type) {
    const Row* row = type == TouchType::ENDED ? rowOf(sender) : nullptr;
    if (!row) {
        return;
    }
    data::Mail::getInstance()->deleteAMail(row->id);
    // The widget leaves the list first because row points into rows_, and the erase ends that
    // record. The subtraction gives the index: the third record gives 2.
    list_->removeItem(list_->getIndex(row->widget));
    rows_.erase(rows_.begin() + (row - rows_.data()));
}

void Mail::deleteAllReadMailCallback(engine::Ref*, TouchType type) {
    // One node takes the touch while another carries the pressed look, which follows each touch
    // phase and so comes before the ENDED check.
    pressLook(seekChildByName(root_, "deleteallmailbutton"), type);
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    data::Mail::getInstance()->deleteAllMails();
    list_->removeAllItems();
    rows_.clear();
}

void Mail::closeCallback(engine::Ref*, TouchType type) {
    pressLook(seekChildByName(root_, "gobackbutton"), type);
    if (type != TouchType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    custom::send(GOTO_MAIN);
    moveOut();
}
