/*
 * Draws frames into an SDL surface in memory instead of a window. The constructor builds the
 * surface, a software renderer on it and a core that is given both; the drawing, texture, clip and
 * read calls then pass to that core, with some counted on the way. A frame runs from BeginFrame
 * through the draw calls to EndFrame, which carries out what SDL has queued before the bars are
 * filled.
 */
#include "engine/render/SoftwareRenderBackend.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/SdlRendererCore.h"

namespace engine {

// Keeps the SDL types out of the header. The surface and renderer are raw pointers, freed by the
// backend's destructor.
struct SoftwareRenderBackend::Impl {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SdlRendererCore core;
};

SoftwareRenderBackend::SoftwareRenderBackend(int width, int height)
    : impl_(std::make_unique<Impl>()) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // A size below 1 was raised to 1 above, as a surface needs at least one pixel. RGBA32 means
    // the bytes R, G, B, A in memory on any processor, the order the rasteriser writes.
    impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (impl_->surface) impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
    // One test covers both failures, since the renderer stays null when the surface could not be
    // made.
    if (!impl_->renderer) {
        Log::Error(std::string("Offscreen renderer: cannot be created: ") + SDL_GetError());
        return;
    }
    impl_->core.SetRenderer(impl_->renderer);
    impl_->core.SetRasterTarget(impl_->surface);
    Vec2 size{static_cast<float>(width), static_cast<float>(height)};
    // Canvas and output are given the same size first.
    impl_->core.SetLetterbox(Letterbox(size, size));
}

SoftwareRenderBackend::~SoftwareRenderBackend() {
    // The order matters: textures belong to the renderer and the renderer draws into the surface,
    // so each goes before what it depends on.
    impl_->core.DestroyAll();
    if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
    if (impl_->surface) SDL_FreeSurface(impl_->surface);
}

bool SoftwareRenderBackend::ok() const {
    return impl_->renderer != nullptr;
}

void SoftwareRenderBackend::BeginFrame(Color clear) {
    CountFrame();
    impl_->core.BeginFrame(clear);
}

void SoftwareRenderBackend::EndFrame() {
    if (!impl_->renderer) return;
    // SDL may hold draw commands back in a queue; they have to reach the surface before the bars
    // are filled.
    SDL_RenderFlush(impl_->renderer);
    impl_->core.FillBars();
}

TextureId SoftwareRenderBackend::CreateTexture(int width, int height, const uint8_t* rgba) {
    CountUpload();
    return impl_->core.CreateTexture(width, height, rgba);
}

bool SoftwareRenderBackend::UpdateTexture(TextureId texture, const uint8_t* rgba) {
    CountUpload();
    return impl_->core.UpdateTexture(texture, rgba);
}

void SoftwareRenderBackend::DestroyTexture(TextureId texture) {
    impl_->core.DestroyTexture(texture);
}

bool SoftwareRenderBackend::textureOpaque(TextureId texture) const {
    return impl_->core.TextureOpaque(texture);
}

void SoftwareRenderBackend::DrawGeometry(TextureId texture, std::span<const Vertex> vertices,
                                         std::span<const int> indices, BlendMode blend) {
    CountDrawCall();
    impl_->core.DrawGeometry(texture, vertices, indices, blend);
}

void SoftwareRenderBackend::SetClipRect(Rect canvasRect) {
    impl_->core.SetClipRect(canvasRect);
}

void SoftwareRenderBackend::ClearClipRect() {
    impl_->core.ClearClipRect();
}

bool SoftwareRenderBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    return impl_->core.ReadPixels(rgba, width, height);
}

Letterbox SoftwareRenderBackend::letterbox() const {
    return impl_->core.letterbox();
}

Color SoftwareRenderBackend::PixelAt(int x, int y) {
    return impl_->core.PixelAt(x, y);
}

}  // namespace engine
