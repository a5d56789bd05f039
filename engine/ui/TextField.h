#pragma once

#include <functional>
#include <string>

#include "engine/base/Color4B.h"
#include "engine/platform/IMEDelegate.h"
#include "engine/ui/Widget.h"

namespace engine {

class EventListenerTouchOneByOne;
class Label;

// An editable text. A tap on it attaches it to the keyboard (IMEDispatcher); typed text is
// inserted at the end, Backspace deletes the last character, and Return, a touch that ends
// outside the field, leaving the scene or another field taking the keyboard detaches it. Each
// of these is reported. While empty it shows its placeholder. The maximum length counts
// characters; longer insertions are cut. Touch is on from the start.
class TextField : public Widget, public IMEDelegate {
  public:
    enum class EventType {
        ATTACH_WITH_IME = 0,
        DETACH_WITH_IME = 1,
        INSERT_TEXT = 2,
        DELETE_BACKWARD = 3,
    };
    using TextFieldCallback = std::function<void(Ref* sender, EventType type)>;

    static TextField* create();
    static TextField* create(const std::string& placeholder, const std::string& fontName,
                             float fontSize);

    ~TextField() override;
    bool init() override;
    bool init(const std::string& placeholder, const std::string& fontName, float fontSize);

    // Cut to the maximum length; reports nothing.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setPlaceHolder(const std::string& placeholder);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceHolderColor(const Color4B& color);
    void setTextColor(const Color4B& color);
    void setFontName(const std::string& fontName);
    void setFontSize(float size);
    float getFontSize() const;

    void setMaxLengthEnabled(bool enabled);
    bool isMaxLengthEnabled() const { return maxLengthEnabled_; }
    void setMaxLength(int length);
    int getMaxLength() const { return maxLength_; }

    void attachWithIME();
    void detachWithIME();
    bool isAttachedWithIME() const { return attached_; }
    void addEventListener(const TextFieldCallback& callback) { textFieldCallback_ = callback; }

    Size getVirtualRendererSize() const override;

    void onExit() override;

    // --- keyboard input (IMEDelegate)
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void didDetachWithIME() override;

  protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;
    void releaseUpEvent() override;

  private:
    void report(EventType type);
    // Shows the text, or the placeholder while there is none.
    void refreshLabel();
    // The text cut to the maximum length.
    std::string limited(const std::string& text) const;

    Label* label_ = nullptr;
    EventListenerTouchOneByOne* outsideListener_ = nullptr;
    std::string text_;
    std::string placeholder_;
    Color4B textColor_;
    Color4B placeholderColor_{127, 127, 127, 255};
    bool maxLengthEnabled_ = false;
    int maxLength_ = 0;
    bool attached_ = false;
    TextFieldCallback textFieldCallback_;
};

}  // namespace engine
