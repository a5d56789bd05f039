/*
 * Checks which part of a picture a progress timer shows, as a radial fan or as a bar. Most tests
 * build a timer through the fixture's helper and compare its shape, a list of points in fractions
 * of the picture with y pointing up, with one worked out by hand. The later tests follow the shape
 * into texture coordinates and screen positions in a draw call, and let an action change the
 * percentage over time.
 */
#include <vector>

#include "engine/action/ProgressFromTo.h"
#include "engine/platform/Texture.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "support/Harness.h"

namespace {

using engine::ProgressTimer;
using engine::Vec2;

class ProgressTimerTest : public engine_test::HeadlessTest {
  protected:
    ProgressTimer* timer(ProgressTimer::Type type, float percentage, Vec2 midpoint,
                         Vec2 rate = Vec2(1, 1), bool reverse = false) {
        // Headless pictures carry a size only.
        auto* texture = new engine::Texture("ring.png", 40, 10, nullptr);
        // Leaves the test without a reference of its own to release.
        texture->autorelease();
        ProgressTimer* t = ProgressTimer::create(engine::Sprite::createWithTexture(texture));
        t->setType(type);
        t->setMidpoint(midpoint);
        t->setBarChangeRate(rate);
        t->setReverseDirection(reverse);
        t->setPercentage(percentage);
        return t;
    }
};

// Compares point by point, so the order and the starting point count too. The sizes are asserted
// first because the loop indexes both lists by the length of one.
void expectShape(const std::vector<Vec2>& actual, const std::vector<Vec2>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4) << "point " << i;
    }
}

TEST_F(ProgressTimerTest, RadialSweepsFromTwelveOClock) {
    using T = ProgressTimer::Type;
    const Vec2 middle(0.5f, 0.5f);
    struct Case {
        const char* name;
        ProgressTimer* timer;
        std::vector<Vec2> fan;
    };
    // The fan begins with the midpoint, then follows the picture's edge from the top, adding each
    // corner it passes. At 25 percent it passes (1, 1) and ends at (1, 0.5); at 12.5 percent, or
    // 45 degrees, it ends exactly on that corner, which must appear once only. The whole fan
    // returns to its starting point to close.
    const Case cases[] = {
        {"a quarter", timer(T::RADIAL, 25, middle), {middle, {0.5f, 1}, {1, 1}, {1, 0.5f}}},
        {"a quarter reversed",
         timer(T::RADIAL, 25, middle, Vec2(1, 1), true),
         {middle, {0.5f, 1}, {0, 1}, {0, 0.5f}}},
        {"an eighth", timer(T::RADIAL, 12.5f, middle), {middle, {0.5f, 1}, {1, 1}}},
        {"whole",
         timer(T::RADIAL, 100, middle),
         {middle, {0.5f, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 1}, {0.5f, 1}}},
        {"around a corner", timer(T::RADIAL, 25, Vec2(0, 0)), {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
        {"nothing", timer(T::RADIAL, 0, middle), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectShape(c.timer->getShape(), c.fan);
    }
}

TEST_F(ProgressTimerTest, BarGrowsFromTheMidpointAlongChangingAxes) {
    using T = ProgressTimer::Type;
    struct Case {
        const char* name;
        ProgressTimer* timer;
        std::vector<Vec2> rect;
    };
    // A change rate of 1 lets an axis grow with the percentage and 0 keeps it at full length. The
    // midpoint is the part that stays put: 40 percent from the right spans 1 - 0.4 = 0.6 to 1, and
    // 50 percent from the middle spans 0.5 - 0.25 to 0.5 + 0.25 on both axes.
    const Case cases[] = {
        // The cooldown bar: from the left, full height.
        {"from the left",
         timer(T::BAR, 40, Vec2(0, 1), Vec2(1, 0)),
         {{0, 0}, {0.4f, 0}, {0.4f, 1}, {0, 1}}},
        {"from the right",
         timer(T::BAR, 40, Vec2(1, 0), Vec2(1, 0)),
         {{0.6f, 0}, {1, 0}, {1, 1}, {0.6f, 1}}},
        {"from the middle, both axes",
         timer(T::BAR, 50, Vec2(0.5f, 0.5f)),
         {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.75f, 0.75f}, {0.25f, 0.75f}}},
        {"clamped above 100",
         timer(T::BAR, 150, Vec2(0, 0), Vec2(1, 0)),
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"clamped below 0", timer(T::BAR, -5, Vec2(0, 0)), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectShape(c.timer->getShape(), c.rect);
    }
}

TEST_F(ProgressTimerTest, DrawsThePartOfTheSpritesTextureRectangle) {
    ProgressTimer* bar = timer(ProgressTimer::Type::BAR, 50, Vec2(0, 0), Vec2(1, 0));
    // The right half of the 40 x 10 picture.
    bar->getSprite()->setTextureRect(engine::Rect(20, 0, 20, 10));
    // The timer was built from the full 40 x 10 picture; the position expected below needs the
    // width of 20.
    bar->setContentSize(bar->getSprite()->getContentSize());
    bar->setPosition(Vec2(100, 100));
    scene()->addChild(bar);

    engine::HeadlessRenderer renderer;
    renderer.beginFrame();
    scene()->visit(renderer, engine::AffineTransform::IDENTITY);
    ASSERT_EQ(renderer.getDrawCalls().size(), 1u);
    // The bounds start at the opposite ends of the 0 to 1 range, so the corners can pull them
    // inwards.
    float minU = 1;
    float maxU = 0;
    float maxX = 0;
    for (const engine::Vertex& corner : renderer.getDrawCalls()[0].corners) {
        minU = std::min(minU, corner.texCoord.x);
        maxU = std::max(maxU, corner.texCoord.x);
        maxX = std::max(maxX, corner.position.x);
    }
    // The rectangle starts at 20 / 40 = 0.5, and half of its 20 pixels ends at (20 + 10) / 40 =
    // 0.75.
    EXPECT_FLOAT_EQ(minU, 0.5f);
    EXPECT_FLOAT_EQ(maxU, 0.75f);
    EXPECT_FLOAT_EQ(maxX, 100.0f);  // anchored at its middle: 90 to 100
}

TEST_F(ProgressTimerTest, ProgressActionsDriveThePercentage) {
    ProgressTimer* ring = timer(ProgressTimer::Type::RADIAL, 0, Vec2(0.5f, 0.5f));
    scene()->addChild(ring);
    ring->runAction(engine::ProgressFromTo::create(2.0f, 100.0f, 0.0f));
    step(0.5f);
    // 0.5 s of 2 s is a quarter of the way from 100 down to 0.
    EXPECT_NEAR(ring->getPercentage(), 75.0f, 1.0f);
    // Goes past the end of the action at 2 s, so the value must stop at its target.
    step(2.0f);
    EXPECT_FLOAT_EQ(ring->getPercentage(), 0.0f);
    EXPECT_TRUE(ring->getShape().empty());
}

}  // namespace
