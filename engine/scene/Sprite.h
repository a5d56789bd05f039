#pragma once

#include <string>

#include "engine/base/Rect.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

// Shows a texture, or the part of it in the texture rectangle. Its content size is the
// rectangle's size, which follows the texture when the texture is set. Anchored at its centre.
class Sprite : public Node {
  public:
    static Sprite* create();
    // A missing picture logs one line and gives an empty sprite (no texture, size 0).
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);

    Sprite();
    ~Sprite() override;

    using Node::init;
    bool init(const std::string& filename);
    bool init(const std::string& filename, const Rect& rect);
    bool init(Texture* texture);
    bool init(Texture* texture, const Rect& rect);

    // The whole texture becomes the rectangle; null clears the sprite.
    void setTexture(Texture* texture);
    void setTexture(const std::string& filename);
    Texture* getTexture() const { return texture_; }

    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return textureRect_; }

    // Mirrors the picture inside the content box; the node's scale and children stay.
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedY() const { return flippedY_; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

  private:
    Texture* texture_ = nullptr;
    Rect textureRect_;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace engine
