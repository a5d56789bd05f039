// The battle interface when the battle is decided: the result is recorded once, the battle is
// paused, and a win opens the slot machine or the win pop-up, a defeat the lose pop-up.
#include "battle/BattleUI.h"
#include "battle/PopUp.h"
#include "core/EventNames.h"
#include "core/Random.h"
#include "data/Huodong.h"
#include "data/Level.h"
#include "data/User.h"
#include "engine/platform/Director.h"
#include "engine/sched/Scheduler.h"
#include "shop/SlotMachine.h"

namespace {

// A win opens the slot machine on draws 0 to this, of 100, when it is not the day's first.
constexpr long SLOT_MACHINE_DRAW = 30;
constexpr int SLOT_MACHINE_NORMAL = 0;

}  // namespace

void BattleUI::onResult(bool win) {
    if (decided_) {
        return;
    }
    decided_ = true;
    engine::Director::getInstance()->getScheduler()->setTimeScale(1.0f);
    custom::send(GAME_PAUSE, nullptr);
    win_ = win;
    // Sends "GAME_WIN" or "GAME_LOSE" before it returns.
    data::Level::getInstance()->endBattle(win ? 1 : 0);
}

void BattleUI::onWin() {
    const std::string today = today_.date("", true);
    data::Huodong* huodong = data::Huodong::getInstance();
    bool slotMachine = false;
    if (huodong->isFirstWinOfDay(today)) {
        huodong->setTime(today);
        slotMachine = true;
    } else {
        slotMachine = custom::Random::below(100) <= SLOT_MACHINE_DRAW;
    }
    // The pause goes first: what is added after it keeps running and taking touches.
    custom::send(GAME_PAUSE, nullptr);
    if (slotMachine) {
        SlotMachine* machine =
            SlotMachine::create(SLOT_MACHINE_NORMAL, data::Level::getInstance()->getLevelNum());
        if (machine) {
            addChild(machine, SLOT_MACHINE_Z);
        } else {
            openWinPop(0.0f);
        }
    } else {
        openWinPop(0.0f);
    }

    data::User* user = data::User::getInstance();
    if (user->getNewHandbyMark(data::User::firstbattle) != 0) {
        user->setNewHandbyMark(data::User::firstbattle, 0);
    } else if (user->getNewHandbyMark(data::User::secondbattle) == 0) {
        user->setNewHandbyMark(data::User::secondbattle, 1);
    } else if (user->getNewHandbyMark(data::User::thirdBattle) == 0) {
        user->setNewHandbyMark(data::User::thirdBattle, 1);
    }
}

void BattleUI::openWinPop(float multiplier) {
    if (winOpened_) {
        return;
    }
    winOpened_ = true;
    if (PopUp* pop = PopUp::create(PopUp::WIN, multiplier,
                                   data::Level::getInstance()->canGoNextLevel(), false)) {
        addChild(pop, RESULT_POP_Z);
    }
}

void BattleUI::onLose() {
    data::User* user = data::User::getInstance();
    if (user->getNewHandbyMark(data::User::firstbattleresult) != 0) {
        user->setNewHandbyMark(data::User::gamefailnum, 0);
    }
    custom::send(GAME_PAUSE, nullptr);
    if (PopUp* pop = PopUp::create(PopUp::LOSE, 0.0f, true, false)) {
        addChild(pop, RESULT_POP_Z);
    }
}
