#pragma once

#include <functional>
#include <string>

#include "engine/action/Action.h"
#include "engine/base/Vec2.h"

namespace engine {
class Node;
class ProgressTimer;
}  // namespace engine

// What every battle unit shows on itself and how its timed effects end. Positions are in the
// space of the node the effect is added to.

// Runs `then` on `node` after `seconds` of battle time (so it stops with the battle's pause); the
// action carries `tag`, so a later cast can cancel a pending end with stopActionByTag.
engine::Action* runAfter(engine::Node* node, float seconds, std::function<void()> then,
                         int tag = engine::Action::INVALID_TAG);

// A layout with its timeline playing from frame 0, looping or once.
engine::Node* playLayout(const std::string& file, bool loop);
// playLayout once, removed after `seconds`: the hit flashes and one-off strikes.
engine::Node* playLayoutFor(const std::string& file, float seconds);

// Adds `node` to `unit` at `position`, lets it rise by (0, 100) in 1 s and removes it: the
// floating damage numbers and the dodge and critical marks.
void floatUp(engine::Node* unit, engine::Node* node, const engine::Vec2& position, int z);
// "shanghai.csb" at scale 1.5, its atlas showing "." and the damage.
engine::Node* damageNumber(int damage);

// A bar of `picture` that starts full and drains to empty over `seconds`, shrinking toward its
// left end: the badges' duration bar and the countdown over a frozen or whirled unit.
engine::ProgressTimer* drainingBar(const std::string& picture, const engine::Vec2& position,
                                   float seconds);
