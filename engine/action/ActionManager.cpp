/*
 * Holds one reference to each running action, in slots grouped per target: a map finds a target's
 * element, and order_ fixes the stepping order. Removal only empties the slot and raises a garbage
 * flag; update() compacts the slots and drops empty elements once its pass is over. References
 * removed during a pass are parked in retired_ until then, so the indexes, the elements and the
 * action being stepped stay valid throughout.
 */
#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    for (Element* element : order_) {
        for (Slot& slot : element->slots) {
            if (slot.action) {
                slot.action->release();
            }
        }
    }
    for (Action* action : retired_) {
        action->release();
    }
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = elements_.find(target);
    return it == elements_.end() ? nullptr : it->second.get();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        return;
    }
    auto& element = elements_[target];
    if (!element) {
        element = std::make_unique<Element>();
        element->target = target;
        element->paused = paused;
        order_.push_back(element.get());
    } else if (element->live == 0) {
        // An element emptied earlier but not yet collected counts as new here: it takes the
        // caller's paused state, though it keeps its old place in the stepping order.
        element->paused = paused;
    }
    action->retain();
    // Outside a pass the mark is 0, which cannot match in the next update because pass_ is raised
    // before stepping. An action added during pass 7 is marked 7 and skipped until pass 8.
    element->slots.push_back({action, updating_ ? pass_ : 0});
    ++element->live;
    // Comes last, so the action is already retained and listed if its start reaches back into this
    // manager.
    action->startWithTarget(target);
}

void ActionManager::removeSlot(Element& element, size_t index) {
    Action* action = element.slots[index].action;
    element.slots[index].action = nullptr;
    --element.live;
    garbage_ = true;
    if (updating_) {
        // It may be the action being stepped right now.
        retired_.push_back(action);
    } else {
        action->release();
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    // The action's own target leads to its element. An action without a target finds none, since
    // addAction refuses a null target, and the call then does nothing.
    Element* element = find(action->getTarget());
    if (!element) {
        return;
    }
    for (size_t i = 0; i < element->slots.size(); ++i) {
        if (element->slots[i].action == action) {
            removeSlot(*element, i);
            return;
        }
    }
}

void ActionManager::removeByTag(int tag, const Node* target, bool all) {
    Element* element = find(target);
    if (!element) {
        return;
    }
    for (size_t i = 0; i < element->slots.size(); ++i) {
        Action* action = element->slots[i].action;
        if (action && action->getTag() == tag) {
            removeSlot(*element, i);
            if (!all) {
                return;
            }
        }
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    removeByTag(tag, target, false);
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
    removeByTag(tag, target, true);
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    Element* element = find(target);
    if (!element) {
        return;
    }
    for (size_t i = 0; i < element->slots.size(); ++i) {
        if (element->slots[i].action) {
            removeSlot(*element, i);
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* element = find(target);
    if (!element) {
        return nullptr;
    }
    for (const Slot& slot : element->slots) {
        if (slot.action && slot.action->getTag() == tag) {
            return slot.action;
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = find(target);
    return element ? element->live : 0;
}

void ActionManager::pauseTarget(const Node* target) {
    if (Element* element = find(target)) {
        element->paused = true;
    }
}

void ActionManager::resumeTarget(const Node* target) {
    if (Element* element = find(target)) {
        element->paused = false;
    }
}

void ActionManager::update(float dt) {
    updating_ = true;
    ++pass_;
    for (size_t i = 0; i < order_.size(); ++i) {
        Element& element = *order_[i];
        // The size and the paused flag are read again on every turn, because a step may add slots
        // or pause its own target. Slots are reached by index since adding one can move the
        // vector's storage.
        for (size_t j = 0; j < element.slots.size() && !element.paused; ++j) {
            Action* action = element.slots[j].action;
            if (!action || element.slots[j].pass == pass_) {
                continue;
            }
            action->step(dt);
            // The step may have stopped this very action (or all of them).
            if (element.slots[j].action == action && action->isDone()) {
                // Only an action that ran to its end gets stop() from this class; one removed
                // earlier is just released.
                action->stop();
                removeSlot(element, j);
            }
        }
    }
    // Cleared before the releases below, so that a removal set off by one of them releases
    // directly instead of growing the list being walked.
    updating_ = false;
    for (Action* action : retired_) {
        action->release();
    }
    retired_.clear();
    if (garbage_) {
        collectGarbage();
    }
}

void ActionManager::collectGarbage() {
    garbage_ = false;
    order_.erase(std::remove_if(order_.begin(), order_.end(),
                                [this](Element* element) {
                                    auto& slots = element->slots;
                                    slots.erase(std::remove_if(
                                                    slots.begin(), slots.end(),
                                                    [](const Slot& slot) { return !slot.action; }),
                                                slots.end());
                                    if (element->live > 0) {
                                        return false;
                                    }
                                    // This destroys the element while order_ still holds its
                                    // address, so nothing may use it afterwards; returning true
                                    // has that entry dropped.
                                    elements_.erase(element->target);
                                    return true;
                                }),
                 order_.end());
}

}  // namespace engine
