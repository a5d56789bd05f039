/*
 * Runs a group of actions side by side on one target, turning the group's progress into each
 * child's own. The group's duration is fixed at construction from the longest child. Starting
 * resets the per-child finished flags, update stops a child as soon as its own length is reached,
 * and stop ends those still running.
 */
#include "engine/action/Spawn.h"

#include <algorithm>

#include "engine/base/Create.h"
#include "engine/sched/TimeEpsilon.h"

namespace engine {

Spawn* Spawn::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new Spawn(actions));
}

float Spawn::longestDuration(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0.0f;
    for (const FiniteTimeAction* action : actions) {
        longest = std::max(longest, action ? action->getDuration() : 0.0f);
    }
    return longest;
}

Spawn::Spawn(const std::vector<FiniteTimeAction*>& actions)
    : ActionGroup(actions, longestDuration(actions)) {
    // Sized from actions_, not from the argument, because the flags share its indices.
    finished_.assign(actions_.size(), false);
}

Spawn* Spawn::clone() const {
    return createWithVector(cloneActions());
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    return reverseActions(false, &reversed) ? createWithVector(reversed) : nullptr;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (FiniteTimeAction* action : actions_) {
        action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i]) {
            actions_[i]->stop();
            finished_[i] = true;
        }
    }
    ActionInterval::stop();
}

// In a 2 s group at t = 0.5, now is 1 s: a 1 s child gets 1 and stops, a 2 s child gets 0.5.
void Spawn::update(float t) {
    const double now = static_cast<double>(t) * duration_;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) {
            continue;
        }
        FiniteTimeAction* action = actions_[i];
        const float length = action->getDuration();
        // Testing t as well ends the longest child at the last update even if rounding leaves now
        // short. A zero-length child ends at once, so it does not reach the division.
        const bool ends = t >= 1.0f || now + kTimeEpsilon >= length;
        action->update(ends ? 1.0f : static_cast<float>(now / length));
        if (ends) {
            action->stop();
            finished_[i] = true;
        }
    }
}

}  // namespace engine
