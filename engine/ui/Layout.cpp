/*
 * Draws a panel's background colour and picture and can clip its subtree to its box. The colour is
 * drawn in draw(), the picture is a sprite placed again on each size change, and visit() wraps the
 * whole subtree in a scissor when clipping is on.
 */
#include "engine/ui/Layout.h"

#include "engine/base/Create.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"

namespace engine {

Layout* Layout::create() {
    return createWithInit<Layout>();
}

bool Layout::init() {
    if (!Widget::init()) {
        return false;
    }
    setAnchorPoint(Vec2());
    backGroundImage_ = Sprite::create();
    addPart(backGroundImage_);
    return true;
}

void Layout::setBackGroundColor(const Color3B& color) {
    backGroundColor_ = color;
    backGroundColorType_ = BackGroundColorType::SOLID;
}

void Layout::setBackGroundImage(const std::string& file) {
    backGroundImageFile_ = file;
    loadPicture(backGroundImage_, file);
    // The panel's size does not follow the picture, so nothing else would fit the new picture to
    // the box.
    onSizeChanged();
}

void Layout::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!clippingEnabled_ || !isVisible()) {
        Widget::visit(renderer, parentTransform);
        return;
    }
    // The scissor needs the box in world space, but Widget::visit() still gets the parent's
    // transform; passing world would apply this node's transform twice. The push and pop must stay
    // paired, or the clip would leak to whatever is drawn next.
    const AffineTransform world = parentTransform * getNodeToParentTransform();
    renderer.pushScissor(world.apply(Rect(Vec2(), getContentSize())));
    Widget::visit(renderer, parentTransform);
    renderer.popScissor();
}

void Layout::draw(Renderer& renderer, const AffineTransform& transform) {
    if (backGroundColorType_ == BackGroundColorType::SOLID) {
        renderer.drawSolidRect(
            Rect(Vec2(), getContentSize()), transform,
            Renderer::tint(*this, Color4B(backGroundColor_, backGroundColorOpacity_)));
    }
    Widget::draw(renderer, transform);
}

Widget* Layout::createCloneInstance() const {
    return Layout::create();
}

void Layout::copySpecialProperties(const Widget* model) {
    const auto* layout = static_cast<const Layout*>(model);
    // The type is copied directly because setBackGroundColor() would force SOLID on a clone of a
    // panel without a background.
    backGroundColorType_ = layout->backGroundColorType_;
    backGroundColor_ = layout->backGroundColor_;
    backGroundColorOpacity_ = layout->backGroundColorOpacity_;
    setBackGroundImage(layout->backGroundImageFile_);
    clippingEnabled_ = layout->clippingEnabled_;
}

void Layout::onSizeChanged() {
    placePicture(backGroundImage_, getContentSize(), true);
}

}  // namespace engine
