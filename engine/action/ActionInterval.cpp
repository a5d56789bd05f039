/*
 * Keeps a timed action's clock and turns it into progress.
 */
#include "engine/action/ActionInterval.h"

#include <algorithm>

#include "engine/sched/TimeEpsilon.h"

namespace engine {

ActionInterval::ActionInterval(float duration) {
    duration_ = std::max(0.0f, duration);
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    // The done test comes first, so a zero duration is not divided by and an overshoot shows
    // exactly 1.
    update(isDone() ? 1.0f : static_cast<float>(elapsed_ / duration_));
}

bool ActionInterval::isDone() const {
    return elapsed_ + kTimeEpsilon >= duration_;
}

}  // namespace engine
