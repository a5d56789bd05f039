/*
 * Lets the back key open a quit pop-up on the layer. The constructor registers the key listener;
 * on release it calls the process-wide maker and adds the node as "quit", the name that also
 * blocks a second one.
 */
#include "core/SceneTools.h"

#include <utility>

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/platform/Director.h"

namespace {

SceneTools::QuitPopMaker& quitPopMaker() {
    // Built on first use, so the maker can be set even during static initialisation.
    static SceneTools::QuitPopMaker maker;
    return maker;
}

}  // namespace

void SceneTools::setQuitPopMaker(QuitPopMaker maker) {
    quitPopMaker() = std::move(maker);
}

SceneTools::SceneTools() {
    outKeyInit();
}

void SceneTools::outKeyInit() {
    engine::EventListenerKeyboard* listener = engine::EventListenerKeyboard::create();
    listener->onKeyReleased = [this](engine::EventKeyboard::KeyCode key, engine::Event*) {
        if (key != engine::EventKeyboard::KeyCode::KEY_BACK || getChildByName("quit") ||
            !quitPopMaker()) {
            return;
        }
        if (engine::Node* quit = quitPopMaker()()) {
            addChild(quit, QUIT_DEPTH, "quit");
        }
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, this);
}
