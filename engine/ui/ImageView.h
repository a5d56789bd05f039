#pragma once

#include <string>

#include "engine/base/Rect.h"
#include "engine/ui/Widget.h"

namespace engine {

class Sprite;

// A picture. Its content size follows the picture (or its texture rectangle) unless it ignores
// that, in which case the picture is stretched over the content size.
class ImageView : public Widget {
  public:
    static ImageView* create();
    static ImageView* create(const std::string& file);

    bool init() override;
    bool init(const std::string& file);

    // A missing picture logs one line and shows nothing.
    void loadTexture(const std::string& file);
    const std::string& getTextureFile() const { return file_; }
    // The part of the picture shown, in its pixels from the top-left corner.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const;

    Size getVirtualRendererSize() const override;
    Sprite* getVirtualRenderer() const { return picture_; }

  protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;

  private:
    Sprite* picture_ = nullptr;
    std::string file_;
};

}  // namespace engine
