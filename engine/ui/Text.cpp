/*
 * Wraps one label, which holds the string, font, alignment and colour, so the widget keeps no
 * copies. Changes to the string or font go to the label and then call
 * updateContentSizeFromRenderer(), as they can change the text's extent. In the other direction,
 * onSizeChanged() fits the label to the widget's box.
 */
#include "engine/ui/Text.h"

#include "engine/base/Create.h"
#include "engine/base/Utf8.h"

namespace engine {

namespace {

constexpr float kDefaultFontSize = 10.0f;

}  // namespace

Text* Text::create() {
    return createWithInit<Text>();
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    return createWithInit<Text>(text, fontName, fontSize);
}

bool Text::init() {
    return init("", "", kDefaultFontSize);
}

bool Text::init(const std::string& text, const std::string& fontName, float fontSize) {
    if (!Widget::init()) {
        return false;
    }
    label_ = Label::createWithSystemFont(text, fontName, fontSize);
    addPart(label_);
    ignoreContentAdaptWithSize(true);
    return true;
}

void Text::setString(const std::string& text) {
    label_->setString(text);
    updateContentSizeFromRenderer();
}

size_t Text::getStringLength() const {
    // Counts UTF-8 characters, so a two-byte letter such as é counts as one.
    return Utf8::length(label_->getString());
}

void Text::setFontName(const std::string& fontName) {
    label_->setFontName(fontName);
    updateContentSizeFromRenderer();
}

void Text::setFontSize(float size) {
    label_->setFontSize(size);
    updateContentSizeFromRenderer();
}

void Text::setTextAreaSize(const Size& size) {
    // Turned off before the size is set, because onSizeChanged() reads this flag to tell
    // placeText() whether the box is fixed.
    ignoreContentAdaptWithSize(false);
    setContentSize(size);
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment) {
    label_->setHorizontalAlignment(alignment);
}

void Text::setTextVerticalAlignment(TextVAlignment alignment) {
    label_->setVerticalAlignment(alignment);
}

Size Text::getVirtualRendererSize() const {
    return label_->getContentSize();
}

Widget* Text::createCloneInstance() const {
    return Text::create();
}

// Writes to the label directly, so the content size is not updated after each property.
void Text::copySpecialProperties(const Widget* model) {
    const Label* source = static_cast<const Text*>(model)->label_;
    label_->setFontName(source->getFontName());
    label_->setFontSize(source->getFontSize());
    label_->setAlignment(source->getHorizontalAlignment(), source->getVerticalAlignment());
    label_->setTextColor(source->getTextColor());
    label_->setString(source->getString());
}

void Text::onSizeChanged() {
    placeText(label_, getContentSize(), !isIgnoreContentAdaptWithSize());
}

}  // namespace engine
