/*
 * Keeps one editable string and mirrors it in a label drawn as a part of the widget. Setters and
 * keyboard input change text_ and then pass through refreshLabel, which picks text or placeholder
 * and remeasures the widget. A tap comes through Widget's touch handling and ends in
 * attachWithIME, while a second listener watches for touches elsewhere. attached_ is the flag both
 * sides share, so that attaching or detaching twice in a row does nothing.
 */
#include "engine/ui/TextField.h"

#include "engine/base/Create.h"
#include "engine/base/Utf8.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/platform/Director.h"
#include "engine/platform/IMEDispatcher.h"
#include "engine/scene/Label.h"

namespace engine {

namespace {

constexpr float kDefaultFontSize = 20.0f;
// Ahead of the scene graph, so the widgets under a touch still see the keyboard up.
constexpr int kOutsideTouchPriority = -1;

}  // namespace

TextField* TextField::create() {
    return createWithInit<TextField>();
}

TextField* TextField::create(const std::string& placeholder, const std::string& fontName,
                             float fontSize) {
    return createWithInit<TextField>(placeholder, fontName, fontSize);
}

TextField::~TextField() {
    // The listener's lambdas capture this, so it has to leave the dispatcher before the object
    // goes; the release matches the retain in init.
    if (outsideListener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(outsideListener_);
        outsideListener_->release();
    }
}

bool TextField::init() {
    return init("", "", kDefaultFontSize);
}

bool TextField::init(const std::string& placeholder, const std::string& fontName, float fontSize) {
    if (!Widget::init()) {
        return false;
    }
    label_ = Label::createWithSystemFont("", fontName, fontSize, Size(), TextHAlignment::LEFT,
                                         TextVAlignment::CENTER);
    addPart(label_);
    placeholder_ = placeholder;
    refreshLabel();

    // A touch that ends outside the field while it has the keyboard takes the keyboard away.
    outsideListener_ = EventListenerTouchOneByOne::create();
    outsideListener_->retain();
    // Returning false leaves the touch unclaimed, so onTouchEnded runs only for a touch that began
    // outside while the keyboard was attached.
    outsideListener_->onTouchBegan = [this](Touch* touch, Event*) {
        return attached_ && !hitTest(touch->getLocation());
    };
    outsideListener_->onTouchEnded = [this](Touch*, Event*) { detachWithIME(); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        outsideListener_, kOutsideTouchPriority);

    // Needs label_, because switching to ignoring measures it at once through
    // getVirtualRendererSize.
    ignoreContentAdaptWithSize(true);
    setTouchEnabled(true);
    return true;
}

void TextField::setString(const std::string& text) {
    text_ = limited(text);
    refreshLabel();
}

void TextField::setPlaceHolder(const std::string& placeholder) {
    placeholder_ = placeholder;
    refreshLabel();
}

void TextField::setPlaceHolderColor(const Color4B& color) {
    placeholderColor_ = color;
    refreshLabel();
}

void TextField::setTextColor(const Color4B& color) {
    textColor_ = color;
    refreshLabel();
}

void TextField::setFontName(const std::string& fontName) {
    label_->setFontName(fontName);
    updateContentSizeFromRenderer();
}

void TextField::setFontSize(float size) {
    label_->setFontSize(size);
    updateContentSizeFromRenderer();
}

float TextField::getFontSize() const {
    return label_->getFontSize();
}

void TextField::setMaxLengthEnabled(bool enabled) {
    maxLengthEnabled_ = enabled;
    // Sets the text to itself so that a limit just switched on cuts what is already there. While
    // maxLength_ is still 0, nothing of it remains.
    setString(text_);
}

void TextField::setMaxLength(int length) {
    // Never negative, since limited() casts it to size_t, where -1 would become a huge limit.
    maxLength_ = length > 0 ? length : 0;
    setString(text_);
}

std::string TextField::limited(const std::string& text) const {
    return maxLengthEnabled_ ? Utf8::prefix(text, static_cast<size_t>(maxLength_)) : text;
}

void TextField::refreshLabel() {
    const bool empty = text_.empty();
    label_->setString(empty ? placeholder_ : text_);
    label_->setTextColor(empty ? placeholderColor_ : textColor_);
    updateContentSizeFromRenderer();
}

// --- keyboard

void TextField::attachWithIME() {
    if (attached_) {
        return;
    }
    IMEDispatcher::getInstance()->attachDelegate(this);
    attached_ = true;
    report(EventType::ATTACH_WITH_IME);
}

void TextField::detachWithIME() {
    if (!attached_) {
        return;
    }
    IMEDispatcher::getInstance()->detachDelegate(this);
    didDetachWithIME();
}

void TextField::didDetachWithIME() {
    // Cleared before the report, so a callback that calls attachWithIME at once isn't turned away
    // by the guard there.
    attached_ = false;
    report(EventType::DETACH_WITH_IME);
}

void TextField::insertText(const std::string& text) {
    // Only the part before the first newline is typed and the rest is dropped: "ab", newline, "cd"
    // adds "ab" and then detaches, while a lone newline just detaches.
    const size_t newline = text.find('\n');
    const std::string typed = text.substr(0, newline);
    if (!typed.empty()) {
        const std::string longer = limited(text_ + typed);
        // At the limit the cut gives back the old text and nothing is reported. With a limit of 5,
        // "abcd" plus "xyz" becomes "abcdx"; a further "q" changes nothing.
        if (longer != text_) {
            text_ = longer;
            refreshLabel();
            report(EventType::INSERT_TEXT);
        }
    }
    if (newline != std::string::npos) {
        detachWithIME();
    }
}

void TextField::deleteBackward() {
    if (text_.empty()) {
        return;
    }
    text_ = Utf8::withoutLastCharacter(text_);
    refreshLabel();
    report(EventType::DELETE_BACKWARD);
}

void TextField::report(EventType type) {
    if (textFieldCallback_) {
        textFieldCallback_(this, type);
    }
}

void TextField::onExit() {
    detachWithIME();
    Widget::onExit();
}

void TextField::releaseUpEvent() {
    // Touch and click callbacks run first, so the tap is reported before ATTACH_WITH_IME.
    Widget::releaseUpEvent();
    attachWithIME();
}

// --- size and cloning

Size TextField::getVirtualRendererSize() const {
    return label_->getContentSize();
}

void TextField::onSizeChanged() {
    placeText(label_, getContentSize(), !isIgnoreContentAdaptWithSize());
}

Widget* TextField::createCloneInstance() const {
    return TextField::create();
}

void TextField::copySpecialProperties(const Widget* model) {
    const auto* field = static_cast<const TextField*>(model);
    label_->setFontName(field->label_->getFontName());
    label_->setFontSize(field->label_->getFontSize());
    textColor_ = field->textColor_;
    placeholderColor_ = field->placeholderColor_;
    placeholder_ = field->placeholder_;
    maxLengthEnabled_ = field->maxLengthEnabled_;
    maxLength_ = field->maxLength_;
    textFieldCallback_ = field->textFieldCallback_;
    // Last, so the copied limit, colours and placeholder already apply when the label is
    // refreshed. attached_ is not copied, so the copy starts without the keyboard.
    setString(field->text_);
}

}  // namespace engine
