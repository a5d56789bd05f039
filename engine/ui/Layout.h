#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Color3B.h"
#include "engine/ui/Widget.h"

namespace engine {

class Sprite;

// A container panel: an optional background colour (with its own opacity) and background
// picture stretched over its box, and optional clipping, which hides what its descendants draw
// outside its box and keeps touches outside it from them. Anchored at its bottom-left corner;
// its size is the one set. Touch is off until enabled.
class Layout : public Widget {
  public:
    enum class BackGroundColorType { NONE, SOLID };

    static Layout* create();

    bool init() override;

    void setBackGroundColorType(BackGroundColorType type) { backGroundColorType_ = type; }
    BackGroundColorType getBackGroundColorType() const { return backGroundColorType_; }
    // Also switches the solid background on.
    void setBackGroundColor(const Color3B& color);
    const Color3B& getBackGroundColor() const { return backGroundColor_; }
    void setBackGroundColorOpacity(uint8_t opacity) { backGroundColorOpacity_ = opacity; }
    uint8_t getBackGroundColorOpacity() const { return backGroundColorOpacity_; }
    // A missing picture logs one line and shows nothing.
    void setBackGroundImage(const std::string& file);
    const std::string& getBackGroundImageFile() const { return backGroundImageFile_; }

    void setClippingEnabled(bool enabled) { clippingEnabled_ = enabled; }
    bool isClippingEnabled() const { return clippingEnabled_; }
    bool isClippingChildren() const override { return clippingEnabled_; }

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

  protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;

  private:
    BackGroundColorType backGroundColorType_ = BackGroundColorType::NONE;
    Color3B backGroundColor_;
    uint8_t backGroundColorOpacity_ = 255;
    Sprite* backGroundImage_ = nullptr;
    std::string backGroundImageFile_;
    bool clippingEnabled_ = false;
};

}  // namespace engine
