#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {
class Node;
class Scene;
}  // namespace engine

// What every fuzz target shares: a scratch directory of its own (the writable directory and the
// first search path, removed at exit), headless drivers, and a director running an empty scene.
namespace fuzz {

// Writes the input into the scratch directory under `name`; returns its full path.
std::string writeInput(const uint8_t* data, size_t size, const std::string& name);

// The running scene of a headless director, made on first use.
engine::Scene* scene();

// The input as the layout file "input.csb" (read afresh), built and added to the scene.
engine::Node* layoutOnScene(const uint8_t* data, size_t size);

// Runs frames of `dt` seconds: updates, actions, timelines, the autorelease pool drained.
void runFrames(int frames, float dt = 1.0f / 60.0f);

}  // namespace fuzz
