/*
 * Holds a retained texture and the rectangle of it to show, and draws that as one quad. The create
 * and init variants, by file name or texture, all end in setTextureRect(), which keeps the content
 * size equal to the rectangle's size. File names are first resolved to a texture through the
 * shared cache.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/platform/Texture.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// The result is not retained here; the callers do that when they store it.
Texture* loadPicture(const std::string& filename) {
    Texture* texture = TextureCache::getInstance()->addImage(filename);
    if (texture == nullptr) {
        log("Sprite: no picture \"%s\", the sprite stays empty", filename.c_str());
    }
    return texture;
}

}  // namespace

Sprite* Sprite::create() {
    return createWithInit<Sprite>();
}

Sprite* Sprite::create(const std::string& filename) {
    return createWithInit<Sprite>(filename);
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return createWithInit<Sprite>(filename, rect);
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return createWithInit<Sprite>(texture);
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    return createWithInit<Sprite>(texture, rect);
}

Sprite::Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Sprite::~Sprite() {
    if (texture_ != nullptr) {
        texture_->release();
    }
}

bool Sprite::init(const std::string& filename) {
    return init(loadPicture(filename));
}

bool Sprite::init(const std::string& filename, const Rect& rect) {
    return init(loadPicture(filename), rect);
}

// Succeeds with a null texture too, so a missing picture leaves an empty sprite instead of failing
// the creation.
bool Sprite::init(Texture* texture) {
    setTexture(texture);
    return true;
}

bool Sprite::init(Texture* texture, const Rect& rect) {
    setRetained(texture_, texture);
    setTextureRect(rect);
    return true;
}

void Sprite::setTexture(Texture* texture) {
    setRetained(texture_, texture);
    // Replaces a rectangle set earlier, so a caller wanting only part of the new texture must call
    // setTextureRect() afterwards.
    setTextureRect(texture != nullptr ? Rect(Vec2(), texture->getContentSize()) : Rect());
}

void Sprite::setTexture(const std::string& filename) {
    setTexture(loadPicture(filename));
}

void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    if (texture_ != nullptr) {
        renderer.drawQuad(texture_, textureRect_, getContentSize(), transform,
                          Renderer::tint(*this), flippedX_, flippedY_);
    }
}

}  // namespace engine
