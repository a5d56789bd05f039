#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/HeadlessRenderer.h"
#include "engine/scene/Node.h"

namespace engine_test {

// The first node named `name` below `node` (itself included), depth-first; null when none.
inline engine::Node* findNode(engine::Node* node, const std::string& name) {
    if (node->getName() == name) {
        return node;
    }
    for (engine::Node* child : node->getChildren()) {
        if (engine::Node* found = findNode(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// Draws `root` once into `renderer` and gives each draw's left and right edge on screen.
inline std::vector<std::pair<float, float>> drawnSpans(engine::HeadlessRenderer& renderer,
                                                       engine::Node* root) {
    renderer.beginFrame();
    root->visit(renderer, engine::AffineTransform::IDENTITY);
    renderer.endFrame();
    std::vector<std::pair<float, float>> spans;
    for (const auto& call : renderer.getDrawCalls()) {
        float left = call.corners[0].position.x;
        float right = left;
        for (const auto& corner : call.corners) {
            left = std::min(left, corner.position.x);
            right = std::max(right, corner.position.x);
        }
        spans.emplace_back(left, right);
    }
    return spans;
}

}  // namespace engine_test
