#pragma once

#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

namespace engine {

// How the window starts.
struct SdlWindowDef {
    // The window title.
    std::string title = "Plumora";
    // Initial size in window points (the canvas is letterboxed in whatever size results).
    int width = 540;
    int height = 960;
    // Start fullscreen (desktop resolution).
    bool fullscreen = false;
    // Wait for the display's refresh on Present (GPU drawing only).
    bool vsync = true;
    // How frames are drawn.
    enum class Drawing {
        // On the GPU where there is one; in software where there is none, or where SDL's
        // accelerated renderer turns out to run in software itself.
        Automatic,
        // SDL's accelerated renderer, whatever it runs on (software when there is none).
        Gpu,
        // In software, straight into the window's own surface.
        Software,
    };
    Drawing drawing = Drawing::Automatic;
};

// A resizable SDL2 window, high-DPI aware, that draws with SDL's accelerated renderer on a GPU
// or, without one, in software straight into the window's own surface, where it presents only
// the areas a frame drew (OpenGL in software would cost tens of megabytes and an upload of the
// whole frame on every present). SdlPlatformEvents tells it about resizes and toggles
// fullscreen.
class SdlRenderBackend : public RenderBackend {
public:
    explicit SdlRenderBackend(const SdlWindowDef& def = {});
    ~SdlRenderBackend() override;

    // False when no window could be opened (a logged error); it then draws nothing.
    bool ok() const;

    void BeginFrame(Color clear) override;
    bool BeginFrameIn(Color clear, Rect canvasArea) override;
    void EndFrame() override;
    TextureId CreateTexture(int width, int height, const uint8_t* rgba) override;
    bool UpdateTexture(TextureId texture, const uint8_t* rgba) override;
    void DestroyTexture(TextureId texture) override;
    bool textureOpaque(TextureId texture) const override;
    void DrawGeometry(TextureId texture, std::span<const Vertex> vertices,
                      std::span<const int> indices, BlendMode blend) override;
    void SetClipRect(Rect canvasRect) override;
    void ClearClipRect() override;
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    Letterbox letterbox() const override;
    bool exactRasterSizes() const override;
    bool keepsShownFrame() const override;
    // The window's contents were lost or uncovered: the next frame is drawn whatever it shows.
    void MarkDamaged();

    // Writes the next finished frame (read before it is presented) to a PNG file and logs
    // the path.
    void SaveNextFrame(std::string path);

    void ToggleFullscreen();
    bool fullscreen() const;
    // Re-reads the window and output sizes (after a resize or a display change).
    void RefreshSize();
    // SDL's id of the window, to match window events.
    uint32_t windowId() const;
    // The renderer's name ("opengl", "software", ...).
    std::string rendererName() const;
    // Drawn in software into the window's own surface.
    bool drawsOnSurface() const;
    // A present waits for the display's refresh, which then paces the frames.
    bool presentWaitsForRefresh() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
