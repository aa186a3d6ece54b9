#pragma once

#include <memory>

#include "engine/render/RenderBackend.h"

namespace engine {

// Renders offscreen into memory with SDL's software renderer; needs no display. The headless
// driver's screenshots and the tests draw with it. The default output is the canvas itself
// (1080 x 1920, no bars); another size letterboxes as a window of that size would.
class SoftwareRenderBackend : public RenderBackend {
public:
    explicit SoftwareRenderBackend(int width = 1080, int height = 1920);
    ~SoftwareRenderBackend() override;

    // False when the surface or renderer could not be made (a logged error); it then draws
    // nothing.
    bool ok() const;

    void BeginFrame(Color clear) override;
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
    bool exactRasterSizes() const override { return true; }

    // The pixel at output (x, y) of the current frame (drawing so far), straight alpha.
    Color PixelAt(int x, int y);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
