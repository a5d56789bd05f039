/*
 * Shows a single sprite and takes the widget's natural size from it. Loading a file or choosing a
 * texture rectangle changes the sprite first and then updates the widget's size, and
 * onSizeChanged() places the sprite again. The sprite comes from init() and is used without a null
 * check.
 */
#include "engine/ui/ImageView.h"

#include "engine/base/Create.h"
#include "engine/scene/Sprite.h"

namespace engine {

ImageView* ImageView::create() {
    return createWithInit<ImageView>();
}

ImageView* ImageView::create(const std::string& file) {
    return createWithInit<ImageView>(file);
}

bool ImageView::init() {
    if (!Widget::init()) {
        return false;
    }
    picture_ = Sprite::create();
    addPart(picture_);
    ignoreContentAdaptWithSize(true);
    return true;
}

bool ImageView::init(const std::string& file) {
    if (!init()) {
        return false;
    }
    loadTexture(file);
    return true;
}

void ImageView::loadTexture(const std::string& file) {
    file_ = file;
    loadPicture(picture_, file);
    updateContentSizeFromRenderer();
}

void ImageView::setTextureRect(const Rect& rect) {
    picture_->setTextureRect(rect);
    // The sprite's content size depends on the rectangle, so the widget's size has to be worked
    // out again.
    updateContentSizeFromRenderer();
}

const Rect& ImageView::getTextureRect() const {
    return picture_->getTextureRect();
}

Size ImageView::getVirtualRendererSize() const {
    return picture_->getContentSize();
}

Widget* ImageView::createCloneInstance() const {
    return ImageView::create();
}

void ImageView::copySpecialProperties(const Widget* model) {
    const auto* image = static_cast<const ImageView*>(model);
    file_ = image->file_;
    // Shares the model's texture instead of loading the file again. The rectangle is set after the
    // texture, so a cropped model gives a cropped clone.
    picture_->setTexture(image->picture_->getTexture());
    picture_->setTextureRect(image->picture_->getTextureRect());
}

void ImageView::onSizeChanged() {
    placePicture(picture_, getContentSize(), !isIgnoreContentAdaptWithSize());
}

}  // namespace engine
