/*
 * Sets a node to a stored position in one update, whatever time fraction it is given; clone copies
 * that position.
 */
#include "engine/action/Place.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

Place* Place::create(const Vec2& position) {
    return autoreleased(new Place(position));
}

Place::Place(const Vec2& position) : position_(position) {}

Place* Place::clone() const {
    return create(position_);
}

void Place::update(float) {
    target_->setPosition(position_);
}

}  // namespace engine
