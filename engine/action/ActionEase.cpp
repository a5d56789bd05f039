/*
 * Plays an inner action along an easing curve: this object's clock measures the time, while the
 * inner action is not stepped here and just gets the eased progress.
 */
#include "engine/action/ActionEase.h"

namespace engine {

ActionEase::ActionEase(ActionInterval* action)
    : ActionInterval(action->getDuration()), inner_(action) {
    inner_->retain();
}

ActionEase::~ActionEase() {
    inner_->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    inner_->update(ease(t));
}

}  // namespace engine
