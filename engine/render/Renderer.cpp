/*
 * Builds the shapes the backends share out of their own drawTriangles(). drawQuad() turns a
 * rectangle into four transformed vertices with texture coordinates, and drawSolidRect() goes
 * through it without a texture. The stack of clip rectangles is kept here too; a backend pushes
 * and pops it from its scissor calls and reads the top.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <utility>

#include "engine/platform/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Two triangles over the corners in drawQuad()'s order, sharing the edge from bottom-right to
// top-left.
constexpr int kQuadIndices[6] = {0, 1, 2, 2, 1, 3};

uint8_t multiply(uint8_t a, uint8_t b) {
    // Adding 127 rounds to the nearest: 128 times 255 stays 128, and 100 times 128 gives 50.
    return static_cast<uint8_t>((a * b + 127) / 255);
}

// The common part of two rectangles; empty (zero size) when they do not meet.
Rect intersect(const Rect& a, const Rect& b) {
    const float left = std::max(a.getMinX(), b.getMinX());
    const float bottom = std::max(a.getMinY(), b.getMinY());
    const float right = std::min(a.getMaxX(), b.getMaxX());
    const float top = std::min(a.getMaxY(), b.getMaxY());
    return Rect(left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom));
}

}  // namespace

void Renderer::drawQuad(Texture* texture, const Rect& source, const Size& size,
                        const AffineTransform& transform, const Color4B& color, bool flipX,
                        bool flipY) {
    float left = 0.0f;
    float right = 1.0f;
    float top = 0.0f;
    float bottom = 1.0f;
    if (texture && texture->getPixelsWide() > 0 && texture->getPixelsHigh() > 0) {
        const float w = static_cast<float>(texture->getPixelsWide());
        const float h = static_cast<float>(texture->getPixelsHigh());
        // Texture pixels become fractions of the picture: x from 32 to 64 of 128 gives 0.25 to
        // 0.5. Flipping swaps these, so the geometry stays put.
        left = source.getMinX() / w;
        right = source.getMaxX() / w;
        top = source.getMinY() / h;
        bottom = source.getMaxY() / h;
    }
    if (flipX) {
        std::swap(left, right);
    }
    if (flipY) {
        std::swap(top, bottom);
    }
    // Bottom-left, bottom-right, top-left, top-right.
    const Vertex quad[4] = {
        {transform.apply(Vec2(0.0f, 0.0f)), color, Vec2(left, bottom)},
        {transform.apply(Vec2(size.width, 0.0f)), color, Vec2(right, bottom)},
        {transform.apply(Vec2(0.0f, size.height)), color, Vec2(left, top)},
        {transform.apply(Vec2(size.width, size.height)), color, Vec2(right, top)},
    };
    drawTriangles(texture, quad, 4, kQuadIndices, 6);
}

void Renderer::drawSolidRect(const Rect& rect, const AffineTransform& transform,
                             const Color4B& color) {
    AffineTransform moved = AffineTransform::IDENTITY;
    moved.tx = rect.getMinX();
    moved.ty = rect.getMinY();
    drawQuad(nullptr, Rect(), rect.size, transform * moved, color);
}

Color4B Renderer::tint(const Node& node, const Color4B& own) {
    const Color3B color = node.getDisplayedColor();
    return Color4B(multiply(own.r, color.r), multiply(own.g, color.g), multiply(own.b, color.b),
                   multiply(own.a, node.getDisplayedOpacity()));
}

void Renderer::pushClipRect(const Rect& rect) {
    // Storing the intersection lets a pop restore the outer clip without recomputing: 0 to 100 and
    // then 50 to 150 leaves 50 to 100.
    clipRects_.push_back(clipRects_.empty() ? rect : intersect(clipRects_.back(), rect));
}

void Renderer::popClipRect() {
    if (!clipRects_.empty()) {
        clipRects_.pop_back();
    }
}

}  // namespace engine
