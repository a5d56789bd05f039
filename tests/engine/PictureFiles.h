#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>

#include "support/ScratchDir.h"

namespace engine_test {

// Blank PNG pictures of chosen sizes in a scratch directory, for tests whose hit boxes and
// layouts come from picture sizes.
class PictureFiles {
  public:
    const std::string& path() const { return dir_.path(); }

    void add(const std::string& name, int width, int height) {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_EQ(IMG_SavePNG(surface, (dir_.path() + "/" + name).c_str()), 0);
        SDL_FreeSurface(surface);
    }

  private:
    ScratchDir dir_;
};

}  // namespace engine_test
