// One frame of 1,000 tinted, rotated, half-transparent 64 x 64 sprites on the offscreen
// driver's OpenGL renderer: drawn by our scene graph and SDL backend, and by a plain loop of
// SDL calls. Each frame ends with a one-pixel read-back, so the drawing has really happened.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <vector>

#include "engine/platform/Director.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Texture.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using namespace engine;

struct Placed {
    Vec2 position;
    float rotation;
    Color3B colour;
};

// The same sprites for both cases, in design units.
std::vector<Placed> layout(int count) {
    std::vector<Placed> placed;
    // A fixed seed gives both benchmarks the same sprites. The unsigned product wraps modulo 2^32,
    // and the shift drops the low bits, which repeat soonest. From 12345 the seed becomes
    // 3554416254, shifted 13884438, which next(1707) would turn into 1407.
    unsigned seed = 12345;
    auto next = [&seed](int below) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(below));
    };
    for (int i = 0; i < count; ++i) {
        placed.push_back({Vec2(static_cast<float>(next(1707)), static_cast<float>(next(960))),
                          static_cast<float>(next(360)),
                          Color3B(static_cast<uint8_t>(next(256)), static_cast<uint8_t>(next(256)),
                                  static_cast<uint8_t>(next(256)))});
    }
    return placed;
}

// An opaque white square with a grey middle: white takes a sprite's tint unchanged, the grey about
// halves it. The caller owns the surface.
SDL_Surface* picture() {
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(pixels, nullptr, SDL_MapRGBA(pixels->format, 255, 255, 255, 255));
    const SDL_Rect inner = {16, 16, 32, 32};
    SDL_FillRect(pixels, &inner, SDL_MapRGBA(pixels->format, 128, 128, 128, 255));
    return pixels;
}

// A window on the offscreen driver, 1280 x 720 like the game's.
GLView* openView() {
    // The final 0 keeps a driver already set in the environment. This has to come before the view
    // is created, since SDL reads the variable when its video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Director::reset();
    GLView* view = GLView::create("brimel");
    if (view) {
        Director::getInstance()->setOpenGLView(view);
    }
    return view;
}

void BM_DrawSprites(benchmark::State& state) {
    GLView* view = openView();
    if (!view) {
        state.SkipWithError("no offscreen window");
        return;
    }
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    auto* texture = new Texture("", 64, 64, picture());
    for (const Placed& p : layout(static_cast<int>(state.range(0)))) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(p.position);
        sprite->setRotation(p.rotation);
        sprite->setColor(p.colour);
        // The same alpha as the 128 in the vertices of the plain SDL loop, so both blend alike.
        sprite->setOpacity(128);
        scene->addChild(sprite);
    }
    // Gives up the reference from new; the sprites keep the texture for the frames below.
    texture->release();
    // One untimed frame, so that what only the first frame has to do stays out of the measurement.
    director->mainLoop(1.0f / 60.0f);
    for (auto _ : state) {
        director->mainLoop(1.0f / 60.0f);
        benchmark::DoNotOptimize(view->getRenderer()->readPixel(0, 0));
    }
    Director::reset();
}

void BM_RawSdlSprites(benchmark::State& state) {
    GLView* view = openView();
    if (!view) {
        state.SkipWithError("no offscreen window");
        return;
    }
    SDL_Renderer* renderer = view->getRenderer()->getSdlRenderer();
    SDL_Surface* pixels = picture();
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, pixels);
    SDL_FreeSurface(pixels);
    // Without blending the vertex alpha of 128 would have no effect and the quads would be drawn
    // opaque.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Pictures are filtered linearly in the game.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    // Design units to pixels: an output 720 high gives 0.75, so the design width of 1707 covers
    // about 1280.
    const float scale = static_cast<float>(height) / 960.0f;
    const std::vector<Placed> placed = layout(static_cast<int>(state.range(0)));
    // Two triangles sharing the edge between corners 1 and 2. The corners are in design space with
    // y upwards, so the lower two take v = 1, the bottom row of the picture.
    const int indices[6] = {0, 1, 2, 2, 1, 3};
    const float corners[4][2] = {{-32, -32}, {32, -32}, {-32, 32}, {32, 32}};
    const float uv[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Placed& p : placed) {
            // Negated because positive rotations turn clockwise while y points up here. At 90
            // degrees c is 0 and s is -1, so the corner (-32, -32) moves to (-32, 32), from lower
            // left to upper left.
            const float turn = -p.rotation * 3.14159265f / 180.0f;
            const float c = std::cos(turn);
            const float s = std::sin(turn);
            SDL_Vertex quad[4];
            for (int i = 0; i < 4; ++i) {
                const float x = p.position.x + corners[i][0] * c - corners[i][1] * s;
                const float y = p.position.y + corners[i][0] * s + corners[i][1] * c;
                // SDL counts y downwards from the top, hence the flip: at a height of 720, design
                // y 0 lands on 720 and 960 on 0.
                quad[i] = {{x * scale, static_cast<float>(height) - y * scale},
                           {p.colour.r, p.colour.g, p.colour.b, 128},
                           {uv[i][0], uv[i][1]}};
            }
            SDL_RenderGeometry(renderer, texture, quad, 4, indices, 6);
        }
        uint8_t rgba[4];
        const SDL_Rect one = {0, 0, 1, 1};
        // SDL may hold draw calls back in a batch; reading a pixel makes it carry them out within
        // the timed frame. The pitch of 4 is one RGBA pixel.
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, rgba, 4);
        benchmark::DoNotOptimize(rgba);
    }
    // Goes before the reset, because destroying a renderer also frees its textures and would leave
    // this pointer dangling.
    SDL_DestroyTexture(texture);
    Director::reset();
}

BENCHMARK(BM_DrawSprites)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSdlSprites)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
