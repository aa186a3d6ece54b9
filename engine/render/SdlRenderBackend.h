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
    // Wait for the display's refresh on Present.
    bool vsync = true;
    // Use the software renderer even where a GPU renderer exists.
    bool forceSoftware = false;
};

// A resizable SDL2 window with its renderer (GPU where present, software otherwise), high-DPI
// aware. Everything is drawn with SDL_RenderGeometry. SdlPlatformEvents tells it about resizes
// and toggles fullscreen.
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

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
