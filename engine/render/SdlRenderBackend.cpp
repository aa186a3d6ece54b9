#include "engine/render/SdlRenderBackend.h"

#include <SDL.h>

#include <utility>

#include "engine/core/Log.h"
#include "engine/render/SdlRendererCore.h"

namespace engine {

struct SdlRenderBackend::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SdlRendererCore core;
    bool videoStarted = false;
    std::string pendingScreenshot;
    // Nothing presented yet, or the shown frame was lost since.
    bool damaged = true;
};

SdlRenderBackend::SdlRenderBackend(const SdlWindowDef& def) : impl_(std::make_unique<Impl>()) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Window: SDL video cannot start: ") + SDL_GetError());
        return;
    }
    impl_->videoStarted = true;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (def.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl_->window = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, def.width, def.height, flags);
    if (!impl_->window) {
        Log::Error(std::string("Window: cannot be opened: ") + SDL_GetError());
        return;
    }
    Uint32 vsync = def.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (!def.forceSoftware) {
        impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_ACCELERATED | vsync);
    }
    if (!impl_->renderer) {
        if (!def.forceSoftware) {
            Log::Warning(std::string("Window: no GPU renderer (") + SDL_GetError() +
                         "), drawing in software");
        }
        impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!impl_->renderer) {
        Log::Error(std::string("Window: no renderer: ") + SDL_GetError());
        return;
    }
    impl_->core.SetRenderer(impl_->renderer);
    impl_->core.UseFrameTarget();
    RefreshSize();
    Log::Info("Window: " + rendererName() + " renderer, " +
              std::to_string(static_cast<int>(letterbox().outputSize().x)) + "x" +
              std::to_string(static_cast<int>(letterbox().outputSize().y)) + " pixels");
}

SdlRenderBackend::~SdlRenderBackend() {
    impl_->core.DestroyAll();
    if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    if (impl_->videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlRenderBackend::ok() const {
    return impl_->renderer != nullptr;
}

void SdlRenderBackend::RefreshSize() {
    if (!impl_->renderer) return;
    int ow = 0, oh = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &ow, &oh);
    SDL_GetWindowSize(impl_->window, &ww, &wh);
    const Letterbox& before = impl_->core.letterbox();
    if (before.outputSize() != Vec2{static_cast<float>(ow), static_cast<float>(oh)} ||
        before.windowSize() != Vec2{static_cast<float>(ww), static_cast<float>(wh)}) {
        MarkDamaged();
    }
    impl_->core.SetLetterbox(Letterbox({static_cast<float>(ow), static_cast<float>(oh)},
                                       {static_cast<float>(ww), static_cast<float>(wh)}));
}

void SdlRenderBackend::BeginFrame(Color clear) {
    CountFrame();
    // Output size can change without an event (moving to a display of another density).
    RefreshSize();
    impl_->core.BeginFrame(clear);
}

bool SdlRenderBackend::BeginFrameIn(Color clear, Rect canvasArea) {
    if (!impl_->renderer || impl_->damaged) return false;
    if (!impl_->core.BeginFrameIn(clear, canvasArea)) return false;
    CountFrame();
    return true;
}

void SdlRenderBackend::EndFrame() {
    if (!impl_->renderer) return;
    if (!impl_->pendingScreenshot.empty()) {
        std::string path = std::exchange(impl_->pendingScreenshot, {});
        if (SavePng(path)) Log::Info("Screenshot saved: " + path);
    }
    impl_->core.ShowFrameTarget();
    SDL_RenderPresent(impl_->renderer);
    impl_->damaged = false;
}

bool SdlRenderBackend::keepsShownFrame() const {
    return impl_->renderer && !impl_->damaged && impl_->pendingScreenshot.empty();
}

void SdlRenderBackend::MarkDamaged() {
    impl_->damaged = true;
}

void SdlRenderBackend::SaveNextFrame(std::string path) {
    impl_->pendingScreenshot = std::move(path);
}

TextureId SdlRenderBackend::CreateTexture(int width, int height, const uint8_t* rgba) {
    CountUpload();
    return impl_->core.CreateTexture(width, height, rgba);
}

bool SdlRenderBackend::UpdateTexture(TextureId texture, const uint8_t* rgba) {
    CountUpload();
    return impl_->core.UpdateTexture(texture, rgba);
}

void SdlRenderBackend::DestroyTexture(TextureId texture) {
    impl_->core.DestroyTexture(texture);
}

void SdlRenderBackend::DrawGeometry(TextureId texture, std::span<const Vertex> vertices,
                                    std::span<const int> indices, BlendMode blend) {
    CountDrawCall();
    impl_->core.DrawGeometry(texture, vertices, indices, blend);
}

void SdlRenderBackend::SetClipRect(Rect canvasRect) {
    impl_->core.SetClipRect(canvasRect);
}

void SdlRenderBackend::ClearClipRect() {
    impl_->core.ClearClipRect();
}

bool SdlRenderBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    return impl_->core.ReadPixels(rgba, width, height);
}

Letterbox SdlRenderBackend::letterbox() const {
    return impl_->core.letterbox();
}

void SdlRenderBackend::ToggleFullscreen() {
    if (!impl_->window) return;
    MarkDamaged();
    SDL_SetWindowFullscreen(impl_->window, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    RefreshSize();
}

bool SdlRenderBackend::fullscreen() const {
    return impl_->window &&
           (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

uint32_t SdlRenderBackend::windowId() const {
    return impl_->window ? SDL_GetWindowID(impl_->window) : 0;
}

bool SdlRenderBackend::exactRasterSizes() const {
    return impl_->core.software();
}

std::string SdlRenderBackend::rendererName() const {
    SDL_RendererInfo info{};
    if (!impl_->renderer || SDL_GetRendererInfo(impl_->renderer, &info) != 0) return "none";
    return info.name ? info.name : "unknown";
}

}  // namespace engine
