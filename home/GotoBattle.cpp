/*
 * Confirms one stage and takes the player into battle. init wires the two buttons and a
 * GOTO_BATTLE listener; a confirm that passes the checks calls startBattle, and the scene is
 * replaced when that event arrives, not in the button callback. A refused confirm changes nothing,
 * so the player can cancel or try again.
 */
#include "home/GotoBattle.h"

#include "battle/Battle.h"
#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/Chariot.h"
#include "data/Level.h"
#include "data/Music.h"
#include "data/User.h"
#include "engine/base/Create.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Director.h"
#include "engine/ui/Button.h"

using engine::Widget;

namespace {

// A normal stage needs more than this.
constexpr int FOLD_NEEDED_ABOVE = 5;

}  // namespace

GotoBattle* GotoBattle::create(int stageId) {
    return engine::createWithInit<GotoBattle>(stageId);
}

bool GotoBattle::init(int stageId) {
    if (!PopBase::init()) {
        return false;
    }
    root_ = engine::LayoutLoader::createNode("gotobattle.csb");
    auto* confirm = seekChildByNameWithRetType<engine::Button>(root_, "Button_1");
    auto* cancel = seekChildByNameWithRetType<engine::Button>(root_, "Button_2");
    // Checked before root_ is attached, so a failed init adds no child. Image_6 below is optional
    // by contrast.
    if (!confirm || !cancel) {
        return false;
    }
    centreInWindow(root_);
    addChild(root_);
    engine::LayoutLoader::doLayout(root_);

    if (engine::Node* background = seekChildByName(root_, "Image_6")) {
        stretchToVisibleWidth(background);
    }
    confirm->setPressedActionEnabled(true);
    confirm->addTouchEventListener(
        [this, stageId](engine::Ref* sender, Widget::TouchEventType type) {
            gotobattleCallback(sender, type, stageId);
        });
    cancel->setPressedActionEnabled(true);
    cancel->addTouchEventListener(
        [this](engine::Ref* sender, Widget::TouchEventType type) { cancelCallback(sender, type); });
    // Captures nothing, so the handler does not depend on this pop-up's fields.
    addListener(GOTO_BATTLE,
                [] { engine::Director::getInstance()->replaceScene(Battle::createScene()); });
    return true;
}

void GotoBattle::gotobattleCallback(engine::Ref*, Widget::TouchEventType type, int stageId) {
    pressLook(seekChildByName(root_, "gotobattle"), type);
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    data::Chariot* chariots = data::Chariot::getInstance();
    // Stamina of 5 is refused and 6 accepted. started_ is tested first, so after a start neither
    // chariot nor stamina is looked at again.
    if (started_ || chariots->getSelectedChariotBuyOrnot(chariots->getSelectedChariot()) != 1 ||
        data::User::getInstance()->getFold() <= FOLD_NEEDED_ABOVE) {
        return;
    }
    // Set before startBattle, so a second confirm during the start is already turned away.
    started_ = true;
    data::Level::getInstance()->startBattle(stageId, 0);
}

void GotoBattle::cancelCallback(engine::Ref*, Widget::TouchEventType type) {
    pressLook(seekChildByName(root_, "cancel"), type);
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    moveOut();
}
