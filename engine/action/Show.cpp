/*
 * Makes its target visible on update; reversing gives a Hide, and a clone is simply a new instance
 * without state.
 */
#include "engine/action/Show.h"

#include "engine/action/Hide.h"
#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

Show* Show::create() {
    return autoreleased(new Show());
}

Show* Show::clone() const {
    return create();
}

ActionInstant* Show::reverse() const {
    return Hide::create();
}

void Show::update(float) {
    target_->setVisible(true);
}

}  // namespace engine
