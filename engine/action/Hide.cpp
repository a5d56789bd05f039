/*
 * Makes the node invisible in a single update; reverse gives a Show, without regard to whether the
 * node was visible before.
 */
#include "engine/action/Hide.h"

#include "engine/action/Show.h"
#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

Hide* Hide::create() {
    return autoreleased(new Hide());
}

Hide* Hide::clone() const {
    return create();
}

ActionInstant* Hide::reverse() const {
    return Show::create();
}

void Hide::update(float) {
    target_->setVisible(false);
}

}  // namespace engine
