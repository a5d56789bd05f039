/*
 * Turns a string into measured lines, then into one picture drawn as a tinted quad. Changing the
 * text, font, size, box or alignment runs layout(), which breaks and measures the lines, sets the
 * content size and drops the old picture. The next draw paints a new one in texture() from the
 * lines, line skip and text height layout() left, so those must stay in step. The text colour is
 * applied only while drawing and needs no new layout.
 */
#include "engine/scene/Label.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/base/Create.h"
#include "engine/base/Utf8.h"
#include "engine/platform/Texture.h"
#include "engine/render/FontCache.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Rounds to the nearest whole size, halves away from zero: 12.5 and 13 both give 13. Measuring and
// painting both go through here, so they ask for the same font.
int pixelSize(float fontSize) {
    return static_cast<int>(std::lround(fontSize));
}

int textWidth(TTF_Font* font, const std::string& text) {
    int width = 0;
    int height = 0;
    // Empty text and a failed measurement both count as width 0.
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) {
        return 0;
    }
    return width;
}

// The width of a line in a font, remembered: screens set the same short texts again and again
// (names, levels, prices, every copy of a list row), and shaping one costs far more than a
// look-up. `face` names the font and its size; the memo is emptied when it grows large.
int lineWidth(TTF_Font* font, const std::string& face, const std::string& text) {
    // One map shared by all labels for the life of the program.
    static std::unordered_map<std::string, int> widths;
    constexpr size_t MAX_REMEMBERED = 16384;
    std::string key = face;
    // The zero byte keeps face and text apart. Without it, size 1 with the text "2x" and size 12
    // with the text "x" would share a key.
    key += '\0';
    key += text;
    const auto found = widths.find(key);
    if (found != widths.end()) {
        return found->second;
    }
    if (widths.size() >= MAX_REMEMBERED) {
        widths.clear();
    }
    const int width = textWidth(font, text);
    widths.emplace(std::move(key), width);
    return width;
}

// Greedy breaking of one paragraph to `maxWidth`: at the last space that fits when there is
// one (words), else at the last character that fits (CJK text has no spaces). At least one
// character goes on each line, so a glyph wider than the box cannot loop forever.
std::vector<std::string> wrap(TTF_Font* font, std::string paragraph, int maxWidth) {
    std::vector<std::string> lines;
    while (!paragraph.empty()) {
        int extent = 0;
        int count = 0;
        // `count` receives how many characters fit in `maxWidth`. If measuring fails, the rest of
        // the paragraph stays on one line.
        if (TTF_MeasureUTF8(font, paragraph.c_str(), maxWidth, &extent, &count) != 0) {
            lines.push_back(paragraph);
            break;
        }
        // `count` is in characters but `cut` is in bytes, so that a multi-byte character is not
        // split.
        size_t cut = Utf8::prefixLength(paragraph, static_cast<size_t>(std::max(count, 1)));
        if (cut >= paragraph.size()) {
            lines.push_back(paragraph);
            break;
        }
        size_t next = cut;
        // The text fits exactly up to a space, which is dropped: "ab cd" with two characters
        // fitting gives "ab" and leaves "cd".
        if (paragraph[cut] == ' ') {
            ++next;
        } else {
            // Backs up to the last space: "hello world" with 8 characters fitting has its space at
            // 5, so the line is "hello" and "world" remains. A space at 0 is not used, as it would
            // make an empty line.
            const size_t space = paragraph.rfind(' ', cut);
            if (space != std::string::npos && space > 0) {
                cut = space;
                next = space + 1;
            }
        }
        lines.push_back(paragraph.substr(0, cut));
        paragraph.erase(0, next);
    }
    return lines;
}

}  // namespace

Label* Label::create() {
    return createWithInit<Label>();
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName,
                                   float fontSize, const Size& dimensions,
                                   TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return createWithInit<Label>(text, fontName, fontSize, dimensions, hAlignment, vAlignment);
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment) {
    return createWithInit<Label>(text, fontFile, fontSize, dimensions, hAlignment, vAlignment);
}

Label::Label() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Label::~Label() {
    if (texture_) {
        texture_->release();
    }
}

bool Label::init() {
    return init("", "", 12.0f, Size(), TextHAlignment::LEFT, TextVAlignment::TOP);
}

bool Label::init(const std::string& text, const std::string& fontName, float fontSize,
                 const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!Node::init()) {
        return false;
    }
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    // Runs once, after all the fields it reads are set.
    layout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text != text_) {
        text_ = text;
        layout();
    }
}

void Label::setFontName(const std::string& fontName) {
    if (fontName != fontName_) {
        fontName_ = fontName;
        layout();
    }
}

void Label::setFontSize(float size) {
    if (size != fontSize_) {
        fontSize_ = size;
        layout();
    }
}

void Label::setDimensions(float width, float height) {
    // Negative values become zero, which leaves that dimension to the text.
    const Size dimensions(std::max(0.0f, width), std::max(0.0f, height));
    if (dimensions != dimensions_) {
        dimensions_ = dimensions;
        layout();
    }
}

