#include "home/PopUpSetUp.h"

#include "data/Music.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Director.h"

namespace {

engine::Node* addLaidOut(PopBase* pop, engine::Node* root) {
    pop->addChild(root);
    engine::LayoutLoader::doLayout(root);
    return root;
}

}  // namespace

engine::Node* addCentredLayout(PopBase* pop, const std::string& file) {
    engine::Node* root = engine::LayoutLoader::createNode(file);
    centreInWindow(root);
    return addLaidOut(pop, root);
}

engine::Node* addFullScreenLayout(PopBase* pop, const std::string& file) {
    engine::Node* root = engine::LayoutLoader::createNode(file);
    root->setContentSize(engine::Director::getInstance()->getVisibleSize());
    centreInWindow(root);
    return addLaidOut(pop, root);
}

void stretchBackground(engine::Node* root, const std::string& name) {
    if (engine::Node* background = seekChildByName(root, name)) {
        stretchToVisibleWidth(background);
    }
}

void closeOnRelease(PopBase* pop, engine::Widget::TouchEventType type) {
    if (type == engine::Widget::TouchEventType::ENDED) {
        data::Music::getInstance()->playEffect(data::Music::NONAME);
        pop->moveOut();
    }
}
