/*
 * Drives a percentage between two given values: startWithTarget looks for the ProgressTarget side
 * of the node, and update writes the interpolated value to it.
 */
#include "engine/action/ProgressFromTo.h"

#include "engine/action/ProgressTarget.h"
#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    return autoreleased(new ProgressFromTo(duration, fromPercentage, toPercentage));
}

ProgressFromTo::ProgressFromTo(float duration, float fromPercentage, float toPercentage)
    : ActionInterval(duration), from_(fromPercentage), to_(toPercentage) {}

ProgressFromTo* ProgressFromTo::clone() const {
    return create(duration_, from_, to_);
}

ProgressFromTo* ProgressFromTo::reverse() const {
    return create(duration_, to_, from_);
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // ProgressTarget isn't derived from Node, so the cast has to go through the object's real
    // type; it gives null when that type doesn't implement ProgressTarget.
    progress_ = dynamic_cast<ProgressTarget*>(target);
}

void ProgressFromTo::update(float t) {
    if (progress_) {
        // From 20 to 80, t = 0.5 gives 50, and t = 1.1 from an overshooting ease gives 86.
        progress_->setPercentage(from_ + (to_ - from_) * t);
    }
}

}  // namespace engine
