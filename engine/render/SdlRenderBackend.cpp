#include "engine/render/SdlRenderBackend.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/SdlRendererCore.h"

namespace engine {
namespace {

// Whether a window manager looks after the window. On X11 one gives a bordered window its frame
// (the frame extents SDL reads); a bare X server gives none. Elsewhere the system always does.
bool HasWindowManager(SDL_Window* window) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return true;
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_BORDERLESS) return true;
    int top = 0, left = 0, bottom = 0, right = 0;
    return SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 &&
           (top != 0 || left != 0 || bottom != 0 || right != 0);
}

// Whether the machine may have a GPU. On Linux every GPU driver offers a render node in
// /dev/dri; without one OpenGL can only run in software, and a GL renderer is then only a
// slower, bigger way to draw in software. Elsewhere SDL's renderer is asked.
bool GpuMayExist() {
#ifdef __linux__
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    }
    return false;
#else
    return true;
#endif
}

// The name of the rasteriser behind an OpenGL renderer when it is a software one, else empty.
std::string SoftwareGlName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return {};
    if (info.flags & SDL_RENDERER_SOFTWARE) return info.name;
    if (std::strncmp(info.name, "opengl", 6) != 0) return {};
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* text = getString ? getString(GL_RENDERER) : nullptr;
    if (!text) return {};
    const std::string name(reinterpret_cast<const char*>(text));
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "swrast"}) {
        if (name.find(software) != std::string::npos) return name;
    }
    return {};
}

}  // namespace

struct SdlRenderBackend::Impl {
    SDL_Window* window = nullptr;
    // Fullscreen made by hand: the window covers its display, borderless, where no window
    // manager is there to make it fullscreen (an X server without one).
    bool coveringDisplay = false;
    // Where the window was and how big before it went fullscreen.
    SDL_Rect windowed{};
    SDL_Renderer* renderer = nullptr;
    SdlRendererCore core;
    bool videoStarted = false;
    std::string pendingScreenshot;
    // Nothing presented yet, or the shown frame was lost since.
    bool damaged = true;
    // Drawing in software into the window's surface, which keeps the frame on show.
    bool surface = false;
    // The frame being drawn redraws only some areas of the one on show.
    bool partialFrame = false;
    bool shownOnce = false;
    std::vector<SDL_Rect> presentRects;
    // The window surface drawn on, as last seen.
    SDL_Surface* shownSurface = nullptr;
    int shownWidth = 0;
    int shownHeight = 0;

    bool OpenWindow(const SdlWindowDef& def) {
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (def.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  def.width, def.height, flags);
        if (!window) Log::Error(std::string("Window: cannot be opened: ") + SDL_GetError());
        return window != nullptr;
    }
    // Follows the window's surface, which SDL makes anew when the window's size changes.
    // False when there is none.
    bool FollowSurface() {
        SDL_Surface* shown = SDL_GetWindowSurface(window);
        if (!shown) return false;
        // A new surface may well sit where the old one was: the size tells them apart.
        if (shown != shownSurface || shown->pixels != core.rasterPixels() ||
            shown->w != shownWidth || shown->h != shownHeight) {
            core.SetRasterTarget(shown);
            shownSurface = shown;
            shownWidth = shown->w;
            shownHeight = shown->h;
            damaged = true;
        }
        return true;
    }
};

SdlRenderBackend::SdlRenderBackend(const SdlWindowDef& def) : impl_(std::make_unique<Impl>()) {
    using Drawing = SdlWindowDef::Drawing;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Window: SDL video cannot start: ") + SDL_GetError());
        return;
    }
    impl_->videoStarted = true;
    // With no display to reach, SDL falls back to drivers that show nothing: the game would
    // play on unseen, with its sound. Those run only when asked for by name (tests do).
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (const char* driver = SDL_GetCurrentVideoDriver();
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        (!asked || !*asked)) {
        const char* display = std::getenv("DISPLAY");
        Log::Error(std::string("Window: no display to show it on (DISPLAY ") +
                   (display ? std::string("is ") + display : std::string("is not set")) +
                   "; SDL found only its " + driver + " driver)");
        return;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (!impl_->OpenWindow(def)) return;
    bool surface =
        def.drawing == Drawing::Software || (def.drawing == Drawing::Automatic && !GpuMayExist());
    if (!surface) {
        const Uint32 vsync = def.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
        impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_ACCELERATED | vsync);
        if (!impl_->renderer) {
            Log::Warning(std::string("Window: no GPU renderer (") + SDL_GetError() +
                         "), drawing in software");
            surface = true;
        } else if (const std::string name = SoftwareGlName(impl_->renderer);
                   def.drawing == Drawing::Automatic && !name.empty()) {
            Log::Info("Window: the GPU renderer runs in software (" + name +
                      "), drawing in software on the window instead");
            // A window that had OpenGL keeps its library; a new one starts clean.
            SDL_DestroyRenderer(impl_->renderer);
            impl_->renderer = nullptr;
            SDL_DestroyWindow(impl_->window);
            impl_->window = nullptr;
            if (!impl_->OpenWindow(def)) return;
            surface = true;
        }
    }
    if (surface) {
        // The window's surface is then memory the windowing system shows, not a texture of a
        // GPU renderer that SDL would otherwise make for it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!impl_->renderer) {
        Log::Error(std::string("Window: no renderer: ") + SDL_GetError());
        return;
    }
    impl_->surface = surface;
    impl_->core.SetRenderer(impl_->renderer);
    if (surface) {
        impl_->FollowSurface();
        impl_->core.KeepOutput();
    } else {
        impl_->core.UseFrameTarget();
    }
    RefreshSize();
    const std::string how =
        surface ? "drawn in software on the window surface" : rendererName() + " renderer";
    Log::Info("Window: " + how + ", " +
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
    impl_->partialFrame = false;
    // Output size can change without an event (moving to a display of another density).
    RefreshSize();
    if (impl_->surface && !impl_->FollowSurface()) return;
    impl_->core.BeginFrame(clear);
}

