/*
 * Turns a touch's place along the bar into a whole percent and draws it as a cut progress picture
 * and a ball. Touches go through followTouch() to setPercent(), which clamps and calls
 * onSizeChanged() to place everything, and then to the listener. Three ball sprites share one
 * position, and onPressStateChanged() makes one of them visible.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/event/Touch.h"
#include "engine/scene/Sprite.h"

namespace engine {

Slider* Slider::create() {
    return createWithInit<Slider>();
}

bool Slider::init() {
    if (!Widget::init()) {
        return false;
    }
    bar_ = Sprite::create();
    progress_ = Sprite::create();
    progress_->setAnchorPoint(Vec2());
    addPart(bar_);
    addPart(progress_);
    for (Sprite*& ball : balls_) {
        ball = Sprite::create();
        addPart(ball);
    }
    ignoreContentAdaptWithSize(true);
    setTouchEnabled(true);
    return true;
}

void Slider::loadBarTexture(const std::string& file) {
    barFile_ = file;
    loadPicture(bar_, file);
    updateContentSizeFromRenderer();
}

void Slider::loadProgressBarTexture(const std::string& file) {
    progressFile_ = file;
    loadPicture(progress_, file);
    // The full size, kept because onSizeChanged() cuts the sprite to the filled part.
    progressSize_ = progress_->getContentSize();
    onSizeChanged();
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                                  const std::string& disabled) {
    // In the order of the Ball enum, which indexes balls_ and ballFiles_. Copying first also keeps
    // arguments that refer to ballFiles_ intact during the loop.
    const std::string files[kBalls] = {normal, pressed, disabled};
    for (int i = 0; i < kBalls; ++i) {
        ballFiles_[i] = files[i];
        loadPicture(balls_[i], files[i]);
    }
    onSizeChanged();
}

void Slider::setPercent(int percent) {
    percent_ = std::min(100, std::max(0, percent));
    onSizeChanged();
}

Size Slider::getVirtualRendererSize() const {
    return bar_->getContentSize();
}

Widget* Slider::createCloneInstance() const {
    return Slider::create();
}

void Slider::copySpecialProperties(const Widget* model) {
    const auto* slider = static_cast<const Slider*>(model);
    loadBarTexture(slider->barFile_);
    loadProgressBarTexture(slider->progressFile_);
    loadSlidBallTextures(slider->ballFiles_[NORMAL], slider->ballFiles_[PRESSED],
                         slider->ballFiles_[DISABLED]);
    percent_ = slider->percent_;
    sliderCallback_ = slider->sliderCallback_;
}

// At 40 percent, a 150 wide progress picture in a 300 wide slider is cut to 60 and scaled by 2, so
// it ends at x 120, where the ball's position is set.
void Slider::onSizeChanged() {
    const Size& size = getContentSize();
    placePicture(bar_, size, !isIgnoreContentAdaptWithSize());
    const float fill = static_cast<float>(percent_) / 100.0f;
    progress_->setTextureRect(Rect(0, 0, progressSize_.width * fill, progressSize_.height));
    progress_->setScale(progressSize_.width > 0 ? size.width / progressSize_.width : 1.0f,
                        progressSize_.height > 0 ? size.height / progressSize_.height : 1.0f);
    for (Sprite* ball : balls_) {
        ball->setPosition(Vec2(size.width * fill, size.height / 2));
    }
    // Newly loaded ball pictures can change which ball should show.
    onPressStateChanged();
}

// A state without a picture of its own falls back to the normal ball.
void Slider::onPressStateChanged() {
    Ball shown = NORMAL;
    if (!isBright() && balls_[DISABLED]->getTexture()) {
        shown = DISABLED;
    } else if (isBright() && isHighlighted() && balls_[PRESSED]->getTexture()) {
        shown = PRESSED;
    }
    for (int i = 0; i < kBalls; ++i) {
        balls_[i]->setVisible(i == shown);
    }
}

bool Slider::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event)) {
        return false;
    }
    followTouch(touch->getLocation());
    return true;
}

// Does not call Widget's move handling, so the percent keeps following a finger that has left the
// slider.
void Slider::onTouchMoved(Touch* touch, Event*) {
    followTouch(touch->getLocation());
}

void Slider::followTouch(const Vec2& worldPoint) {
    const float width = getContentSize().width;
    const float x = convertToNodeSpace(worldPoint).x;
    // At width 200, x 75 gives 37.5 and rounds to 38, while x 230 gives 115 and is clamped to 100.
    // The listener is called even when the percent stays the same.
    setPercent(width > 0 ? static_cast<int>(std::lround(x / width * 100.0f)) : 0);
    if (sliderCallback_) {
        sliderCallback_(this, EventType::ON_PERCENTAGE_CHANGED);
    }
}

}  // namespace engine
