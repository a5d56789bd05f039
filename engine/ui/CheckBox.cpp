/*
 * Keeps five sprites, indexed by the Picture enum, and shows one background plus, when selected,
 * one cross. Loading fills the sprites and updates the size, and onPressStateChanged() picks the
 * visible ones from the bright, highlighted and selected states. A tap arrives in
 * releaseUpEvent(), which flips the selection before telling the listener.
 */
#include "engine/ui/CheckBox.h"

#include "engine/base/Create.h"
#include "engine/scene/Sprite.h"

namespace engine {

CheckBox* CheckBox::create() {
    return createWithInit<CheckBox>();
}

CheckBox* CheckBox::create(const std::string& background, const std::string& cross) {
    return createWithInit<CheckBox>(background, cross);
}

bool CheckBox::init() {
    if (!Widget::init()) {
        return false;
    }
    // The reference to the pointer stores each new sprite in the array itself; later methods use
    // the slots without a null check.
    for (Sprite*& picture : pictures_) {
        picture = Sprite::create();
        addPart(picture);
    }
    ignoreContentAdaptWithSize(true);
    setTouchEnabled(true);
    return true;
}

bool CheckBox::init(const std::string& background, const std::string& cross) {
    if (!init()) {
        return false;
    }
    loadTextures(background, "", cross, "", "");
    return true;
}

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled) {
    // The order here must match the Picture enum, as the loop pairs both by index. Copying the
    // names first also lets a caller pass a reference into files_, such as getCrossFile(), without
    // it changing midway.
    const std::string files[kPictures] = {background, backgroundSelected, cross, backgroundDisabled,
                                          crossDisabled};
    for (int i = 0; i < kPictures; ++i) {
        files_[i] = files[i];
        loadPicture(pictures_[i], files[i]);
    }
    updateContentSizeFromRenderer();
}

void CheckBox::setSelected(bool selected) {
    selected_ = selected;
    onPressStateChanged();
}

Size CheckBox::getVirtualRendererSize() const {
    // Only the plain background sets the size; the other four pictures have no say in it.
    return pictures_[BACKGROUND]->getContentSize();
}

Widget* CheckBox::createCloneInstance() const {
    return CheckBox::create();
}

void CheckBox::copySpecialProperties(const Widget* model) {
    const auto* box = static_cast<const CheckBox*>(model);
    loadTextures(box->files_[BACKGROUND], box->files_[BACKGROUND_SELECTED], box->files_[CROSS],
                 box->files_[BACKGROUND_DISABLED], box->files_[CROSS_DISABLED]);
    selected_ = box->selected_;
    checkBoxCallback_ = box->checkBoxCallback_;
}

void CheckBox::onSizeChanged() {
    for (Sprite* picture : pictures_) {
        placePicture(picture, getContentSize(), !isIgnoreContentAdaptWithSize());
    }
    onPressStateChanged();
}

void CheckBox::onPressStateChanged() {
    Picture background = BACKGROUND;
    Picture cross = CROSS;
    // Background and cross fall back separately. When selected and not bright with only a disabled
    // background loaded, slots 3 and 2 show: the disabled background under the normal cross.
    if (!isBright()) {
        if (pictures_[BACKGROUND_DISABLED]->getTexture()) {
            background = BACKGROUND_DISABLED;
        }
        if (pictures_[CROSS_DISABLED]->getTexture()) {
            cross = CROSS_DISABLED;
        }
    } else if (isHighlighted() && pictures_[BACKGROUND_SELECTED]->getTexture()) {
        background = BACKGROUND_SELECTED;
    }
    for (int i = 0; i < kPictures; ++i) {
        pictures_[i]->setVisible(i == background || (selected_ && i == cross));
    }
}

void CheckBox::releaseUpEvent() {
    Widget::releaseUpEvent();
    // The selection changes before the callback runs, so isSelected() inside it already agrees
    // with the reported event.
    setSelected(!selected_);
    if (checkBoxCallback_) {
        checkBoxCallback_(this, selected_ ? EventType::SELECTED : EventType::UNSELECTED);
    }
}

}  // namespace engine
