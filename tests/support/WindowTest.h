#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/Director.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Texture.h"
#include "engine/render/SdlRenderer.h"
#include "support/GlLibraries.h"
#include "support/Harness.h"

namespace engine_test {

inline constexpr engine::Color4B kBlue(0, 0, 255, 255);
inline constexpr engine::Color4B kRed(255, 0, 0, 255);
inline constexpr engine::Color4B kGreen(0, 255, 0, 255);
inline constexpr engine::Color4B kWhite(255, 255, 255, 255);

// A headless test with a real window on SDL's offscreen driver (1280 x 720 pixels, so the
// visible area is 1707 x 960 design units at 0.75 pixels per unit), drawn by the director.
class WindowTest : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        view_ = engine::GLView::create("brimel");
        ASSERT_NE(view_, nullptr) << "no offscreen window: " << SDL_GetError();
        keepGlLibrariesLoaded();
        engine::Director::getInstance()->setOpenGLView(view_);
    }

    engine::GLView* view() const { return view_; }
    engine::SdlRenderer* renderer() const { return view_->getRenderer(); }

    // Draws one frame and reads the pixel under a design point.
    engine::Color4B drawnAt(const engine::Vec2& point) {
        stepFrames(1);
        return renderer()->readPixelAt(point);
    }

    // A picture of one colour, or of `left` and `right` halves.
    static engine::Texture* solidTexture(int width, int height, engine::Color4B left,
                                         engine::Color4B right) {
        SDL_Surface* pixels =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        const SDL_Rect leftHalf = {0, 0, width / 2, height};
        const SDL_Rect rightHalf = {width / 2, 0, width - width / 2, height};
        SDL_FillRect(pixels, &leftHalf,
                     SDL_MapRGBA(pixels->format, left.r, left.g, left.b, left.a));
        SDL_FillRect(pixels, &rightHalf,
                     SDL_MapRGBA(pixels->format, right.r, right.g, right.b, right.a));
        auto* texture = new engine::Texture("", width, height, pixels);
        texture->autorelease();
        return texture;
    }
    static engine::Texture* solidTexture(int width, int height, engine::Color4B colour) {
        return solidTexture(width, height, colour, colour);
    }

  private:
    engine::GLView* view_ = nullptr;
};

// Colours compare within a small tolerance (blending rounds).
inline ::testing::AssertionResult near(const engine::Color4B& actual,
                                       const engine::Color4B& expected, int tolerance = 3) {
    const int d[] = {actual.r - expected.r, actual.g - expected.g, actual.b - expected.b};
    for (int v : d) {
        if (v > tolerance || v < -tolerance) {
            return ::testing::AssertionFailure()
                   << "(" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                   << ") is not (" << int(expected.r) << ", " << int(expected.g) << ", "
                   << int(expected.b) << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace engine_test
