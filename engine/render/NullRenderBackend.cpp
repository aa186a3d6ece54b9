/*
 * Keeps a renderer's bookkeeping without drawing: each created texture gets a fresh id on a live
 * list, updates succeed only for ids on it, and frames, uploads and draw calls are counted.
 */
#include "engine/render/NullRenderBackend.h"

#include <algorithm>

namespace engine {

void NullRenderBackend::BeginFrame(Color) {
    CountFrame();
}

TextureId NullRenderBackend::CreateTexture(int width, int height, const uint8_t*) {
    // An empty size uses up no id and counts no upload.
    if (width <= 0 || height <= 0) return kNoTexture;
    CountUpload();
    live_.push_back(next_);
    return next_++;
}

bool NullRenderBackend::UpdateTexture(TextureId texture, const uint8_t*) {
    if (std::find(live_.begin(), live_.end(), texture) == live_.end()) return false;
    CountUpload();
    return true;
}

void NullRenderBackend::DestroyTexture(TextureId texture) {
    std::erase(live_, texture);
}

void NullRenderBackend::DrawGeometry(TextureId, std::span<const Vertex>, std::span<const int>,
                                     BlendMode) {
    CountDrawCall();
}

}  // namespace engine
