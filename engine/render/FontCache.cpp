/*
 * Gives out one open font for each pair of file path and pixel size. getFont() resolves the name
 * to a path, looks for the pair, and otherwise opens the font over the file's memory mapping,
 * which all sizes of that file share. Neither map ever loses an entry, so the fonts returned and
 * the bytes they read stay valid.
 */
#include "engine/render/FontCache.h"

#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

// A build setting, shared with the placeholder generator.
const char* const FontCache::SYSTEM_FONT_PATH = BRIMEL_SYSTEM_FONT;

namespace {

// The match is case-sensitive and needs something before the ending: "a.ttf" passes, ".ttf" and
// "A.TTF" do not.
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

// Glyphs are read from the mapped file: FreeType reading through a file stream seeks and reads
// the disk for every glyph a label measures.
SDL_RWops* FontCache::openFile(const std::string& path) {
    auto mapped = files_.find(path);
    if (mapped == files_.end()) {
        // Stays null when a step below fails, and is stored all the same, so that path is not
        // tried again.
        MappedFile file;
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat status {};
        if (fd >= 0 && fstat(fd, &status) == 0 && status.st_size > 0) {
            void* data = mmap(nullptr, status.st_size, PROT_READ, MAP_PRIVATE, fd, 0);
            if (data != MAP_FAILED) {
                file = {data, static_cast<size_t>(status.st_size)};
            }
        }
        if (fd >= 0) {
            // The mapping outlives its descriptor.
            close(fd);
        }
        mapped = files_.emplace(path, file).first;
    }
    const MappedFile& file = mapped->second;
    // Each call makes a new stream with its own position over the shared bytes.
    return file.data ? SDL_RWFromConstMem(file.data, static_cast<int>(file.size)) : nullptr;
}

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
    SDL_RWops* file = openFile(path);
    // The 1 hands the stream to SDL_ttf, which closes it; the mapping under it stays.
    TTF_Font* font = file ? TTF_OpenFontRW(file, 1, pixelSize) : nullptr;
    if (!font && path != SYSTEM_FONT_PATH) {
        log("FontCache: cannot open the font \"%s\", using the system font", path.c_str());
        // An empty name resolves to the system font's path, so this recursion ends after one step.
        // The same font is then stored under both paths, so two entries can hold one pointer.
        font = getFont("", pixelSize);
    } else if (!font) {
        log("FontCache: cannot open the system font \"%s\": %s", path.c_str(), TTF_GetError());
    }
    // A failure is kept too, so it is reported once.
    fonts_.emplace(key, font);
    return font;
}

}  // namespace engine
