/*
 * Detaches the node from its parent in a single update, passing on the stored clean-up flag.
 */
#include "engine/action/RemoveSelf.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return autoreleased(new RemoveSelf(cleanup));
}

RemoveSelf::RemoveSelf(bool cleanup) : cleanup_(cleanup) {}

RemoveSelf* RemoveSelf::clone() const {
    return create(cleanup_);
}

void RemoveSelf::update(float) {
    // Code added after this call can't count on the node still existing.
    target_->removeFromParentAndCleanup(cleanup_);
}

}  // namespace engine
