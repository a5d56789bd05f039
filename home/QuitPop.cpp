#include "home/QuitPop.h"

#include "core/UIHelpers.h"
#include "data/Music.h"
#include "engine/base/Create.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Director.h"
#include "engine/ui/Button.h"
#include "sdk/MobClickCpp.h"

using engine::Widget;

namespace {

constexpr int BUTTON_EFFECT = 2;

// The visible picture under a touch area follows the press.
void pressLook(engine::Node* root, const char* picture, Widget::TouchEventType type) {
    engine::Node* node = seekChildByName(root, picture);
    if (!node) {
        return;
    }
    if (type == Widget::TouchEventType::BEGAN) {
        node->setScale(1.1f);
    } else if (type != Widget::TouchEventType::MOVED) {
        node->setScale(1.0f);
    }
}

}  // namespace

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
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const engine::Size size = root_->getContentSize();
    root_->setPosition((window.width - size.width) / 2, (window.height - size.height) / 2);
    addChild(root_);
    engine::LayoutLoader::doLayout(root_);

    if (engine::Node* background = seekChildByName(root_, "Image_3")) {
        background->setScaleX(engine::Director::getInstance()->getVisibleSize().width / 1280);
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

void QuitPop::QuitGameCallback(engine::Ref*, Widget::TouchEventType type) {
    pressLook(root_, "okbutton", type);
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(BUTTON_EFFECT);
    umeng::MobClickCpp::end();
    engine::Director::getInstance()->end();
}

void QuitPop::cancelCallback(engine::Ref*, Widget::TouchEventType type) {
    pressLook(root_, "cancelbutton", type);
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    data::Music::getInstance()->playEffect(BUTTON_EFFECT);
    moveOut();
}
