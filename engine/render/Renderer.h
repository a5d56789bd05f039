#pragma once

#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color4B.h"
#include "engine/base/Rect.h"
#include "engine/render/Vertex.h"

namespace engine {

class Node;
class Texture;

// Where the scene graph draws. Positions are in design units with y up; a backend maps them
// onto its output. Draws happen between beginFrame() and endFrame(), in painter's order.
class Renderer {
  public:
    virtual ~Renderer() = default;

    virtual void beginFrame() = 0;
    // Everything drawn so far has reached the output (which the window then presents).
    virtual void endFrame() = 0;

    // Triangles given by `indices`, three per triangle. A null texture draws solid colour.
    virtual void drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount) = 0;

    // Axis-aligned clip in design units, intersected with the one in force.
    virtual void pushScissor(const Rect& rect) = 0;
    virtual void popScissor() = 0;

    // Stencil clipping, nestable: what is drawn after beginClipping() is the content, what is
    // drawn after beginStencil() the stencil; endClipping() keeps the content where the
    // stencil covers it (or where it does not, inverted). A stencil pixel counts when its alpha
    // is above the threshold; a threshold of 1 or more counts the stencil's whole geometry.
    virtual void beginClipping() = 0;
    virtual void beginStencil(float alphaThreshold) = 0;
    virtual void endClipping(bool inverted) = 0;

    // The rectangle (0, 0)-(size) of node space through `transform`, showing `source` (in
    // texture pixels from the picture's top-left corner) of `texture`, or solid colour when
    // the texture is null.
    void drawQuad(Texture* texture, const Rect& source, const Size& size,
                  const AffineTransform& transform, const Color4B& color, bool flipX = false,
                  bool flipY = false);
    void drawSolidRect(const Rect& rect, const AffineTransform& transform, const Color4B& color);

    // The node's displayed colour and opacity applied to `own` (the colour of what it draws).
    static Color4B tint(const Node& node, const Color4B& own = Color4B());

  protected:
    // The stack of rectangle clips, each kept intersected with the one below; the backends
    // apply the top one.
    void pushClipRect(const Rect& rect);
    void popClipRect();
    // The clip in force, or null when there is none.
    const Rect* clipRect() const { return clipRects_.empty() ? nullptr : &clipRects_.back(); }
    void clearClipRects() { clipRects_.clear(); }

  private:
    std::vector<Rect> clipRects_;
};

}  // namespace engine
