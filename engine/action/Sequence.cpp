/*
 * Runs a list of actions one after another within a single interval. The constructor lays out
 * their start times on a common time line; update turns t into seconds, finishes the actions that
 * are due and advances the current one. current_ and currentStarted_ tell which action is in turn
 * and whether it still needs a stop.
 */
#include "engine/action/Sequence.h"

#include "engine/base/Create.h"
#include "engine/sched/TimeEpsilon.h"

namespace engine {

Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new Sequence(actions));
}

float Sequence::totalDuration(const std::vector<FiniteTimeAction*>& actions) {
    float total = 0.0f;
    for (const FiniteTimeAction* action : actions) {
        // A null entry in the caller's list adds no time.
        total += action ? action->getDuration() : 0.0f;
    }
    return total;
}

Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions)
    : ActionGroup(actions, totalDuration(actions)) {
    double start = 0.0;
    for (const FiniteTimeAction* action : actions_) {
        // starts_ runs parallel to actions_: durations 1, 0 and 2 give starts 0, 1 and 1.
        starts_.push_back(start);
        start += action->getDuration();
    }
}

Sequence* Sequence::clone() const {
    return createWithVector(cloneActions());
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    return reverseActions(true, &reversed) ? createWithVector(reversed) : nullptr;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Finished actions were already stopped in update, and after the last one current_ is past the
    // end.
    if (currentStarted_ && current_ < actions_.size()) {
        actions_[current_]->stop();
    }
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    const double now = static_cast<double>(t) * duration_;
    // The local copy stays the same even if an action's callback leads to a change of target_
    // during the loop.
    Node* target = target_;
    while (current_ < actions_.size()) {
        FiniteTimeAction* action = actions_[current_];
        if (!currentStarted_) {
            action->startWithTarget(target);
            currentStarted_ = true;
        }
        const double start = starts_[current_];
        const float length = action->getDuration();
        // The epsilon absorbs rounding in now, and t >= 1 finishes whatever is left.
        if (t >= 1.0f || now + kTimeEpsilon >= start + length) {
            action->update(1.0f);
            action->stop();
            currentStarted_ = false;
            ++current_;
            // Goes on within the same update: with lengths 1, 0 and 2 and now = 1.5, the first two
            // finish and the third gets 0.25.
            continue;
        }
        action->update(length > 0.0f ? static_cast<float>((now - start) / length) : 1.0f);
        break;
    }
}

}  // namespace engine
