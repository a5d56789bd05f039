/*
 * Fills the node's content rectangle with one colour. No copy of the colour is kept here: init()
 * spreads it over the node's colour and opacity, and draw() reads it back through the tint, so
 * later changes to either show.
 */
#include "engine/scene/LayerColor.h"

#include "engine/base/Create.h"
#include "engine/platform/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

LayerColor* LayerColor::create(const Color4B& color) {
    return createWithInit<LayerColor>(color);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createWithInit<LayerColor>(color, width, height);
}

bool LayerColor::init() {
    // Fully transparent by default, so nothing shows until an opacity is set.
    return init(Color4B(0, 0, 0, 0));
}

bool LayerColor::init(const Color4B& color) {
    const Size size = Director::getInstance()->getVisibleSize();
    return init(color, size.width, size.height);
}

bool LayerColor::init(const Color4B& color, float width, float height) {
    if (!Layer::init()) {
        return false;
    }
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    // Must follow Layer::init(), whose full-screen size it replaces.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform) {
    renderer.drawSolidRect(Rect(Vec2(), getContentSize()), transform, Renderer::tint(*this));
}

}  // namespace engine
