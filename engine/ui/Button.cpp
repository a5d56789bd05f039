/*
 * Shows one of three sprites according to the button's state, with an optional label centred over
 * them. The picture loaders and the title's text and font setters ask the widget to update its
 * size, which getVirtualRendererSize() supplies. Loading, zoom settings and size changes all lead
 * to onPressStateChanged(), which alone sets visibility, zoom and title position. That method
 * needs the three sprites made by init(), while the label may still be null.
 */
#include "engine/ui/Button.h"

#include "engine/base/Create.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

constexpr float kDefaultTitleFontSize = 14.0f;

// A sprite always exists after init(), so its texture, not the pointer, tells whether a picture is
// loaded.
bool hasPicture(const Sprite* picture) {
    return picture->getTexture() != nullptr;
}

}  // namespace

Button* Button::create() {
    return createWithInit<Button>();
}

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled) {
    return createWithInit<Button>(normal, pressed, disabled);
}

bool Button::init() {
    if (!Widget::init()) {
        return false;
    }
    // The sprites must exist before the final onPressStateChanged() call, which dereferences all
    // three without a null check.
    normal_ = Sprite::create();
    pressed_ = Sprite::create();
    disabled_ = Sprite::create();
    addPart(normal_);
    addPart(pressed_);
    addPart(disabled_);
    ignoreContentAdaptWithSize(true);
    setTouchEnabled(true);
    onPressStateChanged();
    return true;
}

bool Button::init(const std::string& normal, const std::string& pressed,
                  const std::string& disabled) {
    if (!init()) {
        return false;
    }
    loadTextures(normal, pressed, disabled);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
}

// Refreshes the state even when the size stays the same, because a newly loaded pressed or
// disabled picture may be the one to show right now.
void Button::loadState(Sprite* picture, std::string& file, const std::string& newFile) {
    file = newFile;
    loadPicture(picture, newFile);
    updateContentSizeFromRenderer();
    onPressStateChanged();
}

void Button::loadTextureNormal(const std::string& file) {
    loadState(normal_, normalFile_, file);
}

void Button::loadTexturePressed(const std::string& file) {
    loadState(pressed_, pressedFile_, file);
}

void Button::loadTextureDisabled(const std::string& file) {
    loadState(disabled_, disabledFile_, file);
}

void Button::setPressedActionEnabled(bool enabled) {
    pressedActionEnabled_ = enabled;
    onPressStateChanged();
}

void Button::setZoomScale(float scale) {
    zoomScale_ = scale;
    onPressStateChanged();
}

// Creates the label on first use. The onSizeChanged() call centres it and gives it the current
// zoom, since earlier state changes had no label to place.
Label* Button::title() {
    if (!title_) {
        title_ = Label::create();
        title_->setFontSize(kDefaultTitleFontSize);
        addPart(title_);
        onSizeChanged();
    }
    return title_;
}

void Button::setTitleText(const std::string& text) {
    title()->setString(text);
    // With no normal picture the label supplies the button's size, so a new text or font can
    // resize the button.
    updateContentSizeFromRenderer();
}

std::string Button::getTitleText() const {
    return title_ ? title_->getString() : std::string();
}

void Button::setTitleFontName(const std::string& fontName) {
    title()->setFontName(fontName);
    updateContentSizeFromRenderer();
}

std::string Button::getTitleFontName() const {
    return title_ ? title_->getFontName() : std::string();
}

void Button::setTitleFontSize(float size) {
    title()->setFontSize(size);
    updateContentSizeFromRenderer();
}

float Button::getTitleFontSize() const {
    return title_ ? title_->getFontSize() : kDefaultTitleFontSize;
}

void Button::setTitleColor(const Color3B& color) {
    // The title is made fully opaque here; getTitleColor() drops the alpha again.
    title()->setTextColor(Color4B(color, 255));
}

Color3B Button::getTitleColor() const {
    if (!title_) {
        return Color3B::WHITE;
    }
    const Color4B& color = title_->getTextColor();
    return Color3B(color.r, color.g, color.b);
}

Size Button::getVirtualRendererSize() const {
    if (hasPicture(normal_)) {
        return normal_->getContentSize();
    }
    return title_ ? title_->getContentSize() : Size();
}

Widget* Button::createCloneInstance() const {
    return Button::create();
}

void Button::copySpecialProperties(const Widget* model) {
    const auto* button = static_cast<const Button*>(model);
    loadTextures(button->normalFile_, button->pressedFile_, button->disabledFile_);
    pressedActionEnabled_ = button->pressedActionEnabled_;
    zoomScale_ = button->zoomScale_;
    // title() would create a label, so it is called only when the model has one. The text colour
    // is copied with its alpha, which setTitleColor() could not carry over.
    if (button->title_) {
        Label* copy = title();
        copy->setFontName(button->title_->getFontName());
        copy->setFontSize(button->title_->getFontSize());
        copy->setTextColor(button->title_->getTextColor());
        copy->setString(button->title_->getString());
    }
}

void Button::onSizeChanged() {
    onPressStateChanged();
}

void Button::onPressStateChanged() {
    Sprite* shown = normal_;
    // Not being bright outranks being highlighted: such a button without a disabled picture shows
    // the normal one, never the pressed one.
    if (!isBright() && hasPicture(disabled_)) {
        shown = disabled_;
    } else if (isBright() && isHighlighted() && hasPicture(pressed_)) {
        shown = pressed_;
    }
    const bool zoomed = isBright() && isHighlighted() && pressedActionEnabled_;
    const float zoom = zoomed ? 1.0f + zoomScale_ : 1.0f;
    const Size& size = getContentSize();
    for (Sprite* picture : {normal_, pressed_, disabled_}) {
        picture->setVisible(picture == shown);
        placePicture(picture, size, !isIgnoreContentAdaptWithSize());
        // Zoom multiplies the scale that placePicture() leaves, so the order matters. With
        // zoomScale_ at 0.1, a picture placed at scale 2 ends at 2.2 while pressed. The label has
        // no fitted scale and simply gets 1.1.
        picture->setScale(picture->getScaleX() * zoom, picture->getScaleY() * zoom);
    }
    if (title_) {
        title_->setPosition(Vec2(size.width / 2, size.height / 2));
        title_->setScale(zoom);
    }
}

}  // namespace engine
