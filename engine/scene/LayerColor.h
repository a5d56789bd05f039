#pragma once

#include "engine/base/Color4B.h"
#include "engine/scene/Layer.h"

namespace engine {

// A layer filled with one colour; its alpha is the node's opacity.
class LayerColor : public Layer {
  public:
    // Full-screen.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    bool init(const Color4B& color);
    bool init(const Color4B& color, float width, float height);

    void draw(Renderer& renderer, const AffineTransform& transform) override;
};

}  // namespace engine
