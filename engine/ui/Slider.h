#pragma once

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Sprite;

// A bar with a ball the finger drags; its percent (0 to 100) follows the touch along the bar.
// Touch-began and every move set the percent and report it; the touch callback gets BEGAN and,
// when the finger lifts, ENDED (a slider keeps the touch wherever the finger goes). Touch is on
// from the start.
class Slider : public Widget {
  public:
    enum class EventType { ON_PERCENTAGE_CHANGED = 0 };
    using SliderCallback = std::function<void(Ref* sender, EventType type)>;

    static Slider* create();

    bool init() override;

    void loadBarTexture(const std::string& file);
    void loadProgressBarTexture(const std::string& file);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                              const std::string& disabled);
    const std::string& getBarFile() const { return barFile_; }
    const std::string& getProgressBarFile() const { return progressFile_; }
    const std::string& getBallNormalFile() const { return ballFiles_[NORMAL]; }

    // Clamped to 0 to 100; reports nothing.
    void setPercent(int percent);
    int getPercent() const { return percent_; }
    void addEventListener(const SliderCallback& callback) { sliderCallback_ = callback; }

    Size getVirtualRendererSize() const override;

  protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;
    void onPressStateChanged() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;

  private:
    enum Ball { NORMAL, PRESSED, DISABLED };
    static constexpr int kBalls = 3;

    void followTouch(const Vec2& worldPoint);

    Sprite* bar_ = nullptr;
    Sprite* progress_ = nullptr;
    Sprite* balls_[kBalls] = {};
    std::string barFile_;
    std::string progressFile_;
    std::string ballFiles_[kBalls];
    Size progressSize_;
    int percent_ = 0;
    SliderCallback sliderCallback_;
};

}  // namespace engine
