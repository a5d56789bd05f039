/*
 * Shows two yuanbao offers and lets the player take them. The taken flags live in the activity
 * data, not here: getcurrentFuliData reads them to choose between button and taken mark, and take
 * claims a tier there and then reads them again. init calls set before the first refresh, since
 * the times compared come from the date base class.
 */
#include "shop/ChargeBenefit.h"

#include "core/UIHelpers.h"
#include "data/Huodong.h"
#include "engine/base/Create.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"
#include "home/PopUpSetUp.h"

using engine::Widget;
using TouchType = engine::Widget::TouchEventType;

namespace {

constexpr int TOAST_DEPTH = 100;

}  // namespace

ChargeBenefit* ChargeBenefit::create() {
    return engine::createWithInit<ChargeBenefit>();
}

bool ChargeBenefit::init() {
    if (!PopBase::init()) {
        return false;
    }
    set();
    root_ = addCentredLayout(this, "chongzhifuli2.csb");
    // getcurrentFuliData uses these four nodes without null tests, so a missing one has to stop
    // creation here.
    for (const char* name : {"Button_1", "Button_2", "yilingqu1", "yilingqu2"}) {
        if (!seekChildByName(root_, name)) {
            return false;
        }
    }
    getcurrentFuliData();
    touchBackground(root_, "beijing", this, &ChargeBenefit::cancelCallback);
    return true;
}

void ChargeBenefit::getcurrentFuliData() {
    data::Huodong* offers = data::Huodong::getInstance();
    // A clock set back before the last claim leaves the tiers as they are, unbound.
    if (datetime("", "", "", true) < offers->getChongZhiFuliTime()) {
        return;
    }
    const int first = offers->getChongZhiFuli1RevOrnot();
    const int second = offers->getChongZhiFuli2RevOrnot();
    auto* button1 = seekChildByNameWithRetType<Widget>(root_, "Button_1");
    auto* button2 = seekChildByNameWithRetType<Widget>(root_, "Button_2");
    // For each tier the button and its taken mark exclude each other, and touch follows
    // visibility. Both buttons are bound even when closed; being disabled is what stops a taken
    // one.
    auto state = [&](bool open1, bool open2) {
        button1->setVisible(open1);
        seekChildByName(root_, "yilingqu1")->setVisible(!open1);
        button2->setVisible(open2);
        seekChildByName(root_, "yilingqu2")->setVisible(!open2);
        button1->setTouchEnabled(open1);
        button2->setTouchEnabled(open2);
        onTouch(button1, this, &ChargeBenefit::charge1Callback);
        onTouch(button2, this, &ChargeBenefit::charge2Callback);
    };
    // Tier 2 taken closes both tiers whatever the first flag says, because taking it also covers
    // an untaken tier 1. With only tier 1 taken, tier 2 stays open. Flag values other than 0 and 1
    // can match no branch and leave the nodes as they were.
    if (second == 1) {
        state(false, false);
    } else if (second == 0 && first == 0) {
        state(true, true);
    } else if (second == 0 && first == 1) {
        state(false, true);
    }
}

void ChargeBenefit::take(int tier, const std::string& toast) {
    const std::string now = datetime("", "", "", true);
    // A result of 0 or less means nothing was claimed, so no message rises.
    if (data::Huodong::getInstance()->takeChongZhiFuli(tier, now) > 0) {
        engine::Label* label = LabelUpEffects(toast);
        addChild(label, TOAST_DEPTH);
    }
    // Runs after a refusal too, so the buttons follow the stored flags in either case.
    getcurrentFuliData();
}

void ChargeBenefit::charge1Callback(engine::Ref*, TouchType type) {
    if (type == TouchType::ENDED) {
        take(1, "充值成功! + 50元宝");
    }
}

void ChargeBenefit::charge2Callback(engine::Ref*, TouchType type) {
    if (type != TouchType::ENDED) {
        return;
    }
    // Read before the claim, which can change the flag. With tier 1 still open the message names
    // both amounts, 150 and 50; otherwise just 150.
    const bool firstTaken = data::Huodong::getInstance()->getChongZhiFuli1RevOrnot() == 1;
    take(2, firstTaken ? "充值成功! + 150元宝" : "充值成功! + 150元宝 + 50元宝");
}

void ChargeBenefit::cancelCallback(engine::Ref*, TouchType type) {
    if (type == TouchType::ENDED) {
        moveOut();
    }
}
