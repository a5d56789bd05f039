/*
 * Turns picture paths into shared textures, either at once or through a worker thread. Both ways
 * resolve the path, look in the cache, read the file with load() and store the result with keep().
 * load() and its helpers work on their arguments alone, so they can run on the worker; a finished
 * job goes back to the main thread before the maps change. Textures handed out are borrowed: the
 * reference belongs to the cache.
 */
#include "engine/platform/TextureCache.h"

#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>

#include "engine/base/Log.h"
#include "engine/platform/BackgroundWorker.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

TextureCache* instance = nullptr;

// Most significant byte first, as PNG and JPEG store numbers: 0x01 0x2C gives 300.
uint32_t bigEndian(const unsigned char* bytes, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = value << 8 | bytes[i];
    }
    return value;
}

bool readPngSize(std::ifstream& in, int& width, int& height) {
    // Signature, chunk length, "IHDR", width, height.
    unsigned char header[24];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) ||
        std::string(reinterpret_cast<char*>(header + 12), 4) != "IHDR") {
        return false;
    }
    // A side of 0x80000000 or more turns negative in the cast, and sizeFits() then rejects it.
    width = static_cast<int>(bigEndian(header + 16, 4));
    height = static_cast<int>(bigEndian(header + 20, 4));
    return true;
}

// Walks the markers up to the first start-of-frame, which holds the size.
bool readJpegSize(std::ifstream& in, int& width, int& height) {
    in.seekg(2);
    unsigned char marker[4];
    while (in.read(reinterpret_cast<char*>(marker), 4)) {
        if (marker[0] != 0xFF) {
            return false;
        }
        const unsigned char kind = marker[1];
        const uint32_t length = bigEndian(marker + 2, 2);
        // The length counts its own two bytes, so a segment of 16 has 14 left to skip; a value
        // below 2 would wrap round in the unsigned subtraction.
        if (length < 2) {
            return false;
        }
        // 0xC4, 0xC8 and 0xCC lie inside the start-of-frame range but mark Huffman tables, a
        // reserved extension and arithmetic conditioning, which hold no size.
        const bool startOfFrame =
            kind >= 0xC0 && kind <= 0xCF && kind != 0xC4 && kind != 0xC8 && kind != 0xCC;
        if (startOfFrame) {
            unsigned char frame[5];
            if (!in.read(reinterpret_cast<char*>(frame), sizeof frame)) {
                return false;
            }
            height = static_cast<int>(bigEndian(frame + 1, 2));
            width = static_cast<int>(bigEndian(frame + 3, 2));
            return true;
        }
        in.seekg(length - 2, std::ios::cur);
    }
    return false;
}

// Only PNG and JPEG pictures are read, and larger ones are refused before any pixel is decoded:
// no packaged picture comes near it, and a forged header must not make the decoder ask for
// gigabytes.
constexpr int kMaxSide = 8192;

enum class Format { OTHER, PNG, JPEG };

// The format by the file's signature, and its size from the header; false for a header that
// cannot be read.
bool readHeader(const std::string& fullPath, Format& format, int& width, int& height) {
    static const unsigned char pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static const unsigned char jpegSignature[3] = {0xFF, 0xD8, 0xFF};
    std::ifstream in(fullPath, std::ios::binary);
    unsigned char signature[8] = {};
    in.read(reinterpret_cast<char*>(signature), sizeof signature);
    // A file under 8 bytes sets the end and fail flags, which would make the seek fail.
    in.clear();
    in.seekg(0);
    format = std::memcmp(signature, pngSignature, sizeof pngSignature) == 0     ? Format::PNG
             : std::memcmp(signature, jpegSignature, sizeof jpegSignature) == 0 ? Format::JPEG
                                                                                : Format::OTHER;
    return format == Format::PNG    ? readPngSize(in, width, height)
           : format == Format::JPEG ? readJpegSize(in, width, height)
                                    : false;
}

