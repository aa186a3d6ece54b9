/*
 * A plain value type for colours, usable in constant expressions; it does not clamp, so channels
 * outside 0..1 pass through.
 */
#pragma once

#include <cstdint>

namespace engine {

// A colour with straight (not premultiplied) alpha, each channel 0..1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // 0xRRGGBB or 0xRRGGBBAA when hasAlpha.
    static constexpr Color Hex(uint32_t v, bool hasAlpha = false) {
        // Appends an opaque alpha so both forms unpack alike: 0xFF8000 becomes 0xFF8000FF. The top
        // byte of v is shifted out.
        if (!hasAlpha) v = (v << 8) | 0xFFu;
        return {((v >> 24) & 0xFF) / 255.0f, ((v >> 16) & 0xFF) / 255.0f,
                ((v >> 8) & 0xFF) / 255.0f, (v & 0xFF) / 255.0f};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // A t outside 0..1 extrapolates; alpha is blended independently of the colour channels.
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
};

}  // namespace engine
