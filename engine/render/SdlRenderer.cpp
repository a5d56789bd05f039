/*
 * Draws through an SDL renderer, gathering triangles that share a device texture into one batch.
 * flush() sends the batch, so it has to run before a change of target, clip or texture. A clipping
 * node is a Layer: its content and stencil are drawn into two render targets as large as the
 * output, and endClipping() masks one with the other and copies the result to the target below.
 * Device textures are made on first use and kept in the picture's renderer slot, tagged with this
 * renderer's generation.
 */
#include "engine/render/SdlRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/platform/Texture.h"

namespace engine {

namespace {

// Numbers the renderers from 1, so that a picture can tell its device texture was made by an
// earlier one and needs a new upload.
unsigned nextGeneration = 0;

// What a picture keeps of one renderer: its device texture and the stencil masks made from it.
struct DeviceTexture {
    unsigned generation;
    std::weak_ptr<int> device;
    SDL_Texture* pixels = nullptr;
    bool missing = false;
    std::map<uint8_t, SDL_Texture*> masks;

    ~DeviceTexture() {
        // The renderer frees its textures itself when it goes first.
        if (device.expired()) {
            return;
        }
        if (pixels) {
            SDL_DestroyTexture(pixels);
        }
        for (auto& mask : masks) {
            SDL_DestroyTexture(mask.second);
        }
    }
};

// White where the alpha is above the threshold, clear elsewhere.
SDL_Surface* stencilMask(SDL_Surface* source, uint8_t threshold) {
    SDL_Surface* mask = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!mask) {
        return nullptr;
    }
    SDL_LockSurface(mask);
    for (int y = 0; y < mask->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(mask->pixels) +
                                                static_cast<ptrdiff_t>(y) * mask->pitch);
        for (int x = 0; x < mask->w; ++x) {
            // With threshold 127, alpha 128 becomes opaque and 127 clear. Clear pixels stay white,
            // so linear filtering at an edge changes only the alpha.
            row[x] = (row[x] >> 24) > threshold ? 0xFFFFFFFFu : 0x00FFFFFFu;
        }
    }
    SDL_UnlockSurface(mask);
    return mask;
}

