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
    // The surface a software renderer draws into, when it is ours (RGBA32, never locked):
    // triangles are then filled straight into it, which is several times faster than SDL's
    // own. Set before any texture is made.
    void SetRasterTarget(SDL_Surface* surface);
    SDL_Renderer* renderer() const { return renderer_; }
    bool software() const;
    void SetLetterbox(const Letterbox& box) { box_ = box; }
    const Letterbox& letterbox() const { return box_; }

    void BeginFrame(Color clear);
    TextureId CreateTexture(int width, int height, const uint8_t* rgba);
    bool UpdateTexture(TextureId texture, const uint8_t* rgba);
    void DestroyTexture(TextureId texture);
    // Every texture goes (before the renderer is destroyed).
    void DestroyAll();
    void DrawGeometry(TextureId texture, std::span<const Vertex> vertices,
                      std::span<const int> indices, BlendMode blend);
    void SetClipRect(Rect canvasRect);
    void ClearClipRect();
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    Color PixelAt(int x, int y);

private:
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
