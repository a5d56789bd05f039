/*
 * Sells stamina and redraws the time to the next recovered point from the stored recovery time.
 * init looks up the nodes, draws once and schedules getTheTime, which keeps no counter of its own
 * and works the remaining time out afresh on each call. okCallback checks the balance, then lets
 * payYuanbao take the price and add the stamina, and closes only if that succeeds.
 */
#include "home/BuyTili.h"

#include <algorithm>
#include <string>

#include "core/Clock.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/Music.h"
#include "data/User.h"
#include "engine/base/Create.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "home/PopUpSetUp.h"

using data::User;
using engine::Text;
using engine::Widget;

BuyTili* BuyTili::create() {
    return engine::createWithInit<BuyTili>();
}

bool BuyTili::init() {
    if (!PopBase::init()) {
        return false;
    }
    root_ = addCentredLayout(this, "tili.csb");
    fullLine_ = seekChildByName(root_, "Text_11");
    countdown_ = seekChildByName(root_, "Node_1");
    toFull_ = seekChildByNameWithRetType<Text>(root_, "time3");
    minutes_ = seekChildByNameWithRetType<Text>(root_, "time1");
    seconds_ = seekChildByNameWithRetType<Text>(root_, "time2");
    minutesCaption_ = seekChildByName(root_, "Text_13");
    secondsCaption_ = seekChildByName(root_, "Text_15");
    secondsOnly_ = seekChildByNameWithRetType<Text>(root_, "time4");
    secondsOnlyCaption_ = seekChildByName(root_, "Text_17");
    if (!fullLine_ || !countdown_ || !toFull_ || !minutes_ || !seconds_ || !minutesCaption_ ||
        !secondsCaption_ || !secondsOnly_ || !secondsOnlyCaption_ ||
        !touchBackground(root_, "beijing", this, &BuyTili::cancelCallback) ||
        !pressButton(root_, "Button_1", this, &BuyTili::okCallback)) {
        return false;
    }

    getTheTime(0);
    schedule([this](float dt) { getTheTime(dt); }, 1.0f, "getTheTime");
    return true;
}

// The countdown follows the stored recovery time by which stamina is actually added, so the
// next point arrives when the seconds wrap.
void BuyTili::getTheTime(float) {
    User* user = User::getInstance();
    // Due points are added before stamina and recovery time are read, so both belong to the same
    // moment.
    user->recoveryFold();
    const int fold = user->getFold();
    const bool full = fold >= User::FOLD_RECOVERY_CAP;
    fullLine_->setVisible(full);
    countdown_->setVisible(!full);
    if (full) {
        return;
    }
    const int period = User::FOLD_RECOVERY_SECONDS;
    // Counts whole periods for the missing points and ignores the part of the current one already
    // gone: 3 points at a 300-second period would show 15.
    toFull_->setString(std::to_string((User::FOLD_RECOVERY_CAP - fold) * period / 60));

    // A recovery time ahead of the clock counts as nothing elapsed; a negative remainder would
    // lift the countdown above one period.
    const int64_t elapsed =
        std::max<int64_t>(0, custom::Clock::nowSeconds() - user->getRecoveryFoldTime());
    // Runs from the full period down to 1, never 0: at a period of 300, 290 elapsed gives 10 and
    // 300 gives 300 again.
    const int toNextPoint = period - static_cast<int>(elapsed % period);

    const bool minutesMode = toNextPoint >= 60;
    for (engine::Node* node :
         {static_cast<engine::Node*>(minutes_), static_cast<engine::Node*>(seconds_),
          minutesCaption_, secondsCaption_}) {
        node->setVisible(minutesMode);
    }
    secondsOnly_->setVisible(!minutesMode);
    secondsOnlyCaption_->setVisible(!minutesMode);
    // 65 shows as 1 and 5, 60 as 1 and 0; from 59 down the single text takes over.
    if (minutesMode) {
        minutes_->setString(std::to_string(toNextPoint / 60));
        seconds_->setString(std::to_string(toNextPoint % 60));
    } else {
        secondsOnly_->setString(std::to_string(toNextPoint));
    }
}

void BuyTili::okCallback(engine::Ref*, Widget::TouchEventType type) {
    pressLook(seekChildByName(root_, "okbutton"), type);
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    if (User::getInstance()->getYuanbao() < PRICE) {
        custom::send(BUY_FOLD_FAILED);
        return;
    }
    // Stamina only for a price that was taken, as one unit.
    User* user = User::getInstance();
    if (!user->payYuanbao(PRICE, [user] { return user->FoldPlus(GAIN) == 1; })) {
        return;
    }
    moveOut();
}

void BuyTili::cancelCallback(engine::Ref*, Widget::TouchEventType type) {
    closeOnRelease(this, type);
}
