#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

namespace engine {

// 2-D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    static const AffineTransform IDENTITY;

    constexpr Vec2 apply(const Vec2& p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    // The axis-aligned box around the mapped rectangle.
    Rect apply(const Rect& r) const;
    // this after other: (this * other)(p) == this(other(p)).
    AffineTransform operator*(const AffineTransform& other) const;
    AffineTransform inverse() const;
};

inline constexpr AffineTransform AffineTransform::IDENTITY{};

}  // namespace engine
