/*
 * Shows a prompt whose two buttons either end the program or slide the prompt away. init finds
 * both buttons before it attaches the layout, then routes their touches to the two callbacks,
 * which find the button pictures through root_.
 */
#include "home/QuitPop.h"

#include "core/UIHelpers.h"
#include "data/Music.h"
#include "engine/base/Create.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Director.h"
#include "engine/ui/Button.h"
#include "sdk/MobClickCpp.h"

using engine::Widget;

QuitPop* QuitPop::create() {
    return engine::createWithInit<QuitPop>();
}

bool QuitPop::init() {
    if (!PopBase::init()) {
        return false;
    }
    setTag(PAUSE_EXEMPT_TAG);
    root_ = engine::LayoutLoader::createNode("tuichu.csb");
    auto* confirm = seekChildByNameWithRetType<engine::Button>(root_, "quedingjia");
    auto* cancel = seekChildByNameWithRetType<engine::Button>(root_, "quxiaojia");
    if (!confirm || !cancel) {
        return false;
    }
    centreInWindow(root_);
    addChild(root_);
    engine::LayoutLoader::doLayout(root_);

    // The background is optional: without it the prompt still opens, while a missing button fails
    // init.
    if (engine::Node* background = seekChildByName(root_, "Image_3")) {
        stretchToVisibleWidth(background);
    }
    confirm->setPressedActionEnabled(true);
    confirm->addTouchEventListener([this](engine::Ref* sender, Widget::TouchEventType type) {
        QuitGameCallback(sender, type);
    });
    cancel->setPressedActionEnabled(true);
    cancel->addTouchEventListener(
        [this](engine::Ref* sender, Widget::TouchEventType type) { cancelCallback(sender, type); });
    return true;
}

// The press look is told of every touch type, before the filter, so a cancelled touch reaches it
// too; quitting waits for the release.
void QuitPop::QuitGameCallback(engine::Ref*, Widget::TouchEventType type) {
    pressLook(seekChildByName(root_, "okbutton"), type);
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    // The analytics session is closed first, because Director::end() begins the shutdown.
    umeng::MobClickCpp::end();
    engine::Director::getInstance()->end();
}

void QuitPop::cancelCallback(engine::Ref*, Widget::TouchEventType type) {
    pressLook(seekChildByName(root_, "cancelbutton"), type);
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(data::Music::NONAME);
    moveOut();
}
