/*
 * Steps an inner interval action and restarts it whenever it is done. Time left over from a
 * finished round goes into the next, so the rhythm doesn't drift with the frame rate.
 */
#include "engine/action/RepeatForever.h"

#include "engine/action/ActionInterval.h"
#include "engine/base/Create.h"

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return autoreleased(new RepeatForever(action));
}

RepeatForever::RepeatForever(ActionInterval* action) : inner_(action) {
    inner_->retain();
}

RepeatForever::~RepeatForever() {
    inner_->release();
}

RepeatForever* RepeatForever::clone() const {
    return create(inner_->clone());
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* back = inner_->reverse();
    return back ? create(back) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    inner_->step(dt);
    while (inner_->isDone()) {
        // Read before the stop and restart, while the figures still belong to the finished round:
        // 1.3 seconds elapsed of 1 leave 0.3.
        const double leftover = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target_);
        // A zero-length round restarts once per frame, not endlessly.
        if (inner_->getDuration() <= 0.0f || leftover <= 0.0) {
            break;
        }
        // The leftover may finish this round as well, so the loop checks again: 2.5 seconds over
        // 1-second rounds complete two and start a third.
        inner_->step(static_cast<float>(leftover));
    }
}

void RepeatForever::update(float t) {
    inner_->update(t);
}

}  // namespace engine
