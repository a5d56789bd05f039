/*
 * Shows a picture cut down to the filled share and stretched to the widget's size. Loading a
 * picture records its full size in pictureSize_, and onSizeChanged() derives the cut, the scale
 * and the position from it, the percent and the direction. The percent and direction setters call
 * it directly.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>

#include "engine/base/Create.h"
#include "engine/scene/Sprite.h"

namespace engine {

LoadingBar* LoadingBar::create() {
    return createWithInit<LoadingBar>();
}

LoadingBar* LoadingBar::create(const std::string& file, float percent) {
    return createWithInit<LoadingBar>(file, percent);
}

bool LoadingBar::init() {
    if (!Widget::init()) {
        return false;
    }
    bar_ = Sprite::create();
    bar_->setAnchorPoint(Vec2());
    addPart(bar_);
    ignoreContentAdaptWithSize(true);
    return true;
}

bool LoadingBar::init(const std::string& file, float percent) {
    if (!init()) {
        return false;
    }
    loadTexture(file);
    setPercent(percent);
    return true;
}

void LoadingBar::loadTexture(const std::string& file) {
    file_ = file;
    loadPicture(bar_, file);
    // Taken while the sprite still shows the whole picture, since onSizeChanged() then cuts it to
    // the filled part.
    pictureSize_ = bar_->getContentSize();
    updateContentSizeFromRenderer();
}

void LoadingBar::setDirection(Direction direction) {
    direction_ = direction;
    onSizeChanged();
}

void LoadingBar::setPercent(float percent) {
    percent_ = std::min(100.0f, std::max(0.0f, percent));
    onSizeChanged();
}

Widget* LoadingBar::createCloneInstance() const {
    return LoadingBar::create();
}

void LoadingBar::copySpecialProperties(const Widget* model) {
    const auto* bar = static_cast<const LoadingBar*>(model);
    file_ = bar->file_;
    bar_->setTexture(bar->bar_->getTexture());
    pictureSize_ = bar->pictureSize_;
    direction_ = bar->direction_;
    percent_ = bar->percent_;
}

// With a 200 wide picture at 25 percent from the right in a 400 wide widget, shown is 50, from is
// 150, the scale is 2 and the sprite sits at x 300. An empty picture gets scale 1, which avoids
// dividing by zero.
void LoadingBar::onSizeChanged() {
    const Size& size = getContentSize();
    const float fill = percent_ / 100.0f;
    const float shown = pictureSize_.width * fill;
    const float from = direction_ == Direction::LEFT ? 0.0f : pictureSize_.width - shown;
    bar_->setTextureRect(Rect(from, 0, shown, pictureSize_.height));
    const float scaleX = pictureSize_.width > 0 ? size.width / pictureSize_.width : 1.0f;
    const float scaleY = pictureSize_.height > 0 ? size.height / pictureSize_.height : 1.0f;
    bar_->setScale(scaleX, scaleY);
    bar_->setPosition(Vec2(from * scaleX, 0));
}

}  // namespace engine
