/*
 * Sends a typed code through the data model and credits what the reply brings. A pending flag is
 * raised by the OK button and lowered by the reply listener, and together with the keyboard state
 * it decides whether a tap on the background may close the pop-up. The items themselves are read
 * from the data model, not from the event.
 */
#include "shop/Exchange.h"

#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/Exchange.h"
#include "data/User.h"
#include "engine/base/Create.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"
#include "home/PopUpSetUp.h"

using TouchType = engine::Widget::TouchEventType;

namespace {

constexpr int TOAST_DEPTH = 100;

}  // namespace

Exchange* Exchange::create() {
    return engine::createWithInit<Exchange>();
}

bool Exchange::init() {
    if (!PopBase::init()) {
        return false;
    }
    root_ = addFullScreenLayout(this, "duihuanma.csb");
    field_ = seekChildByNameWithRetType<engine::TextField>(root_, "TextField");
    auto* background = seekChildByNameWithRetType<engine::Widget>(root_, "Image_1");
    auto* ok = pressButton(root_, "okbutton", this, &Exchange::okCallback);
    if (!field_ || !background || !ok) {
        return false;
    }
    background->setTouchEnabled(true);
    onTouch(background, this, &Exchange::clickBeijingCallback);
    field_->addEventListener([this](engine::Ref* sender, engine::TextField::EventType type) {
        textFieldEvent(sender, type);
    });
    addListener(EXCHANGE_CODE, [this, ok](engine::VariantMap reply) {
        // Lowered for a failed reply too, so another code can be tried.
        pending_ = false;
        // A reply without a message shows the general failure text.
        const std::string msg =
            reply.count("msg") ? reply["msg"].asString() : std::string(data::Exchange::FAILED_MSG);
        addChild(yuanbaoLabelUpEffects(msg, ok), TOAST_DEPTH);
        getPrize();
    });
    return true;
}

// Only gaining and losing the keyboard matter; typing and deleting leave the flag alone.
void Exchange::textFieldEvent(engine::Ref*, engine::TextField::EventType type) {
    if (type == engine::TextField::EventType::ATTACH_WITH_IME) {
        keyboardClosed_ = false;
    } else if (type == engine::TextField::EventType::DETACH_WITH_IME) {
        keyboardClosed_ = true;
    }
}

void Exchange::clickBeijingCallback(engine::Ref*, TouchType type) {
    // Not while the keyboard is up, nor while a code is out: its reply's items would be granted
    // by nobody.
    if (type == TouchType::BEGAN && keyboardClosed_ && !pending_) {
        moveOut();
    }
}

void Exchange::okCallback(engine::Ref*, TouchType type) {
    if (type != TouchType::ENDED || pending_) {
        return;
    }
    // Raised before the request goes out, so that even a reply delivered during the call finds it
    // set and can lower it.
    pending_ = true;
    data::Exchange::getInstance()->updateUserExchange(field_->getString());
}

void Exchange::getPrize() {
    data::Exchange* exchange = data::Exchange::getInstance();
    const engine::VariantVector items = exchange->getExchangeVec();
    if (items.empty()) {
        return;
    }
    data::User* user = data::User::getInstance();
    for (const engine::Variant& entry : items) {
        engine::VariantMap item = entry.asVariantMap();
        const int num = item["num"].asInt();
        // Other types and negative amounts are skipped. An entry of type "other" with index 1 and
        // num 500 adds 500 gold, with index 2 it adds 500 yuanbao; a different index adds nothing.
        if (item["type"].asString() != "other" || num < 0) {
            continue;
        }
        const int index = item["index"].asInt();
        if (index == 1) {
            user->goldPlus(num);
        } else if (index == 2) {
            user->yuanbaoPlus(num);
        }
    }
    // Emptied after crediting, so a later reply cannot have the same items credited again.
    exchange->clearVec();
    moveOut();
}
