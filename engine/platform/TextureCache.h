#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/platform/Texture.h"

namespace engine {

class BackgroundWorker;

// Loads pictures once and keeps them by full path. Headless, a load reads only the PNG or
// JPEG header, so sizes (and hit boxes) are those of the real pictures; with pixel decoding on
// (a renderer exists) it decodes them with SDL2_image. Other formats and pictures larger than
// 8192 pixels a side are refused with a log line naming the file.
//
// An asynchronous request calls back exactly once on the main thread: at once, inside the
// request, when the picture is cached; otherwise in a later frame, after the worker thread has
// read it, with null when it could not be read.
class TextureCache {
  public:
    using Callback = std::function<void(Texture*)>;

    static TextureCache* getInstance();
    // Releases the cache's textures and drops undelivered requests; the director does this
    // before its scheduler goes.
    static void destroyInstance();

    // Null when the picture is missing or unreadable.
    Texture* addImage(const std::string& path);
    void addImageAsync(const std::string& path, Callback callback);
    Texture* getTextureForKey(const std::string& path) const;

    void setDecodePixels(bool decode) { decodePixels_ = decode; }
    bool isDecodingPixels() const { return decodePixels_; }

  private:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture kept for this full path, or null.
    Texture* cached(const std::string& fullPath) const;
    // `loaded` is borrowed; the cache takes its own reference.
    void deliver(unsigned id, Texture* loaded);
    // Caches a fresh texture, or keeps the one cached meanwhile and drops the fresh one.
    Texture* keep(Texture* loaded);

    std::unordered_map<std::string, Texture*> textures_;
    std::map<unsigned, Callback> callbacks_;
    unsigned nextId_ = 0;
    bool decodePixels_ = false;
    std::unique_ptr<BackgroundWorker> worker_;
};

}  // namespace engine
