#pragma once

#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Size.h"

struct SDL_Surface;

namespace engine {

// A picture: its pixel size and, when decoding is on, its pixels. The renderer keeps its own
// device texture in the renderer slot, made from the pixels the first time it draws this.
class Texture : public Ref {
  public:
    // Takes ownership of `pixels`, which may be null (headless: size only).
    Texture(std::string path, int pixelsWide, int pixelsHigh, SDL_Surface* pixels);
    ~Texture() override;

    // The full path it was read from; the texture cache's key.
    const std::string& getPath() const { return path_; }
    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    Size getContentSize() const {
        return Size(static_cast<float>(pixelsWide_), static_cast<float>(pixelsHigh_));
    }

    // Linear (smooth) or nearest filtering when scaled; linear by default.
    void setAntiAliasTexParameters() { antiAliased_ = true; }
    void setAliasTexParameters() { antiAliased_ = false; }
    bool isAntiAliased() const { return antiAliased_; }

    // Decoded pixels; null when only the size was read.
    SDL_Surface* getSurface() const { return pixels_; }
    void setRendererData(std::shared_ptr<void> data) { rendererData_ = std::move(data); }
    const std::shared_ptr<void>& getRendererData() const { return rendererData_; }

  private:
    std::string path_;
    int pixelsWide_;
    int pixelsHigh_;
    SDL_Surface* pixels_;
    bool antiAliased_ = true;
    std::shared_ptr<void> rendererData_;
};

}  // namespace engine
