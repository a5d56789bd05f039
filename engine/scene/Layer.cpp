/*
 * Sizes a new layer to the visible area on initialisation.
 */
#include "engine/scene/Layer.h"

#include "engine/base/Create.h"

namespace engine {

Layer* Layer::create() {
    return createWithInit<Layer>();
}

bool Layer::init() {
    coverVisibleArea();
    return true;
}

}  // namespace engine
