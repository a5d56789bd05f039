/*
 * Keeps the parts of a composite action, one reference each, and builds the cloned or reversed
 * lists from which a new group can be made.
 */
#include "engine/action/ActionGroup.h"

namespace engine {

ActionGroup::ActionGroup(const std::vector<FiniteTimeAction*>& actions, float duration)
    : ActionInterval(duration) {
    for (FiniteTimeAction* action : actions) {
        if (action) {
            action->retain();
            actions_.push_back(action);
        }
    }
}

ActionGroup::~ActionGroup() {
    for (FiniteTimeAction* action : actions_) {
        action->release();
    }
}

std::vector<FiniteTimeAction*> ActionGroup::cloneActions() const {
    std::vector<FiniteTimeAction*> copies;
    for (const FiniteTimeAction* action : actions_) {
        copies.push_back(action->clone());
    }
    return copies;
}

// With three parts and `backwards`, i = 0 takes index 2 and i = 2 takes index 0. On false,
// `reversed` still holds the parts reversed before the failing one.
bool ActionGroup::reverseActions(bool backwards, std::vector<FiniteTimeAction*>* reversed) const {
    for (size_t i = 0; i < actions_.size(); ++i) {
        FiniteTimeAction* back = actions_[backwards ? actions_.size() - 1 - i : i]->reverse();
        if (!back) {
            return false;
        }
        reversed->push_back(back);
    }
    return true;
}

}  // namespace engine
