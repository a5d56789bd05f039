/*
 * Records each drawTriangles() call together with a copy of the clip state at that moment, so
 * later pushes and pops do not alter it. beginFrame() empties the record and both clip stacks. A
 * frame that left clips open therefore does not affect the next.
 */
#include "engine/render/HeadlessRenderer.h"

namespace engine {

void HeadlessRenderer::beginFrame() {
    drawCalls_.clear();
    clearClipRects();
    clipping_.clear();
}

void HeadlessRenderer::drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount,
                                     const int* indices, int indexCount) {
    const Rect* clip = clipRect();
    DrawCall call{texture,
                  {},
                  static_cast<int>(clipping_.size()),
                  !clipping_.empty() && clipping_.back(),
                  clip != nullptr,
                  clip != nullptr ? *clip : Rect()};
    call.corners.reserve(static_cast<size_t>(indexCount));
    // Indices become corners: 0, 1, 2, 2, 1, 3 over four vertices give six, and an index outside
    // the vertices is dropped.
    for (int i = 0; i < indexCount; ++i) {
        if (indices[i] >= 0 && indices[i] < vertexCount) {
            call.corners.push_back(vertices[indices[i]]);
        }
    }
    drawCalls_.push_back(std::move(call));
}

void HeadlessRenderer::pushScissor(const Rect& rect) {
    pushClipRect(rect);
}

void HeadlessRenderer::popScissor() {
    popClipRect();
}

void HeadlessRenderer::beginClipping() {
    clipping_.push_back(false);
}

void HeadlessRenderer::beginStencil(float) {
    if (!clipping_.empty()) {
        clipping_.back() = true;
    }
}

void HeadlessRenderer::endClipping(bool) {
    if (!clipping_.empty()) {
        clipping_.pop_back();
    }
}

}  // namespace engine
