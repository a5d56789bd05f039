#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Sprite;

// A bar filled to a percent (0 to 100) of its picture, from the left or from the right.
class LoadingBar : public Widget {
  public:
    enum class Direction { LEFT, RIGHT };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& file, float percent = 0.0f);

    bool init() override;
    bool init(const std::string& file, float percent);

    // A missing picture logs one line and shows nothing.
    void loadTexture(const std::string& file);
    const std::string& getTextureFile() const { return file_; }
    void setDirection(Direction direction);
    Direction getDirection() const { return direction_; }
    // Clamped to 0 to 100.
    void setPercent(float percent);
    float getPercent() const { return percent_; }

    Size getVirtualRendererSize() const override { return pictureSize_; }

  protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;

  private:
    Sprite* bar_ = nullptr;
    std::string file_;
    Size pictureSize_;
    Direction direction_ = Direction::LEFT;
    float percent_ = 100.0f;
};

}  // namespace engine
