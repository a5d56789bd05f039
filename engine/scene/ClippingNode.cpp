/*
 * Clips children to the shape of a separate node tree, for drawing and for hit tests. The stencil
 * is held apart from the children, so enter, exit and cleanup are passed on to it by hand. Drawing
 * brackets the children and then the stencil between calls on the renderer, while hit tests walk
 * the stencil's boxes instead of its pixels.
 */
#include "engine/scene/ClippingNode.h"

#include "engine/base/Create.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Whether the world `point` lies in the box of a visible node of the tree; `parentToWorld`
// places the tree's root.
bool covers(Node* node, const AffineTransform& parentToWorld, const Vec2& point) {
    if (!node->isVisible()) {
        return false;
    }
    const AffineTransform world = parentToWorld * node->getNodeToParentTransform();
    const Size& size = node->getContentSize();
    // A node without area cannot be hit itself, yet its children are still tested below.
    if (size.width > 0.0f && size.height > 0.0f &&
        Rect(Vec2(), size).containsPoint(world.inverse().apply(point))) {
        return true;
    }
    for (Node* child : node->getChildren()) {
        if (covers(child, world, point)) {
            return true;
        }
    }
    return false;
}

}  // namespace

ClippingNode* ClippingNode::create() {
    return createWithInit<ClippingNode>();
}

ClippingNode* ClippingNode::create(Node* stencil) {
    return createWithInit<ClippingNode>(stencil);
}

ClippingNode::~ClippingNode() {
    if (stencil_) {
        stencil_->release();
    }
}

bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) {
        return false;
    }
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_) {
        return;
    }
    // The new stencil enters before the old one leaves, and the references are swapped last, so
    // the old stencil is still held during its onExit().
    if (stencil && isRunning()) {
        stencil->onEnter();
        stencil->onEnterTransitionDidFinish();
    }
    if (stencil_ && stencil_->isRunning()) {
        stencil_->onExit();
    }
    setRetained(stencil_, stencil);
}

bool ClippingNode::isVisibleAt(const Vec2& worldPoint) const {
    if (!stencil_) {
        return true;
    }
    // Inverted flips the answer: a point inside the stencil gives true != true, so it is hidden.
    return covers(stencil_, getNodeToWorldTransform(), worldPoint) != inverted_;
}

void ClippingNode::onEnter() {
    Node::onEnter();
    // The stencil's own actions (a pulsing hole) run while the clipping node does.
    if (stencil_) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onExit() {
    if (stencil_ && stencil_->isRunning()) {
        stencil_->onExit();
    }
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) {
        stencil_->cleanup();
    }
    Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) {
        return;
    }
    if (!stencil_) {
        Node::visit(renderer, parentTransform);
        return;
    }
    // The order is fixed: content first, then the stencil, then endClipping() to combine them.
    renderer.beginClipping();
    Node::visit(renderer, parentTransform);
    renderer.beginStencil(alphaThreshold_);
    // The stencil is no child, so this node's own transform is multiplied in here.
    stencil_->visit(renderer, parentTransform * getNodeToParentTransform());
    renderer.endClipping(inverted_);
}

}  // namespace engine
