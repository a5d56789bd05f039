#include "core/SceneTools.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/platform/Director.h"
#include "home/QuitPop.h"

SceneTools::SceneTools() {
    outKeyInit();
}

void SceneTools::outKeyInit() {
    engine::EventListenerKeyboard* listener = engine::EventListenerKeyboard::create();
    listener->onKeyReleased = [this](engine::EventKeyboard::KeyCode key, engine::Event*) {
        if (key != engine::EventKeyboard::KeyCode::KEY_BACK || getChildByName("quit")) {
            return;
        }
        if (QuitPop* quit = QuitPop::create()) {
            addChild(quit, QUIT_DEPTH, "quit");
        }
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, this);
}
