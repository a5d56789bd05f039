/*
 * Replaces the start value of ProgressFromTo with the percentage found on the node at start.
 */
#include "engine/action/ProgressTo.h"

#include "engine/action/ProgressTarget.h"
#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

ProgressTo* ProgressTo::create(float duration, float percentage) {
    return autoreleased(new ProgressTo(duration, percentage));
}

// The 0 only holds the place until startWithTarget reads the real value.
ProgressTo::ProgressTo(float duration, float percentage)
    : ProgressFromTo(duration, 0.0f, percentage) {}

ProgressTo* ProgressTo::clone() const {
    return create(duration_, to_);
}

void ProgressTo::startWithTarget(Node* target) {
    // On other nodes from_ stays as it was, which has no effect because the inherited update then
    // writes nothing.
    if (const auto* progress = dynamic_cast<const ProgressTarget*>(target)) {
        from_ = progress->getPercentage();
    }
    ProgressFromTo::startWithTarget(target);
}

}  // namespace engine
