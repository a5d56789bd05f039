/*
 * Creates a scene whose init sizes it through coverVisibleArea().
 */
#include "engine/scene/Scene.h"

#include "engine/base/Create.h"

namespace engine {

Scene* Scene::create() {
    return createWithInit<Scene>();
}

bool Scene::init() {
    coverVisibleArea();
    return true;
}

}  // namespace engine
