/*
 * Converts a point by applying each node's transform up the parent chain, ending after the unit's
 * own; a null node returns it unchanged.
 */
#include "battle/Battlefield.h"

#include "engine/scene/Node.h"

engine::Vec2 battlefieldPoint(const engine::Node* unit, const engine::Node* node,
                              const engine::Vec2& point) {
    engine::Vec2 result = point;
    for (const engine::Node* step = node; step != nullptr; step = step->getParent()) {
        result = step->getNodeToParentTransform().apply(result);
        if (step == unit) {
            break;
        }
    }
    return result;
}
