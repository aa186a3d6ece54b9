#pragma once

#include "engine/render/RenderBackend.h"

namespace engine {

// Draws nothing: headless runs. Texture ids are handed out and remembered so callers behave
// as with a real backend.
class NullRenderBackend : public RenderBackend {
public:
    NullRenderBackend() = default;

    void BeginFrame(Color clear) override;
    void EndFrame() override {}
    TextureId CreateTexture(int width, int height, const uint8_t* rgba) override;
    bool UpdateTexture(TextureId texture, const uint8_t* rgba) override;
    void DestroyTexture(TextureId texture) override;
    void DrawGeometry(TextureId texture, std::span<const Vertex> vertices,
                      std::span<const int> indices, BlendMode blend) override;
    void SetClipRect(Rect) override {}
    void ClearClipRect() override {}
    bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
    Letterbox letterbox() const override { return {}; }
    bool drawsAnything() const override { return false; }

    size_t liveTextures() const { return live_.size(); }

private:
    std::vector<TextureId> live_;
    TextureId next_ = 1;
};

}  // namespace engine
