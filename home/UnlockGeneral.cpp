/*
 * Binds two touch areas in init, then decides on the button's release whether the user's yuanbao
 * covers PRICE. With enough, the request goes to the game's purchase desk and the pop-up leaves;
 * otherwise it stays open and a prompt is shown beside it.
 */
#include "home/UnlockGeneral.h"

#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/Game.h"
#include "data/Music.h"
#include "data/User.h"
#include "engine/base/Create.h"
#include "engine/ui/Button.h"
#include "home/BuyYuanbao.h"
#include "home/PopUpSetUp.h"

using engine::Widget;

namespace {

constexpr int PROMPT_DEPTH = 400;
// The desk's number for the slot; it sells no slot.
constexpr int SLOT = 2;

}  // namespace

UnlockGeneral* UnlockGeneral::create() {
    return engine::createWithInit<UnlockGeneral>();
}

bool UnlockGeneral::init() {
    if (!PopBase::init()) {
        return false;
    }
    engine::Node* root = addCentredLayout(this, "wujiangcao.csb");
    return touchBackground(root, "Image_6", this, &UnlockGeneral::clickbgCallback) &&
           pressButton(root, "Button_1", this, &UnlockGeneral::UnlockCallback);
}

void UnlockGeneral::UnlockCallback(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    data::Music* music = data::Music::getInstance();
    music->playEffect(data::Music::NONAME);
    // Exactly 1000 yuanbao is enough; 999 leads to the prompt.
    if (data::User::getInstance()->getYuanbao() >= PRICE) {
        data::Game::getInstance()->buyGoods(ITEM_LIEUTENANT, SLOT);
        moveOut();
        return;
    }
    music->playEffect(data::Music::TIPS);
    // The prompt is added to the parent, as a sibling, so it does not go away with this pop-up;
    // without a parent none is created.
    if (getParent()) {
        getParent()->addChild(BuyYuanbao::create(SOURCE), PROMPT_DEPTH);
    }
}

void UnlockGeneral::clickbgCallback(engine::Ref*, Widget::TouchEventType type) {
    closeOnRelease(this, type);
}
