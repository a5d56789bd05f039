#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Texture;

// A text drawn from a picture of characters: cells of itemWidth x itemHeight pixels, left to
// right and then top to bottom, holding the characters from startCharMap on in character-code
// order. Characters outside the picture leave their cell empty.
class TextAtlas : public Widget {
  public:
    static TextAtlas* create();
    static TextAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap);

    ~TextAtlas() override;
    bool init() override;
    bool init(const std::string& text, const std::string& charMapFile, int itemWidth,
              int itemHeight, const std::string& startCharMap);

    // A missing picture logs one line and draws nothing.
    void setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                     int itemHeight, const std::string& startCharMap);
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    size_t getStringLength() const { return text_.size(); }
    const std::string& getCharMapFile() const { return charMapFile_; }

    Size getVirtualRendererSize() const override;

  protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;

  private:
    void rebuildGlyphs();

    Node* glyphs_ = nullptr;
    Texture* texture_ = nullptr;
    std::string text_;
    std::string charMapFile_;
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    unsigned char startChar_ = 0;
};

}  // namespace engine
