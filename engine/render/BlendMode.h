#pragma once

namespace engine {

// How drawn pixels combine with the frame: Alpha is ordinary straight-alpha "over";
// Additive adds colour x alpha (glows, sparks, the shine sweep).
enum class BlendMode { Alpha, Additive };

}  // namespace engine
