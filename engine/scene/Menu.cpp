/*
 * Turns touches on a layer into selection and activation of its child items. init() adds the items
 * and builds one touch listener, and onEnter() registers it with the dispatcher. The listener's
 * callbacks share selected_, the item now under the touch, and find it through itemAt(). The
 * item's callback runs from the touch-ended step, after the selection is cleared.
 */
#include "engine/scene/Menu.h"

#include "engine/base/Create.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/platform/Director.h"
#include "engine/scene/MenuItem.h"

namespace engine {

Menu* Menu::create() {
    return createWithInit<Menu>();
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithInit<Menu>(items);
}

Menu* Menu::createWithItem(MenuItem* item) {
    return create({item});
}

Menu::~Menu() {
    if (listener_) {
        listener_->release();
    }
}

bool Menu::init() {
    return init({});
}

bool Menu::init(std::initializer_list<MenuItem*> items) {
    if (!Layer::init()) {
        return false;
    }
    const Size visible = Director::getInstance()->getVisibleSize();
    // With a visible size of 480 by 320 the menu sits at (240, 160), so an item left at (0, 0)
    // appears in the middle of the view.
    setPosition(Vec2(visible.width / 2, visible.height / 2));
    for (MenuItem* item : items) {
        addChild(item);
    }
    listener_ = EventListenerTouchOneByOne::create();
    // This own reference keeps the listener usable while onEnter() takes it off the dispatcher and
    // adds it again. The destructor gives it back.
    listener_->retain();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* touch, Event*) {
        if (!enabled_ || !isVisible()) {
            return false;
        }
        // Hiding a node does not change the flag of its descendants, so a menu below a hidden
        // ancestor still reports itself visible. The whole chain has to be asked.
        for (const Node* node = getParent(); node; node = node->getParent()) {
            if (!node->isVisible()) {
                return false;
            }
        }
        selected_ = itemAt(touch);
        if (!selected_) {
            return false;
        }
        selected_->selected();
        return true;
    };
    listener_->onTouchMoved = [this](Touch* touch, Event*) {
        // A touch that began on one item can slide onto another, or onto none. The item under the
        // last move is the one activated at the end.
        MenuItem* now = itemAt(touch);
        if (now != selected_) {
            if (selected_) {
                selected_->unselected();
            }
            selected_ = now;
            if (selected_) {
                selected_->selected();
            }
        }
    };
    listener_->onTouchEnded = [this](Touch*, Event*) {
        MenuItem* item = selected_;
        // Cleared before activate(), whose callback may remove the menu; nothing of the menu is
        // read after that call.
        selected_ = nullptr;
        if (item) {
            item->unselected();
            item->activate();
        }
    };
    listener_->onTouchCancelled = [this](Touch*, Event*) {
        if (selected_) {
            selected_->unselected();
        }
        selected_ = nullptr;
    };
    return true;
}

void Menu::onEnter() {
    Layer::onEnter();
    // Node-bound listeners go with the node's clean-up; a menu added again registers anew.
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_,
                                                                                          this);
}

MenuItem* Menu::itemAt(const Touch* touch) {
    // An item's bounding box is in its parent's space, which is this menu's, so the touch is
    // converted to the same space first.
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    const std::vector<Node*>& children = getChildren();
    // Top-most first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() &&
            item->getBoundingBox().containsPoint(point)) {
            return item;
        }
    }
    return nullptr;
}

}  // namespace engine
