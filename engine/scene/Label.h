#pragma once

#include <string>
#include <vector>

#include "engine/base/Color4B.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// Text drawn with a TrueType font. Its content size is the text's (measured with the font, also
// headless) unless dimensions are set: a width wraps the lines, a height fixes the box, and the
// alignments place the text in it. "\n" starts a new line. Anchored at its middle.
class Label : public Node {
  public:
    static Label* create();
    // `fontName` is a font file the file utilities find, or any other name for the system font.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName,
                                       float fontSize, const Size& dimensions = Size(),
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, const Size& dimensions = Size(),
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);

    Label();
    ~Label() override;
    bool init() override;
    bool init(const std::string& text, const std::string& fontName, float fontSize,
              const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    // The names the system-font form is known by.
    void setSystemFontName(const std::string& fontName) { setFontName(fontName); }
    const std::string& getSystemFontName() const { return fontName_; }
    void setSystemFontSize(float size) { setFontSize(size); }
    float getSystemFontSize() const { return fontSize_; }

    // Zero in a dimension leaves it to the text.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }

    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment hAlignment) {
        setAlignment(hAlignment, vAlignment_);
    }
    void setVerticalAlignment(TextVAlignment vAlignment) { setAlignment(hAlignment_, vAlignment); }
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }

    // The glyphs' own colour, under the node's colour and opacity; white by default.
    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }

    // The lines after wrapping.
    int getStringNumLines() const { return static_cast<int>(lines_.size()); }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

  private:
    struct Line {
        std::string text;
        int width;
    };

    // Breaks the text into lines and sets the content size.
    void layout();
    // The text's picture, made on first draw after a change.
    Texture* texture();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 12.0f;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::LEFT;
    TextVAlignment vAlignment_ = TextVAlignment::TOP;
    Color4B textColor_;

    std::vector<Line> lines_;
    int lineSkip_ = 0;
    int textHeight_ = 0;
    Texture* texture_ = nullptr;
};

}  // namespace engine
