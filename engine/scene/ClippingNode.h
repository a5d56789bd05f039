#pragma once

#include "engine/scene/Node.h"

namespace engine {

// Shows its children only where its stencil is (or, inverted, only where it is not). The
// stencil is a node tree of its own, placed in this node's space and never drawn itself. A
// stencil pixel counts when its alpha is above the alpha threshold; at 1 (the default) the
// stencil's whole geometry counts. Without a stencil the children show unclipped.
class ClippingNode : public Node {
  public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    ~ClippingNode() override;
    using Node::init;
    bool init(Node* stencil);

    // Retained.
    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }

    // Whether the children can be seen at a world point, judged by the boxes of the stencil's
    // visible nodes (pictures' transparent parts count as covered). For hit tests.
    bool isVisibleAt(const Vec2& worldPoint) const;

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

  private:
    Node* stencil_ = nullptr;
    bool inverted_ = false;
    float alphaThreshold_ = 1.0f;
};

}  // namespace engine
