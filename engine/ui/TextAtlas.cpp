/*
 * Draws text as a row of sprites cut from a picture laid out as a grid of equal cells.
 * setProperty() stores the grid and the retained texture, and rebuildGlyphs() replaces the sprites
 * whenever the text or the grid changes. The size is computed from the text's length and the cell
 * size, so it holds even without a picture.
 */
#include "engine/ui/TextAtlas.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/platform/Texture.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace engine {

TextAtlas* TextAtlas::create() {
    return createWithInit<TextAtlas>();
}

TextAtlas* TextAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap) {
    return createWithInit<TextAtlas>(text, charMapFile, itemWidth, itemHeight, startCharMap);
}

TextAtlas::~TextAtlas() {
    // Gives up the reference held through setRetained().
    if (texture_) {
        texture_->release();
    }
}

bool TextAtlas::init() {
    if (!Widget::init()) {
        return false;
    }
    glyphs_ = Node::create();
    // Lets the widget's colour pass through this node to the character sprites.
    glyphs_->setCascadeColorEnabled(true);
    addPart(glyphs_);
    ignoreContentAdaptWithSize(true);
    return true;
}

bool TextAtlas::init(const std::string& text, const std::string& charMapFile, int itemWidth,
                     int itemHeight, const std::string& startCharMap) {
    if (!init()) {
        return false;
    }
    setProperty(text, charMapFile, itemWidth, itemHeight, startCharMap);
    return true;
}

void TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                            int itemHeight, const std::string& startCharMap) {
    charMapFile_ = charMapFile;
    // Negative sizes become 0, which draws nothing. They must not be kept: multiplied by the
    // unsigned text length they would turn into huge values.
    itemWidth_ = itemWidth > 0 ? itemWidth : 0;
    itemHeight_ = itemHeight > 0 ? itemHeight : 0;
    // One byte is used, read as unsigned so that values above 127 do not turn negative.
    startChar_ = startCharMap.empty() ? 0 : static_cast<unsigned char>(startCharMap[0]);
    setRetained(texture_, TextureCache::getInstance()->addImage(charMapFile));
    if (!texture_) {
        log("TextAtlas: no picture \"%s\", the text stays empty", charMapFile.c_str());
    }
    text_ = text;
    rebuildGlyphs();
}

void TextAtlas::setString(const std::string& text) {
    if (text != text_) {
        text_ = text;
        rebuildGlyphs();
    }
}

// With 16 by 16 cells in a 160 by 32 picture there are 10 columns and 2 rows. Starting from '0',
// the character '7' has index 7 and its cell is at (112, 0); ':' has index 10 and its cell is at
// (0, 16).
void TextAtlas::rebuildGlyphs() {
    glyphs_->removeAllChildren();
    const int columns = texture_ && itemWidth_ > 0 ? texture_->getPixelsWide() / itemWidth_ : 0;
    const int rows = texture_ && itemHeight_ > 0 ? texture_->getPixelsHigh() / itemHeight_ : 0;
    for (size_t i = 0; i < text_.size(); ++i) {
        const int index = static_cast<unsigned char>(text_[i]) - startChar_;
        if (columns == 0 || index < 0 || index >= columns * rows) {
            // A character outside the grid leaves a gap one cell wide, because positions come from
            // its place in the text.
            continue;
        }
        const Rect cell(static_cast<float>(index % columns * itemWidth_),
                        static_cast<float>(index / columns * itemHeight_),
                        static_cast<float>(itemWidth_), static_cast<float>(itemHeight_));
        Sprite* glyph = Sprite::createWithTexture(texture_, cell);
        glyph->setAnchorPoint(Vec2());
        glyph->setPosition(Vec2(static_cast<float>(i * itemWidth_), 0));
        glyphs_->addChild(glyph);
    }
    updateContentSizeFromRenderer();
}

Size TextAtlas::getVirtualRendererSize() const {
    // Counts bytes, so a character of several UTF-8 bytes takes several cells.
    return Size(static_cast<float>(text_.size() * itemWidth_), static_cast<float>(itemHeight_));
}

Widget* TextAtlas::createCloneInstance() const {
    return TextAtlas::create();
}

void TextAtlas::copySpecialProperties(const Widget* model) {
    const auto* atlas = static_cast<const TextAtlas*>(model);
    charMapFile_ = atlas->charMapFile_;
    setRetained(texture_, atlas->texture_);
    itemWidth_ = atlas->itemWidth_;
    itemHeight_ = atlas->itemHeight_;
    startChar_ = atlas->startChar_;
    text_ = atlas->text_;
    // Comes last, since it reads the texture, cell size, start character and text set above.
    rebuildGlyphs();
}

void TextAtlas::onSizeChanged() {
    // The characters keep their size and sit in the middle of the box.
    const Size natural = getVirtualRendererSize();
    const Size& size = getContentSize();
    // A 48 wide text in a 100 wide box starts at x 26. In a box that is too small the offset is
    // negative and the text sticks out equally on both sides.
    glyphs_->setPosition(
        Vec2((size.width - natural.width) / 2, (size.height - natural.height) / 2));
}

}  // namespace engine
