#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/render/BlendMode.h"
#include "engine/render/Letterbox.h"
#include "engine/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// What the window and the offscreen backend share: textures, letterboxed geometry and clipping
// on one SDL_Renderer. Internal to engine/render; the renderer itself belongs to the backend.
class SdlRendererCore {
public:
    SdlRendererCore();
    ~SdlRendererCore();
    SdlRendererCore(const SdlRendererCore&) = delete;
    SdlRendererCore& operator=(const SdlRendererCore&) = delete;

    void SetRenderer(SDL_Renderer* renderer);
    // The surface a software renderer draws into, when its pixels are in reach (never locked,
    // four bytes a pixel in the order R, G, B, A or B, G, R, A/unused): triangles are then
    // filled straight into it, which is several times faster than SDL's own. The first target
    // is set before any texture is made; a later one (a window surface made anew after a
    // resize) must have the same byte order. Null stops the filling.
    void SetRasterTarget(SDL_Surface* surface);
    // The pixels the rasteriser fills now (null when none).
    const void* rasterPixels() const;
    SDL_Renderer* renderer() const { return renderer_; }
    bool software() const;
    void SetLetterbox(const Letterbox& box) { box_ = box; }
    const Letterbox& letterbox() const { return box_; }

    // Frames are drawn into a texture the size of the output, copied to the window by
    // ShowFrameTarget, so that a frame may redraw only what changed (BeginFrameIn).
    void UseFrameTarget();
    // The output itself keeps its pixels from one frame to the next (a window surface that is
    // ours), so a frame may redraw only what changed straight on it.
    void KeepOutput();
    void BeginFrame(Color clear);
    // Starts a frame drawn only inside `canvasArea` over the kept one, or, inside such a frame,
    // moves the drawing on to another area of it. False where there is no kept frame of the
    // current size to draw over.
    bool BeginFrameIn(Color clear, Rect canvasArea);
    // The areas (output pixels) the frame drawn since BeginFrameIn covers; empty after
    // BeginFrame, which covers the whole output.
    const std::vector<Rect>& frameAreas() const;
    // The frame target to the output (before it is presented); nothing without one. The bars
    // get the canvas's outermost pixels, softened along the edge, stretched across them.
    void ShowFrameTarget();
    // Where the output is a surface of ours (no frame target), the bars repeat the canvas's
    // outermost pixel columns (or rows), so that a window of another shape shows the level's
    // background beside it rather than a plate; nothing from beyond the canvas's own edge
    // shows. After a frame drawn in parts, only what lies beside those parts is refreshed,
    // and it is added to the frame's areas. Call once the frame is drawn, before it is shown.
    void FillBars();
    TextureId CreateTexture(int width, int height, const uint8_t* rgba);
    bool UpdateTexture(TextureId texture, const uint8_t* rgba);
    void DestroyTexture(TextureId texture);
    bool TextureOpaque(TextureId texture) const;
    // Every texture goes (before the renderer is destroyed).
    void DestroyAll();
    void DrawGeometry(TextureId texture, std::span<const Vertex> vertices,
                      std::span<const int> indices, BlendMode blend);
    void SetClipRect(Rect canvasRect);
    void ClearClipRect();
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    Color PixelAt(int x, int y);

private:
    bool PrepareFrameTarget();
    void FillCanvas(Color clear);

    template <class Convert>
    void DrawSoftware(SDL_Texture* texture, const void* textureEntry, int sdlBlendMode,
                      std::span<const Vertex> vertices, std::span<const int> indices,
                      Convert&& convert);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    SDL_Renderer* renderer_ = nullptr;
    Letterbox box_;
};

}  // namespace engine
