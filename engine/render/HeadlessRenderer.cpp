#include "engine/render/HeadlessRenderer.h"

namespace engine {

void HeadlessRenderer::beginFrame() {
    drawCalls_.clear();
    scissors_.clear();
    clipping_.clear();
}

void HeadlessRenderer::drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount,
                                     const int* indices, int indexCount) {
    DrawCall call{texture,
                  {},
                  static_cast<int>(clipping_.size()),
                  !clipping_.empty() && clipping_.back(),
                  !scissors_.empty(),
                  scissors_.empty() ? Rect() : scissors_.back()};
    call.corners.reserve(static_cast<size_t>(indexCount));
    for (int i = 0; i < indexCount; ++i) {
        if (indices[i] >= 0 && indices[i] < vertexCount) {
            call.corners.push_back(vertices[indices[i]]);
        }
    }
    drawCalls_.push_back(std::move(call));
}

void HeadlessRenderer::pushScissor(const Rect& rect) {
    scissors_.push_back(scissors_.empty() ? rect : intersect(scissors_.back(), rect));
}

void HeadlessRenderer::popScissor() {
    if (!scissors_.empty()) {
        scissors_.pop_back();
    }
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
