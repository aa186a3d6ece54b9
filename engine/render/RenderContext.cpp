/*
 * Turns art into textures of the target backend and passes geometry to the queue under the current
 * `key`, with world positions first mapped to canvas pixels through `view`. Nothing is drawn at
 * this point; the queue keeps its own copy.
 */
#include "engine/render/RenderContext.h"

#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SpriteLibrary.h"

namespace engine {

float RenderContext::pixelScale() const {
    return backend.pixelScale();
}

TextureId RenderContext::SpriteTexture(const Sprite& sprite, float outputPixels) {
    auto image = sprites.Raster(sprite, outputPixels, backend.exactRasterSizes());
    // Without a raster the result is kNoTexture, with which geometry is drawn in its plain vertex
    // colours.
    return image ? backend.TextureFor(*image) : kNoTexture;
}

TextureId RenderContext::ImageTexture(const Image& image) {
    return backend.TextureFor(image);
}

void RenderContext::SubmitWorld(TextureId texture, std::vector<Vertex>& worldVertices,
                                std::span<const int> indices, BlendMode blend) {
    // The caller's vector is converted in place, so afterwards it holds canvas pixels and must be
    // refilled before another SubmitWorld.
    for (Vertex& v : worldVertices)
        v.position = view.WorldToScreen(v.position);
    queue.Submit(key, texture, worldVertices, indices, blend);
}

void RenderContext::SubmitCanvas(TextureId texture, std::span<const Vertex> vertices,
                                 std::span<const int> indices, BlendMode blend,
                                 std::optional<Rect> clip) {
    queue.Submit(key, texture, vertices, indices, blend, clip);
}

void RenderContext::SubmitWorldQuad(TextureId texture, const Vec2 (&corners)[4], Color tint,
                                    Rect uv, BlendMode blend) {
    const Vec2 canvas[4] = {view.WorldToScreen(corners[0]), view.WorldToScreen(corners[1]),
                            view.WorldToScreen(corners[2]), view.WorldToScreen(corners[3])};
    queue.SubmitQuad(key, texture, canvas, tint, uv, blend);
}

}  // namespace engine
