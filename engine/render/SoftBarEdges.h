#pragma once

#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace engine {

// The canvas's edge lines softened on the GPU for the bars beside the canvas, as the software
// path softens them on the CPU: a cloud or a speck touching the edge then carries on into its
// bar as a faint band rather than a hard streak. Each edge line is halved in length again and
// again into small target textures with linear filtering (each halving averages neighbouring
// pairs), until a texel stands for about a twentieth of the edge; stretched across the bar with
// linear filtering, that is a smooth blur along the edge.
class SoftBarEdges {
public:
    SoftBarEdges() = default;
    SoftBarEdges(const SoftBarEdges&) = delete;
    SoftBarEdges& operator=(const SoftBarEdges&) = delete;
    ~SoftBarEdges();

    // The softened copy of `line` (one pixel wide or one pixel high) of `source`, for edge
    // `side` (0 to 3, each keeps its own textures), drawn anew: a texture to stretch across the
    // bar, or null when the line is too short to soften or a texture cannot be made. Leaves
    // the renderer's target set to one of its own textures (the caller sets its own again)
    // and `source` with nearest filtering, as a frame target is kept.
    SDL_Texture* Soften(SDL_Renderer* renderer, SDL_Texture* source, int side,
                        const SDL_Rect& line);

    // Frees every texture (before the renderer goes, or when the window changes size).
    void Clear();

private:
    struct Chain {
        std::vector<SDL_Texture*> steps;
        std::vector<int> sizes;  // each step's length
        int length = 0;
        bool vertical = false;
    };
    static constexpr int kSides = 4;
    Chain chains_[kSides];
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace engine