SDL_Color toSdl(const Color4B& color) {
    return SDL_Color{color.r, color.g, color.b, color.a};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), device_(std::make_shared<int>(0)), generation_(++nextGeneration) {
    // For a layer's content, whose colour is already multiplied by its alpha: the source is added
    // as it stands, over the destination dimmed by the source's alpha.
    premultiplied_ = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    // The source here is the stencil, of which only the alpha matters: it scales the content's
    // colour and alpha, so 255 keeps a pixel and 0 clears it; keepOutside_ uses one minus that
    // alpha.
    keepInside_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA,
                                             SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                             SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    keepOutside_ = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    // Geometry without a texture takes its blending from the renderer, not from a texture.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// The SDL renderer is not destroyed here, and has to exist still when its render targets are.
SdlRenderer::~SdlRenderer() {
    for (SDL_Texture* target : freeTargets_) {
        SDL_DestroyTexture(target);
    }
    for (const Layer& layer : layers_) {
        SDL_DestroyTexture(layer.content);
        if (layer.stencil) {
            SDL_DestroyTexture(layer.stencil);
        }
    }
}

void SdlRenderer::beginFrame() {
    vertices_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
    clearClipRects();
    // Layers left open by an unfinished frame give their targets back first, so the resize below
    // sees them too.
    for (const Layer& layer : layers_) {
        freeTargets_.push_back(layer.content);
        if (layer.stencil) {
            freeTargets_.push_back(layer.stencil);
        }
    }
    layers_.clear();
    stencil_ = false;
    // Has to come before the size query, which with a target set would report the target's size.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);

    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    if (width != outputWidth_ || height != outputHeight_) {
        // Targets are as large as the output.
        for (SDL_Texture* target : freeTargets_) {
            SDL_DestroyTexture(target);
        }
        freeTargets_.clear();
        outputWidth_ = width;
        outputHeight_ = height;
    }
    const float designHeight = Director::getInstance()->getVisibleSize().height;
    // The height alone sets the scale, for both axes: an output 720 high over a design height of
    // 360 gives 2.
    scale_ = designHeight > 0.0f ? static_cast<float>(height) / designHeight : 1.0f;

    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::endFrame() {
    flush();
    SDL_RenderFlush(renderer_);
}

SDL_FPoint SdlRenderer::toPixels(const Vec2& point) const {
    // Turns y up into y down: at scale 2 and output height 720, (10, 20) becomes (20, 680).
    return SDL_FPoint{point.x * scale_, static_cast<float>(outputHeight_) - point.y * scale_};
}

void SdlRenderer::flush() {
    if (indices_.empty()) {
        return;
    }
    SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(),
                       static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
}

SDL_Texture* SdlRenderer::upload(Texture* texture, bool asStencil, uint8_t threshold) {
    SDL_Surface* pixels = texture->getSurface();
    SDL_Surface* decoded = nullptr;
    // A picture read for its size only has no surface, so its file is decoded here; only that copy
    // is freed below.
    if (!pixels && !texture->getPath().empty()) {
        decoded = IMG_Load(texture->getPath().c_str());
        pixels = decoded;
    }
    if (!pixels) {
        log("SdlRenderer: no pixels for the picture \"%s\"", texture->getPath().c_str());
        return nullptr;
    }
    SDL_Surface* mask = asStencil ? stencilMask(pixels, threshold) : nullptr;
    SDL_Texture* device = SDL_CreateTextureFromSurface(renderer_, mask ? mask : pixels);
    SDL_FreeSurface(mask);
    SDL_FreeSurface(decoded);
    if (!device) {
        log("SdlRenderer: cannot make a device texture of \"%s\": %s", texture->getPath().c_str(),
            SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(device, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(device,
                            texture->isAntiAliased() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return device;
}

SDL_Texture* SdlRenderer::deviceTexture(Texture* texture, bool& missing) {
    missing = false;
    // Null with `missing` false means plain geometry. A threshold of 1 or more needs no picture,
    // since the whole shape counts.
    if (!texture || (stencil_ && threshold_ >= 1.0f)) {
        return nullptr;
    }
    auto* data = static_cast<DeviceTexture*>(texture->getRendererData().get());
    if (!data || data->generation != generation_) {
        auto fresh = std::make_shared<DeviceTexture>();
        fresh->generation = generation_;
        fresh->device = device_;
        data = fresh.get();
        texture->setRendererData(std::move(fresh));
    }
    if (stencil_) {
        // Each threshold has its own mask: 0.5 gives 127 (127.5 cut down). Values of 1 and up have
        // returned above, so the result fits the byte.
        const auto threshold = static_cast<uint8_t>(std::max(0.0f, threshold_) * 255.0f);
        auto found = data->masks.find(threshold);
        if (found == data->masks.end()) {
            found = data->masks.emplace(threshold, upload(texture, true, threshold)).first;
        }
        missing = found->second == nullptr;
        return found->second;
    }
    if (!data->pixels && !data->missing) {
        data->pixels = upload(texture, false, 0);
        data->missing = data->pixels == nullptr;
    }
    missing = data->missing;
    return data->pixels;
}

void SdlRenderer::drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount,
                                const int* indices, int indexCount) {
    bool missing = false;
    SDL_Texture* device = deviceTexture(texture, missing);
    // A picture that failed is skipped, as a null device texture would draw solid colour instead.
    if (missing || vertexCount <= 0 || indexCount <= 0) {
        return;
    }
    if (device != batchTexture_) {
        flush();
        batchTexture_ = device;
    }
    // The caller's indices count from its own first vertex: with 8 vertices batched, index 2
    // becomes 10.
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        // A stencil counts by coverage only.
        const SDL_Color color = stencil_ ? SDL_Color{255, 255, 255, 255} : toSdl(v.color);
        vertices_.push_back(
            SDL_Vertex{toPixels(v.position), color, SDL_FPoint{v.texCoord.x, v.texCoord.y}});
    }
    for (int i = 0; i < indexCount; ++i) {
        if (indices[i] >= 0 && indices[i] < vertexCount) {
            indices_.push_back(base + indices[i]);
        }
    }
}

void SdlRenderer::applyScissor() {
    const Rect* clip = clipRect();
    if (clip == nullptr) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_FPoint topLeft = toPixels(Vec2(clip->getMinX(), clip->getMaxY()));
    const SDL_FPoint bottomRight = toPixels(Vec2(clip->getMaxX(), clip->getMinY()));
    // Rounds outwards, so a partly covered pixel stays visible: from 10.4 to 20.2 gives left 10
    // and width 11.
    const int left = static_cast<int>(std::floor(topLeft.x));
    const int top = static_cast<int>(std::floor(topLeft.y));
    const SDL_Rect pixels = {left, top, static_cast<int>(std::ceil(bottomRight.x)) - left,
                             static_cast<int>(std::ceil(bottomRight.y)) - top};
    if (pixels.w <= 0 || pixels.h <= 0) {
        // SDL reads an empty clip as none: clip to a pixel outside the output instead.
        const SDL_Rect outside = {-2, -2, 1, 1};
        SDL_RenderSetClipRect(renderer_, &outside);
        return;
    }
    SDL_RenderSetClipRect(renderer_, &pixels);
}

void SdlRenderer::pushScissor(const Rect& rect) {
    // Earlier draws go out under the old clip before it changes.
    flush();
    pushClipRect(rect);
    applyScissor();
}

void SdlRenderer::popScissor() {
    flush();
    popClipRect();
    applyScissor();
}

SDL_Texture* SdlRenderer::acquireTarget() {
    if (!freeTargets_.empty()) {
        // A reused target still holds its old picture, so callers clear it before drawing.
        SDL_Texture* target = freeTargets_.back();
        freeTargets_.pop_back();
        return target;
    }
    SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_TARGET, outputWidth_, outputHeight_);
    if (!target) {
        log("SdlRenderer: cannot make a render target: %s", SDL_GetError());
    }
    return target;
}

void SdlRenderer::setTarget(SDL_Texture* target) {
    flush();
    SDL_SetRenderTarget(renderer_, target);
    // Switching targets drops the clip.
    applyScissor();
}

void SdlRenderer::beginClipping() {
    flush();
    SDL_Texture* content = acquireTarget();
    // Saves the stencil state of the enclosing level, for a clipping node drawn inside another's
    // stencil; its own content is then drawn normally.
    layers_.push_back(Layer{content, nullptr, stencil_, threshold_});
    stencil_ = false;
    setTarget(content);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::beginStencil(float alphaThreshold) {
    if (layers_.empty() || layers_.back().stencil) {
        return;
    }
    SDL_Texture* stencil = acquireTarget();
    layers_.back().stencil = stencil;
    setTarget(stencil);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    stencil_ = true;
    threshold_ = alphaThreshold;
}

void SdlRenderer::endClipping(bool inverted) {
    if (layers_.empty()) {
        return;
    }
    flush();
    const Layer layer = layers_.back();
    layers_.pop_back();
    stencil_ = false;
    if (layer.content && layer.stencil) {
        // Keep the content where the stencil covers it (or where it does not).
        setTarget(layer.content);
        SDL_SetTextureBlendMode(layer.stencil, inverted ? keepOutside_ : keepInside_);
        SDL_RenderCopy(renderer_, layer.stencil, nullptr, nullptr);
    }
    SDL_Texture* below = nullptr;
    if (!layers_.empty()) {
        // The result belongs in the outer stencil if this node was opened while that was being
        // drawn, else in the outer content; with no layer left, null is the window.
        below = layers_.back().stencil && layer.outerStencil ? layers_.back().stencil
                                                             : layers_.back().content;
    }
    setTarget(below);
    stencil_ = layer.outerStencil;
    threshold_ = layer.outerThreshold;
    // Half-transparent red drawn over clear is stored as about (128, 0, 0, 128); ordinary blending
    // would multiply by alpha again and darken it to 64.
    if (layer.content) {
        // The layer holds premultiplied colour (drawn over clear).
        SDL_SetTextureBlendMode(layer.content, premultiplied_);
        SDL_RenderCopy(renderer_, layer.content, nullptr, nullptr);
        freeTargets_.push_back(layer.content);
    }
    if (layer.stencil) {
        freeTargets_.push_back(layer.stencil);
    }
}

// Coordinates are pixels from the top-left corner of the target in force, not design units.
Color4B SdlRenderer::readPixel(int x, int y) {
    flush();
    uint8_t rgba[4] = {0, 0, 0, 0};
    const SDL_Rect one = {x, y, 1, 1};
    SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, rgba, 4);
    return Color4B(rgba[0], rgba[1], rgba[2], rgba[3]);
}

SdlRenderer::Frame SdlRenderer::readFrame() {
    flush();
    Frame frame;
    if (SDL_GetRendererOutputSize(renderer_, &frame.width, &frame.height) != 0) {
        return Frame();
    }
    // The cast makes the whole product size_t, so a large output does not overflow int: 1920 by
    // 1080 needs 8294400 bytes.
    frame.rgba.resize(static_cast<size_t>(frame.width) * frame.height * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, frame.rgba.data(),
                             frame.width * 4) != 0) {
        return Frame();
    }
    return frame;
}

Color4B SdlRenderer::readPixelAt(const Vec2& point) {
    const SDL_FPoint pixel = toPixels(point);
    return readPixel(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
}

}  // namespace engine
