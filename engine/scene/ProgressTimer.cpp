/*
 * Cuts a sprite's picture to the shape a percentage calls for and draws it as a triangle fan. The
 * percentage, midpoint and rate setters store clamped values; getShape() works out the points from
 * them in unit-box coordinates, and draw() scales these to the content size and maps them into the
 * texture. The sprite only supplies picture data, read at each draw: its own position and scale
 * play no part.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Create.h"
#include "engine/platform/Texture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;

float clamp01(float value) {
    return std::min(1.0f, std::max(0.0f, value));
}

// Where the ray from `from` along `direction` leaves the unit box.
Vec2 exitPoint(const Vec2& from, const Vec2& direction) {
    // The nearer wall wins. From (0.5, 0.5) along (0.6, 0.8) the right wall is 0.833 away and the
    // top 0.625, so the ray leaves at (0.875, 1).
    float reach = std::numeric_limits<float>::max();
    // Components this small count as no movement. At 100 % the sine of the sweep is near 2e-7
    // instead of 0; with the midpoint on the right edge that would make the reach 0 and lose the
    // last triangle.
    if (direction.x > 1e-6f) {
        reach = std::min(reach, (1.0f - from.x) / direction.x);
    } else if (direction.x < -1e-6f) {
        reach = std::min(reach, -from.x / direction.x);
    }
    if (direction.y > 1e-6f) {
        reach = std::min(reach, (1.0f - from.y) / direction.y);
    } else if (direction.y < -1e-6f) {
        reach = std::min(reach, -from.y / direction.y);
    }
    return from + direction * std::max(0.0f, reach);
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return createWithInit<ProgressTimer>(sprite);
}

ProgressTimer::~ProgressTimer() {
    if (sprite_) {
        sprite_->release();
    }
}

bool ProgressTimer::init(Sprite* sprite) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == sprite_) {
        return;
    }
    setRetained(sprite_, sprite);
    // Taken when the sprite is set: a later change of its texture rectangle alters the picture
    // drawn, not this size.
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percentage) {
    percentage_ = std::min(100.0f, std::max(0.0f, percentage));
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    midpoint_ = Vec2(clamp01(midpoint.x), clamp01(midpoint.y));
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    barChangeRate_ = Vec2(clamp01(rate.x), clamp01(rate.y));
}

std::vector<Vec2> ProgressTimer::getShape() const {
    if (percentage_ <= 0.0f) {
        return {};
    }
    return type_ == Type::RADIAL ? radialShape() : barShape();
}

std::vector<Vec2> ProgressTimer::radialShape() const {
    const Vec2& m = midpoint_;
    const float side = reverse_ ? -1.0f : 1.0f;
    // Angles run from twelve o'clock in the sweep's direction.
    auto direction = [side](float angle) { return Vec2(side * std::sin(angle), std::cos(angle)); };
    const float sweep = percentage_ / 100.0f * kTwoPi;

    // The box corners the sweep passes, in sweep order.
    std::vector<std::pair<float, Vec2>> corners;
    for (const Vec2& corner : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)}) {
        const Vec2 toCorner = corner - m;
        // A midpoint on a corner has no direction to it, and the corner is already the fan's first
        // point.
        if (toCorner.length() < 1e-6f) {
            continue;
        }
        // x comes before y, so 0 is straight up. From the centre, (1, 0) gives 135 degrees, while
        // (0, 0) gives -135, which becomes 225.
        float angle = std::atan2(side * toCorner.x, toCorner.y);
        if (angle < 0.0f) {
            angle += kTwoPi;
        }
        // Both bounds are strict because the rays at 0 and at `sweep` add their own end points
        // below.
        if (angle > 0.0f && angle < sweep) {
            corners.emplace_back(angle, corner);
        }
    }
    std::sort(corners.begin(), corners.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });

    // At 25 % from the centre this gives (0.5, 0.5), (0.5, 1), (1, 1), (1, 0.5): two triangles
    // covering the top right quarter.
    std::vector<Vec2> fan = {m, exitPoint(m, direction(0.0f))};
    for (const auto& corner : corners) {
        fan.push_back(corner.second);
    }
    fan.push_back(exitPoint(m, direction(sweep)));
    return fan;
}

std::vector<Vec2> ProgressTimer::barShape() const {
    const float shown = percentage_ / 100.0f;
    // Per axis: the shown fraction, whole where the axis does not change.
    const Vec2 extent(1.0f - barChangeRate_.x * (1.0f - shown),
                      1.0f - barChangeRate_.y * (1.0f - shown));
    // The hidden part is split by the midpoint. At 40 % with rate (1, 0), midpoint x 0.5 shows 0.3
    // to 0.7, and midpoint x 0 shows 0 to 0.4.
    const Vec2 low(midpoint_.x * (1.0f - extent.x), midpoint_.y * (1.0f - extent.y));
    const Vec2 high = low + extent;
    return {low, Vec2(high.x, low.y), high, Vec2(low.x, high.y)};
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& transform) {
    Texture* texture = sprite_ ? sprite_->getTexture() : nullptr;
    const std::vector<Vec2> shape = getShape();
    if (!texture || shape.size() < 3) {
        return;
    }
    const Rect& source = sprite_->getTextureRect();
    const float textureWidth = static_cast<float>(texture->getPixelsWide());
    const float textureHeight = static_cast<float>(texture->getPixelsHigh());
    const Size& size = getContentSize();
    const Color3B& own = sprite_->getColor();
    const Color4B color = Renderer::tint(*this, Color4B(own, sprite_->getOpacity()));

    std::vector<Vertex> vertices;
    vertices.reserve(shape.size());
    for (const Vec2& unit : shape) {
        const float u = sprite_->isFlippedX() ? 1.0f - unit.x : unit.x;
        // Texture rows run downwards while the unit box runs upwards, so the unflipped case is the
        // one that inverts.
        const float v = sprite_->isFlippedY() ? unit.y : 1.0f - unit.y;
        vertices.push_back({transform.apply(Vec2(unit.x * size.width, unit.y * size.height)), color,
                            Vec2((source.getMinX() + u * source.size.width) / textureWidth,
                                 (source.getMinY() + v * source.size.height) / textureHeight)});
    }
    std::vector<int> indices;
    // Point 0 is in each triangle: four points give (0, 1, 2) and (0, 2, 3).
    for (size_t i = 1; i + 1 < shape.size(); ++i) {
        indices.insert(indices.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
    }
    renderer.drawTriangles(texture, vertices.data(), static_cast<int>(vertices.size()),
                           indices.data(), static_cast<int>(indices.size()));
}

}  // namespace engine
