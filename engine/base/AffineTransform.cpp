/*
 * Maps rectangles and composes or inverts 2-D affine maps, returning new values and leaving the
 * operands unchanged.
 */
#include "engine/base/AffineTransform.h"

#include <algorithm>

namespace engine {

Rect AffineTransform::apply(const Rect& r) const {
    // All four corners are needed because a turn can make any of them the extreme one: with a=0,
    // b=1, c=-1, d=0 the box (0, 0, 2, 1) becomes (-1, 0, 1, 2).
    const Vec2 corners[] = {
        apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
        apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::operator*(const AffineTransform& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

AffineTransform AffineTransform::inverse() const {
    const float det = a * d - b * c;
    if (det == 0.0f) {
        // A node scaled to zero maps everything to one point; no point maps back.
        return IDENTITY;
    }
    const float inv = 1.0f / det;
    // The translation is mapped back too: a=d=2, tx=6 inverts to a=d=0.5, tx=-3.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

}  // namespace engine
