#pragma once

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {
class Layout;
}  // namespace engine

// A touch-enabled layout that swallows every touch falling on it: the backdrop that keeps
// touches from the screens below a sub-screen, pop-up or wait overlay.
engine::Layout* createSwallowingLayout(const engine::Size& size, const engine::Vec2& position);
