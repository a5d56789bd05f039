/*
 * Plays an inner action a set number of times inside one interval. update turns t into seconds,
 * closes each round that has ended through finishRound, and passes the rest to the inner action as
 * a fraction of its round. done_ counts the closed rounds.
 */
#include "engine/action/Repeat.h"

#include "engine/base/Create.h"
#include "engine/sched/TimeEpsilon.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return autoreleased(new Repeat(action, times));
}

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(action->getDuration() * times), inner_(action), times_(times) {
    inner_->retain();
}

Repeat::~Repeat() {
    inner_->release();
}

Repeat* Repeat::clone() const {
    return create(inner_->clone(), times_);
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    return back ? create(back, times_) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    if (times_ > 0) {
        inner_->startWithTarget(target);
    }
}

void Repeat::stop() {
    // The inner action is running only while rounds remain; raising done_ to times_ keeps a second
    // stop from reaching it.
    if (done_ < times_) {
        inner_->stop();
        done_ = times_;
    }
    ActionInterval::stop();
}

void Repeat::finishRound() {
    inner_->update(1.0f);
    inner_->stop();
    // If the inner update stopped this action, done_ is already times_, so no new round starts.
    if (++done_ < times_) {
        inner_->startWithTarget(target_);
    }
}

void Repeat::update(float t) {
    const float length = inner_->getDuration();
    const double now = static_cast<double>(t) * duration_;
    // One long step may close several rounds: with four rounds of 2 seconds, now = 5 closes two
    // and leaves the third at 0.5. At t = 1 all remaining rounds close, whatever rounding did to
    // now.
    while (done_ < times_ && (t >= 1.0f || length <= 0.0f ||
                              now + kTimeEpsilon >= static_cast<double>(done_ + 1) * length)) {
        finishRound();
    }
    if (done_ < times_) {
        inner_->update(static_cast<float>((now - static_cast<double>(done_) * length) / length));
    }
}

}  // namespace engine
