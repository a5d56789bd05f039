/*
 * Ties the lifetime of the decoded pixels to the picture: the surface taken over at construction
 * is freed with it.
 */
#include "engine/platform/Texture.h"

#include <SDL.h>

namespace engine {

Texture::Texture(std::string path, int pixelsWide, int pixelsHigh, SDL_Surface* pixels)
    : path_(std::move(path)), pixelsWide_(pixelsWide), pixelsHigh_(pixelsHigh), pixels_(pixels) {}

Texture::~Texture() {
    SDL_FreeSurface(pixels_);
}

}  // namespace engine
