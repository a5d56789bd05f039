/*
 * Pins down the edge rules of Rect and the arithmetic of AffineTransform. The Rect tests run
 * tables of points and rectangles against one fixed rectangle; the transform tests map values
 * whose result can be worked out by hand. No scene or shared state is involved, so the tests are
 * independent of each other.
 */
#include <gtest/gtest.h>

#include "engine/base/AffineTransform.h"
#include "engine/base/Rect.h"

using engine::AffineTransform;
using engine::Rect;
using engine::Vec2;

namespace {

TEST(Rect, ContainsPointsOnItsEdgesButNotBeyond) {
    // Spans x 10 to 110 and y 20 to 70, so (110, 70) is the far corner and still counts as inside.
    const Rect r(10, 20, 100, 50);
    const struct {
        Vec2 point;
        bool inside;
    } cases[] = {
        {{10, 20}, true},      {{110, 70}, true},    {{60, 45}, true},     {{9.9f, 45}, false},
        {{110.1f, 45}, false}, {{60, 19.9f}, false}, {{60, 70.1f}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(r.containsPoint(c.point), c.inside) << c.point.x << "," << c.point.y;
    }
}

TEST(Rect, IntersectsOverlappingAndTouchingRectsOnly) {
    // Touching counts: the rectangle starting at x = 10 shares only an edge with this one. The one
    // at y = -6 ends at -1 and misses it.
    const Rect r(0, 0, 10, 10);
    const struct {
        Rect other;
        bool intersects;
    } cases[] = {
        {{5, 5, 10, 10}, true},  {{2, 2, 1, 1}, true},      {{-5, -5, 30, 30}, true},
        {{10, 0, 5, 5}, true},   {{10.5f, 0, 5, 5}, false}, {{0, -6, 5, 5}, false},
        {{-20, 3, 5, 1}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(r.intersectsRect(c.other), c.intersects) << c.other.origin.x;
        // Asked the other way round as well, because the answer must not depend on which rectangle
        // is asked.
        EXPECT_EQ(c.other.intersectsRect(r), c.intersects) << c.other.origin.x;
    }
}

TEST(AffineTransform, InverseUndoesTheTransform) {
    // A rotation by 90 degrees, scaled (2, -3), moved by (5, 7).
    const AffineTransform t{0.0f, -2.0f, -3.0f, 0.0f, 5.0f, 7.0f};
    const Vec2 p(1.5f, -4.0f);
    // Gives x = -3 * -4 + 5 = 17 and y = -2 * 1.5 + 7 = 4.
    const Vec2 mapped = t.apply(p);
    const Vec2 back = t.inverse().apply(mapped);
    EXPECT_NEAR(back.x, p.x, 1e-5);
    EXPECT_NEAR(back.y, p.y, 1e-5);
    const Vec2 viaProduct = (t.inverse() * t).apply(p);
    EXPECT_NEAR(viaProduct.x, p.x, 1e-5);
    EXPECT_NEAR(viaProduct.y, p.y, 1e-5);
}

TEST(AffineTransform, BoxOfARotatedRectCoversAllCorners) {
    const AffineTransform quarterTurn{0.0f, -1.0f, 1.0f, 0.0f, 0.0f, 0.0f};  // (x, y) -> (y, -x)
    // The corners land on (0, 0), (0, -4), (2, 0) and (2, -4), so the box starts at y = -4
    // although the rectangle started at 0.
    const Rect box = quarterTurn.apply(Rect(0, 0, 4, 2));
    EXPECT_EQ(box, Rect(0, -4, 2, 4));
}

}  // namespace
