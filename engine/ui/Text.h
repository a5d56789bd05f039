#pragma once

#include <string>

#include "engine/base/Color4B.h"
#include "engine/scene/Label.h"
#include "engine/ui/Widget.h"

namespace engine {

// A text. Its content size is the text's unless a text area is set (or it ignores the text's
// size): then the text wraps and aligns inside the content box.
class Text : public Widget {
  public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);

    bool init() override;
    bool init(const std::string& text, const std::string& fontName, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return label_->getString(); }
    // In characters, not bytes.
    size_t getStringLength() const;

    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return label_->getFontName(); }
    void setFontSize(float size);
    float getFontSize() const { return label_->getFontSize(); }

    // A fixed box for the text; the content size becomes that box.
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const { return label_->getDimensions(); }
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const { return label_->getHorizontalAlignment(); }
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const { return label_->getVerticalAlignment(); }

    // The glyphs' colour, under the widget's own colour.
    void setTextColor(const Color4B& color) { label_->setTextColor(color); }
    const Color4B& getTextColor() const { return label_->getTextColor(); }

    Size getVirtualRendererSize() const override;
    Label* getVirtualRenderer() const { return label_; }

  protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;

  private:
    Label* label_ = nullptr;
};

}  // namespace engine
