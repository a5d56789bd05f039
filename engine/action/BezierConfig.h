#pragma once

#include "engine/base/Vec2.h"

namespace engine {

// A cubic curve from the node's position through two control points to an end point.
struct BezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
};

}  // namespace engine
