#include "engine/render/FontCache.h"

#include <SDL_ttf.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

// A build setting, shared with the placeholder generator.
const char* const FontCache::SYSTEM_FONT_PATH = BRIMEL_SYSTEM_FONT;

namespace {

bool hasFontExtension(const std::string& name) {
    for (const char* extension : {".ttf", ".ttc", ".otf"}) {
        const std::string ending(extension);
        if (name.size() > ending.size() &&
            name.compare(name.size() - ending.size(), ending.size(), ending) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

FontCache* FontCache::getInstance() {
    static FontCache* instance = new FontCache();
    return instance;
}

FontCache::FontCache() {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log("FontCache: cannot start SDL_ttf: %s", TTF_GetError());
    }
}

std::string FontCache::resolve(const std::string& fontName) const {
    if (hasFontExtension(fontName)) {
        std::string path = FileUtils::getInstance()->fullPathForFilename(fontName);
        if (!path.empty()) {
            return path;
        }
    }
    return SYSTEM_FONT_PATH;
}

TTF_Font* FontCache::getFont(const std::string& fontName, int pixelSize) {
    if (pixelSize <= 0) {
        return nullptr;
    }
    const std::string path = resolve(fontName);
    auto key = std::make_pair(path, pixelSize);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) {
        return found->second;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font && path != SYSTEM_FONT_PATH) {
        log("FontCache: cannot open the font \"%s\", using the system font", path.c_str());
        font = getFont("", pixelSize);
    } else if (!font) {
        log("FontCache: cannot open the system font \"%s\": %s", path.c_str(), TTF_GetError());
    }
    // A failure is kept too, so it is reported once.
    fonts_.emplace(key, font);
    return font;
}

}  // namespace engine
