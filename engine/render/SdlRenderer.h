#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <SDL.h>

#include "engine/render/Renderer.h"

namespace engine {

// Draws through an SDL renderer (its OpenGL backend in the window and on the offscreen
// driver): triangles with SDL_RenderGeometry, batched while the picture stays the same;
// stencil clipping through render targets. Design units map onto the output with the design
// height filling it, y up.
//
// Pictures become device textures the first time they are drawn, kept in the texture's
// renderer slot; pictures whose pixels were not decoded are decoded then.
class SdlRenderer : public Renderer {
  public:
    // `renderer` stays the caller's and must outlive this object.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame() override;
    void endFrame() override;
    void drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override;
    void pushScissor(const Rect& rect) override;
    void popScissor() override;
    void beginClipping() override;
    void beginStencil(float alphaThreshold) override;
    void endClipping(bool inverted) override;

    // The output pixel at (x, y) from the top-left corner, once the frame has ended.
    Color4B readPixel(int x, int y);
    // The output pixel under a point in design units.
    Color4B readPixelAt(const Vec2& point);
    // The whole output once the frame has ended: RGBA, 4 bytes a pixel, rows from the top.
    struct Frame {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;
    };
    Frame readFrame();
    SDL_Renderer* getSdlRenderer() const { return renderer_; }

  private:
    struct Layer {
        SDL_Texture* content;
        SDL_Texture* stencil;
        // Whether the layer below was drawing its stencil.
        bool outerStencil;
        float outerThreshold;
    };

    void flush();
    // The device texture to draw `texture` with now: its pixels, its stencil mask, or null
    // for solid geometry; `missing` when it cannot be drawn at all.
    SDL_Texture* deviceTexture(Texture* texture, bool& missing);
    SDL_Texture* upload(Texture* texture, bool stencilMask, uint8_t threshold);
    SDL_Texture* acquireTarget();
    void setTarget(SDL_Texture* target);
    void applyScissor();
    SDL_FPoint toPixels(const Vec2& point) const;

    SDL_Renderer* renderer_;
    // Alive while this renderer is: device textures left in pictures check it before freeing.
    std::shared_ptr<int> device_;
    unsigned generation_;

    int outputWidth_ = 0;
    int outputHeight_ = 0;
    float scale_ = 1.0f;

    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    SDL_Texture* batchTexture_ = nullptr;

    std::vector<Layer> layers_;
    std::vector<SDL_Texture*> freeTargets_;
    bool stencil_ = false;
    float threshold_ = 1.0f;

    SDL_BlendMode premultiplied_;
    SDL_BlendMode keepInside_;
    SDL_BlendMode keepOutside_;
};

}  // namespace engine