void Label::setAlignment(TextHAlignment hAlignment) {
    setAlignment(hAlignment, vAlignment_);
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (hAlignment != hAlignment_ || vAlignment != vAlignment_) {
        hAlignment_ = hAlignment;
        vAlignment_ = vAlignment;
        layout();
    }
}

void Label::layout() {
    // Clears the old results first, so with no font or no text there are no lines and the size
    // comes from the dimensions alone.
    lines_.clear();
    lineSkip_ = 0;
    textHeight_ = 0;
    if (texture_) {
        texture_->release();
        texture_ = nullptr;
    }
    TTF_Font* font = FontCache::getInstance()->getFont(fontName_, pixelSize(fontSize_));
    int width = 0;
    if (font && !text_.empty()) {
        const std::string face = fontName_ + '\0' + std::to_string(pixelSize(fontSize_));
        // A text box wider than any line can be (or not a number) does not wrap.
        const float box = dimensions_.width;
        // Zero means no wrapping. A fractional width is cut down, so lines wrapped to 99.9 are
        // measured against 99.
        const int maxWidth =
            box > 0 && box < static_cast<float>(std::numeric_limits<int>::max() / 2)
                ? static_cast<int>(box)
                : 0;
        size_t start = 0;
        for (;;) {
            const size_t end = text_.find('\n', start);
            // On the last paragraph `end` is npos and substr() stops at the end of the text. "a\n"
            // gives "a" and then an empty line.
            const std::string paragraph = text_.substr(start, end - start);
            const std::vector<std::string> broken =
                maxWidth > 0 ? wrap(font, paragraph, maxWidth) : std::vector<std::string>();
            // Empty when wrapping is off or the paragraph is blank; a blank one still becomes a
            // line and takes up height.
            if (broken.empty()) {
                lines_.push_back({paragraph, lineWidth(font, face, paragraph)});
            }
            for (const std::string& line : broken) {
                lines_.push_back({line, lineWidth(font, face, line)});
            }
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
        for (const Line& line : lines_) {
            width = std::max(width, line.width);
        }
        lineSkip_ = TTF_FontLineSkip(font);
        // The last line counts its full height, not the skip: 3 lines with skip 20 and height 18
        // give 20 * 2 + 18 = 58. The loop above adds at least one line, so size() - 1 cannot wrap
        // around.
        textHeight_ = lineSkip_ * static_cast<int>(lines_.size() - 1) + TTF_FontHeight(font);
    }
    setContentSize(
        Size(dimensions_.width > 0.0f ? dimensions_.width : static_cast<float>(width),
             dimensions_.height > 0.0f ? dimensions_.height : static_cast<float>(textHeight_)));
}

Texture* Label::texture() {
    if (texture_ || lines_.empty()) {
        return texture_;
    }
    TTF_Font* font = FontCache::getInstance()->getFont(fontName_, pixelSize(fontSize_));
    // Rounded up so the picture covers a fractional size: 99.2 needs 100 pixels.
    const int width = static_cast<int>(std::ceil(getContentSize().width));
    const int height = static_cast<int>(std::ceil(getContentSize().height));
    if (!font || width <= 0 || height <= 0) {
        return nullptr;
    }
    SDL_Surface* canvas =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) {
        return nullptr;
    }
    SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 255, 255, 255, 0));
    // White glyphs: the drawing tints them with the text colour.
    const SDL_Color white = {255, 255, 255, 255};
    // Negative when the text is taller than the box. With a box of 40 and text of 60, centred text
    // starts at -10 and bottom text at -20, and the blit clips what falls outside.
    const int freeHeight = height - textHeight_;
    int y = vAlignment_ == TextVAlignment::TOP      ? 0
            : vAlignment_ == TextVAlignment::CENTER ? freeHeight / 2
                                                    : freeHeight;
    for (const Line& line : lines_) {
        SDL_Surface* glyphs =
            line.text.empty() ? nullptr : TTF_RenderUTF8_Blended(font, line.text.c_str(), white);
        if (glyphs) {
            const int freeWidth = width - line.width;
            SDL_Rect place = {hAlignment_ == TextHAlignment::LEFT     ? 0
                              : hAlignment_ == TextHAlignment::CENTER ? freeWidth / 2
                                                                      : freeWidth,
                              y, glyphs->w, glyphs->h};
            // Copies the glyphs' alpha as it is instead of blending it with the canvas.
            SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(glyphs, nullptr, canvas, &place);
            SDL_FreeSurface(glyphs);
        }
        // Blank lines and lines that failed to render advance too, so later lines keep their
        // place.
        y += lineSkip_;
    }
    // The canvas is handed to the texture and not freed here. The label gives up its reference in
    // layout() or its destructor.
    texture_ = new Texture("", width, height, canvas);
    return texture_;
}

void Label::draw(Renderer& renderer, const AffineTransform& transform) {
    Texture* picture = texture();
    if (!picture) {
        return;
    }
    const Rect whole(0.0f, 0.0f, static_cast<float>(picture->getPixelsWide()),
                     static_cast<float>(picture->getPixelsHigh()));
    // The whole picture is fitted to the content size, which may be a fraction smaller than its
    // pixels.
    renderer.drawQuad(picture, whole, getContentSize(), transform,
                      Renderer::tint(*this, textColor_));
}

}  // namespace engine
