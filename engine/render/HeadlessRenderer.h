#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

// Draws nothing and remembers what it was asked to draw in the last frame, so tests can check
// geometry, order, tint and clipping without a display.
class HeadlessRenderer : public Renderer {
  public:
    struct DrawCall {
        Texture* texture;
        // One entry per index: the triangles' corners three by three.
        std::vector<Vertex> corners;
        // How many clipping nodes enclose the draw, and whether it draws a stencil.
        int clippingDepth;
        bool stencil;
        // The rectangle clip in force (the intersection of the open ones), if any.
        bool scissored;
        Rect scissor;
    };

    void beginFrame() override;
    void endFrame() override {}
    void drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override;
    void pushScissor(const Rect& rect) override;
    void popScissor() override;
    void beginClipping() override;
    void beginStencil(float alphaThreshold) override;
    void endClipping(bool inverted) override;

    // The last frame's draws, in order.
    const std::vector<DrawCall>& getDrawCalls() const { return drawCalls_; }

  private:
    std::vector<DrawCall> drawCalls_;
    // One entry per open clipping node: whether its stencil is being drawn.
    std::vector<bool> clipping_;
};

}  // namespace engine
