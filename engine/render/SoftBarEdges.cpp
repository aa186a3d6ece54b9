/*
 * Blurs a one-pixel line of a texture by copying it through ever smaller render targets, each
 * about half the length of the one before. Each side keeps its own chain of targets, reused while
 * the line's length and direction stay the same and rebuilt when they change. All chains belong to
 * one renderer, and a call with another one clears them first.
 */
#include "engine/render/SoftBarEdges.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

// A texel of the softened line stands for about this share of the edge (the software path
// averages a twentieth of the edge around each bar pixel).
constexpr double kShareOfEdge = 1.0 / 20.0;

}  // namespace

SoftBarEdges::~SoftBarEdges() {
    Clear();
}

// Must run while the renderer still exists, since SDL_DestroyRenderer frees its textures as well.
void SoftBarEdges::Clear() {
    for (Chain& chain : chains_) {
        for (SDL_Texture* t : chain.steps)
            SDL_DestroyTexture(t);
        chain = {};
    }
    renderer_ = nullptr;
}

SDL_Texture* SoftBarEdges::Soften(SDL_Renderer* renderer, SDL_Texture* source, int side,
                                  const SDL_Rect& line) {
    if (!renderer || !source || side < 0 || side >= kSides) return nullptr;
    if (renderer != renderer_) {
        Clear();
        renderer_ = renderer;
    }
    const bool vertical = line.w == 1;
    const int length = vertical ? line.h : line.w;
    // Halves until a texel covers about a twentieth of the line: for 720, log2(36) = 5.17 rounds
    // to 5, giving 360, 180, 90, 45, 23. Lengths up to 28 round to 0 and return null. The test for
    // short lines also keeps zero away from log2.
    const int halvings =
        length < 4 ? 0
                   : std::max(0, static_cast<int>(std::lround(std::log2(length * kShareOfEdge))));
    if (halvings == 0) return nullptr;
    Chain& chain = chains_[side];
    if (chain.length != length || chain.vertical != vertical ||
        static_cast<int>(chain.steps.size()) != halvings) {
        for (SDL_Texture* t : chain.steps)
            SDL_DestroyTexture(t);
        chain = {{}, {}, length, vertical};
        int size = length;
        for (int i = 0; i < halvings; ++i) {
            size = std::max(1, (size + 1) / 2);
            SDL_Texture* t =
                SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  vertical ? 1 : size, vertical ? size : 1);
            if (!t) {
                Log::Warning(std::string("Renderer: the bars' edges cannot be softened: ") +
                             SDL_GetError());
                for (SDL_Texture* made : chain.steps)
                    SDL_DestroyTexture(made);
                chain = {};
                return nullptr;
            }
            // Each copy replaces the next step's old contents instead of blending with them.
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
            chain.steps.push_back(t);
            chain.sizes.push_back(size);
        }
    }
    // Linear filtering is what averages neighbouring texels as the copy shrinks.
    SDL_SetTextureScaleMode(source, SDL_ScaleModeLinear);
    SDL_Texture* from = source;
    SDL_Rect fromRect = line;
    for (size_t i = 0; i < chain.steps.size(); ++i) {
        SDL_SetRenderTarget(renderer, chain.steps[i]);
        SDL_RenderCopy(renderer, from, &fromRect, nullptr);
        from = chain.steps[i];
        fromRect = {0, 0, vertical ? 1 : chain.sizes[i], vertical ? chain.sizes[i] : 1};
    }
    SDL_SetTextureScaleMode(source, SDL_ScaleModeNearest);
    // The chain keeps ownership, and the render target is left on this texture, so the caller sets
    // its own target before drawing.
    return chain.steps.back();
}

}  // namespace engine
