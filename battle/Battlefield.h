#pragma once

#include "engine/base/Vec2.h"

namespace engine {
class Node;
}  // namespace engine

// Battlefield coordinates: the space of the battlefield layer, which holds every unit and never
// moves. They are the world space of a scene layer at rest; the screen shake moves the scene
// layer, so hit boxes, launch points and cast points are read here, never in world space.
//
// `point` in the space of `node` (the unit itself or a node of its tree), in the space of the
// unit's parent, the battlefield.
engine::Vec2 battlefieldPoint(const engine::Node* unit, const engine::Node* node,
                              const engine::Vec2& point);
