#pragma once

#include "engine/base/Color4B.h"
#include "engine/base/Vec2.h"

namespace engine {

// One corner of a drawn triangle: position in design units (y up), colour multiplied into the
// texture, texture coordinate from the picture's top-left corner (0 to 1).
struct Vertex {
    Vec2 position;
    Color4B color;
    Vec2 texCoord;
};

}  // namespace engine
