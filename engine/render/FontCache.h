#pragma once

#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;
struct SDL_RWops;

namespace engine {

// Opened fonts by file and size, for the labels. A font file that the file utilities find is
// used as it is; any other font name (the game's "Aril", system font names, "") means the
// system font, one with CJK glyphs. Fonts stay open, and their files mapped, for the process.
class FontCache {
  public:
    static FontCache* getInstance();

    // Null when neither the named file nor the system font can be opened.
    TTF_Font* getFont(const std::string& fontName, int pixelSize);

    static const char* const SYSTEM_FONT_PATH;

  private:
    FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    std::string resolve(const std::string& fontName) const;
    // A stream over the file's mapping, made on first use; null when it cannot be mapped.
    SDL_RWops* openFile(const std::string& path);

    struct MappedFile {
        const void* data = nullptr;
        size_t size = 0;
    };
    std::map<std::string, MappedFile> files_;

    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

}  // namespace engine
