/*
 * Shows the loading progress and hands over to the next scene. init() builds the layout, registers
 * two listeners and schedules the loader; from then on the loader's events drive showProgress()
 * and finally loadComplete(). Both listeners point back at this layer, so whichever ends first,
 * the loading or the layer, goes through removeListeners().
 */
#include "app/Loading.h"

#include "app/Loader.h"
#include "core/Event.h"
#include "core/EventNames.h"
#include "core/UIHelpers.h"
#include "data/User.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "engine/base/Create.h"
#include "engine/event/EventDispatcher.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LoadingBar.h"
#include "home/Main.h"
#include "home/NewHand.h"

engine::Scene* Loading::createScene() {
    return sceneWith(create());
}

Loading* Loading::create() {
    return engine::createWithInit<Loading>();
}

Loading::~Loading() {
    removeListeners();
}

bool Loading::init() {
    if (!Layer::init()) {
        return false;
    }
    engine::Node* root = engine::LayoutLoader::createNode(LAYOUT);
    engine::Node* backdrop = seekChildByName(root, "Image_7");
    bar_ = seekChildByNameWithRetType<engine::LoadingBar>(root, "LoadingBar_1");
    if (!backdrop || !bar_) {
        return false;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    root->setContentSize(visible);
    engine::LayoutLoader::doLayout(root);
    addChild(root);
    // Only the height is stretched: at a visible height of 960 the factor is 960 / 720, about
    // 1.33.
    backdrop->setScaleY(visible.height / LAYOUT_HEIGHT);

    // The delayed start also means that the listeners below are registered before this call sets
    // off the first tick.
    runAction(
        engine::Sequence::create(engine::DelayTime::create(LOADER_DELAY_SECONDS),
                                 engine::CallFunc::create([] { Loader::getInstance()->load(1); })));
    bar_->setVisible(false);
    progressListener_ = custom::listen(
        LOAD_PROGRESS, [this](const std::array<int, 3>& progress) { showProgress(progress); });
    completeListener_ = custom::listen(LOAD_COMPLETE, [this](int) { loadComplete(); });
    return true;
}

int Loading::percentOf(int ticks, int total) {
    if (total <= 0) {
        return 0;
    }
    // 57 of 250 ticks is 22.8, shown as 22. There is no upper limit, so ticks beyond the total
    // would give more than 100.
    return static_cast<int>(static_cast<float>(ticks) / static_cast<float>(total) * 100.0f);
}

void Loading::showProgress(const std::array<int, 3>& progress) {
    bar_->setVisible(true);
    bar_->setPercent(static_cast<float>(percentOf(progress[1], progress[2])));
}

void Loading::loadComplete() {
    // Comes first because pictures still on the way go on sending progress, which this scene no
    // longer needs.
    removeListeners();
    engine::Director* director = engine::Director::getInstance();
    if (data::User::getInstance()->getNewHandProgress() == 0) {
        director->replaceScene(NewHand::createScene());
    } else {
        director->replaceScene(Main::createScene(0));
    }
}

void Loading::removeListeners() {
    engine::EventDispatcher* dispatcher = custom::centralDispatcher();
    // Works on the members themselves so that they can be cleared; the destructor's later call
    // then finds null and removes nothing twice.
    for (engine::EventListenerCustom** listener : {&progressListener_, &completeListener_}) {
        if (*listener) {
            dispatcher->removeEventListener(*listener);
            *listener = nullptr;
        }
    }
}
