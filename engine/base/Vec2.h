/*
 * Provides float vector arithmetic by value: operators return new vectors, except += and -=, which
 * change the left operand and return it for chaining.
 */
#pragma once

#include <cmath>

namespace engine {

// A point or a displacement in a node's coordinate space (y grows upwards).
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xx, float yy) : x(xx), y(yy) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Exact comparison without tolerance: values that differ only by rounding are unequal.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    // Not constexpr like its neighbours because it calls std::sqrt; (3, 4) gives 5.
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    // Zero for perpendicular vectors, negative beyond 90 degrees: (1, 0) and (-2, 3) give -2.
    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
};

}  // namespace engine