bool SdlRenderBackend::BeginFrameIn(Color clear, Rect canvasArea) {
    if (!impl_->renderer) return false;
    if (impl_->partialFrame) return impl_->core.BeginFrameIn(clear, canvasArea);
    // A size that changed unannounced spoils the frame on show as well.
    RefreshSize();
    if (impl_->damaged) return false;
    if (impl_->surface && (!impl_->FollowSurface() || impl_->damaged)) return false;
    if (!impl_->core.BeginFrameIn(clear, canvasArea)) return false;
    CountFrame();
    impl_->partialFrame = true;
    return true;
}

void SdlRenderBackend::EndFrame() {
    if (!impl_->renderer) return;
    // The bars are part of what a screenshot shows: it is read once they are filled.
    auto saveScreenshot = [this] {
        if (impl_->pendingScreenshot.empty()) return;
        std::string path = std::exchange(impl_->pendingScreenshot, {});
        if (SavePng(path)) Log::Info("Screenshot saved: " + path);
    };
    impl_->core.FillBars();
    if (impl_->surface) {
        saveScreenshot();
        SDL_RenderFlush(impl_->renderer);
        if (!impl_->partialFrame) {
            SDL_UpdateWindowSurface(impl_->window);
        } else if (!impl_->core.frameAreas().empty()) {
            // Only what was drawn goes to the screen.
            auto& rects = impl_->presentRects;
            rects.clear();
            for (const Rect& r : impl_->core.frameAreas()) {
                rects.push_back({static_cast<int>(r.x), static_cast<int>(r.y),
                                 static_cast<int>(r.width), static_cast<int>(r.height)});
            }
            SDL_UpdateWindowSurfaceRects(impl_->window, rects.data(),
                                         static_cast<int>(rects.size()));
        }
        // Without a frame target this only ends the frame.
        impl_->core.ShowFrameTarget();
    } else {
        impl_->core.ShowFrameTarget();
        saveScreenshot();
        SDL_RenderPresent(impl_->renderer);
    }
    impl_->partialFrame = false;
    impl_->damaged = false;
    if (!impl_->shownOnce) {
        impl_->shownOnce = true;
        Log::Info("Window: first frame shown");
    }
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

bool SdlRenderBackend::textureOpaque(TextureId texture) const {
    return impl_->core.TextureOpaque(texture);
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
    SDL_Window* window = impl_->window;
    if (!window) return;
    MarkDamaged();
    if (!fullscreen()) {
        SDL_Rect& was = impl_->windowed;
        SDL_GetWindowPosition(window, &was.x, &was.y);
        SDL_GetWindowSize(window, &was.w, &was.h);
        SDL_Rect display{};
        if (!HasWindowManager(window) &&
            SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &display) == 0) {
            // Fullscreen is a window manager's to grant; with none the request changes nothing
            // on screen (while SDL takes the window for the display's size). The window covers
            // the display by itself instead.
            SDL_SetWindowBordered(window, SDL_FALSE);
            SDL_SetWindowPosition(window, display.x, display.y);
            SDL_SetWindowSize(window, display.w, display.h);
            impl_->coveringDisplay = true;
        } else {
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
    } else {
        if (impl_->coveringDisplay) {
            SDL_SetWindowBordered(window, SDL_TRUE);
            impl_->coveringDisplay = false;
        } else {
            SDL_SetWindowFullscreen(window, 0);
        }
        // Back where it was, as big as it was.
        const SDL_Rect& was = impl_->windowed;
        if (was.w > 0 && was.h > 0) {
            SDL_SetWindowSize(window, was.w, was.h);
            SDL_SetWindowPosition(window, was.x, was.y);
        }
    }
    RefreshSize();
}

bool SdlRenderBackend::fullscreen() const {
    return impl_->window && (impl_->coveringDisplay || (SDL_GetWindowFlags(impl_->window) &
                                                        SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
}

uint32_t SdlRenderBackend::windowId() const {
    return impl_->window ? SDL_GetWindowID(impl_->window) : 0;
}

bool SdlRenderBackend::exactRasterSizes() const {
    return impl_->core.software();
}

bool SdlRenderBackend::drawsOnSurface() const {
    return impl_->surface;
}

bool SdlRenderBackend::presentWaitsForRefresh() const {
    SDL_RendererInfo info{};
    return impl_->renderer && !impl_->surface && SDL_GetRendererInfo(impl_->renderer, &info) == 0 &&
           (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

std::string SdlRenderBackend::rendererName() const {
    SDL_RendererInfo info{};
    if (!impl_->renderer || SDL_GetRendererInfo(impl_->renderer, &info) != 0) return "none";
    return info.name ? info.name : "unknown";
}

}  // namespace engine