bool sizeFits(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

// Null when the file is missing or not a picture we can read; `problem` then says why.
Texture* load(const std::string& fullPath, bool decodePixels, std::string& problem) {
    if (fullPath.empty()) {
        problem = "no such file";
        return nullptr;
    }
    Format format = Format::OTHER;
    int width = 0;
    int height = 0;
    const bool headerRead = readHeader(fullPath, format, width, height);
    const std::string tooLarge = "larger than " + std::to_string(kMaxSide) + " pixels a side";
    // Tested before headerRead, which is false for OTHER too, so that the message names the real
    // cause.
    if (format == Format::OTHER) {
        problem = "not a PNG or JPEG picture";
        return nullptr;
    }
    if (!headerRead) {
        problem = "its header cannot be read";
        return nullptr;
    }
    if (!sizeFits(width, height)) {
        problem = width > 0 && height > 0 ? tooLarge : "it has no pixels";
        return nullptr;
    }
    if (!decodePixels) {
        return new Texture(fullPath, width, height, nullptr);
    }
    // The decoder of the format checked, so no other format's decoder ever sees the file.
    SDL_RWops* file = SDL_RWFromFile(fullPath.c_str(), "rb");
    SDL_Surface* pixels = nullptr;
    // The format loaders leave the stream open, so it is closed here. A failed open ends in the
    // message below, as IMG_GetError() reads SDL's error.
    if (file != nullptr) {
        pixels = format == Format::PNG ? IMG_LoadPNG_RW(file) : IMG_LoadJPG_RW(file);
        SDL_RWclose(file);
    }
    if (pixels == nullptr) {
        problem = std::string("it cannot be decoded (") + IMG_GetError() + ")";
        return nullptr;
    }
    // The decoded size is what the texture will report, so it is checked as well; no Texture owns
    // the surface yet, so a refusal frees it here.
    if (!sizeFits(pixels->w, pixels->h)) {
        SDL_FreeSurface(pixels);
        problem = tooLarge;
        return nullptr;
    }
    return new Texture(fullPath, pixels->w, pixels->h, pixels);
}

void reportUnreadable(const std::string& path, const std::string& problem) {
    log("TextureCache: cannot read the picture \"%s\": %s", path.c_str(), problem.c_str());
}

}  // namespace

TextureCache* TextureCache::getInstance() {
    if (instance == nullptr) {
        instance = new TextureCache();
    }
    return instance;
}

void TextureCache::destroyInstance() {
    delete instance;
    instance = nullptr;
}

TextureCache::TextureCache()
    : worker_(new BackgroundWorker(Director::getInstance()->getScheduler())) {}

TextureCache::~TextureCache() {
    // The worker goes before the textures, since its jobs and results hold a bare `this` and use
    // the cache's maps.
    worker_.reset();
    for (auto& entry : textures_) {
        entry.second->release();
    }
}

Texture* TextureCache::cached(const std::string& fullPath) const {
    auto found = textures_.find(fullPath);
    return found != textures_.end() ? found->second : nullptr;
}

// Uses up one reference of `loaded` either way: the map takes it, or it is released because the
// path was cached meanwhile. Callers go on with the returned pointer.
Texture* TextureCache::keep(Texture* loaded) {
    if (Texture* texture = cached(loaded->getPath())) {
        loaded->release();
        return texture;
    }
    textures_.emplace(loaded->getPath(), loaded);
    return loaded;
}

Texture* TextureCache::addImage(const std::string& path) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (Texture* texture = cached(fullPath)) {
        return texture;
    }
    std::string problem;
    Texture* loaded = load(fullPath, decodePixels_, problem);
    // Failures are not cached: asking again reads the file and logs again.
    if (loaded == nullptr) {
        reportUnreadable(path, problem);
        return nullptr;
    }
    return keep(loaded);
}

Texture* TextureCache::getTextureForKey(const std::string& path) const {
    return cached(FileUtils::getInstance()->fullPathForFilename(path));
}

void TextureCache::addImageAsync(const std::string& path, Callback callback) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (Texture* texture = cached(fullPath)) {
        if (callback) {
            callback(texture);
        }
        return;
    }
    // The callback stays in callbacks_ under this id, and the job carries the id alone. Two
    // pending requests for one path get separate ids and load twice.
    const unsigned id = nextId_++;
    callbacks_.emplace(id, std::move(callback));
    // A missing file still goes through the worker, so its failure arrives in a later frame.
    BackgroundWorker* worker = worker_.get();
    // The bare worker pointer is captured because reset() empties worker_ before it destroys the
    // worker. The decode flag is copied, so a later change leaves queued requests as they were.
    worker->post([this, worker, id, path, fullPath, decode = decodePixels_] {
        // The result owns the loaded texture, so it is released on the main thread also when
        // the result is dropped unrun.
        std::string problem;
        // A shared_ptr built from a null pointer with a deleter still calls the deleter, hence the
        // null test.
        std::shared_ptr<Texture> loaded(load(fullPath, decode, problem), [](Texture* texture) {
            if (texture != nullptr) {
                texture->release();
            }
        });
        worker->deliver([this, id, path, problem, loaded = std::move(loaded)] {
            if (!loaded) {
                reportUnreadable(path, problem);
            }
            deliver(id, loaded.get());
        });
    });
}

void TextureCache::deliver(unsigned id, Texture* loaded) {
    auto it = callbacks_.find(id);
    // Taken out of the map before it runs, so a callback that asks for more pictures finds its own
    // request already closed.
    Callback callback = std::move(it->second);
    callbacks_.erase(it);
    Texture* texture = nullptr;
    if (loaded != nullptr) {
        // The result's shared_ptr releases its own reference afterwards; this second one is for
        // keep() to store or drop.
        loaded->retain();
        texture = keep(loaded);
    }
    if (callback) {
        callback(texture);
    }
}

}  // namespace engine
