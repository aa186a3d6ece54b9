#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Vec2.h"

namespace engine {

// Fills triangles straight into an RGBA8 pixel buffer (bytes R, G, B, A; straight alpha),
// one scanline span at a time. SDL's software renderer spends most of a frame on triangles
// (it rasterises each blended one into a temporary surface the size of its bounding box and
// blits that); this does the same picture at a fraction of the cost. Textures are sampled at
// the nearest texel, as SDL does for triangles. Pixel centres are at half pixels and shared
// edges are covered exactly once, so a blended strip shows no seams.
class SoftwareRasterizer {
public:
    // How a pixel meets what is under it.
    enum class Blend { Replace, Alpha, Additive };

    struct Corner {
        // Output pixels.
        Vec2 position;
        // 0..255 per channel, straight alpha.
        float r, g, b, a;
        // 0..1 across the texture.
        Vec2 uv;
    };

    // Each texture row as runs of clear, opaque and partly clear texels, so that a copy can
    // skip what is clear and move what is opaque without blending it. Most art is a shape on
    // a clear ground: a foreground layer of a level is three quarters clear.
    struct RowRuns {
        enum Kind : uint32_t { kClear = 0, kOpaque = 1, kMixed = 2 };
        // rowStart[y] .. rowStart[y + 1] index the runs of row y.
        std::vector<uint32_t> rowStart;
        // length << 2 | kind, left to right, covering the whole row.
        std::vector<uint32_t> runs;
    };

    struct Texture {
        const uint8_t* rgba = nullptr;
        int width = 0;
        int height = 0;
        // Optional: lets CopyRect skip and move whole runs.
        const RowRuns* rows = nullptr;
    };

    // The runs of a texture's rows (runs shorter than a few texels join a mixed neighbour, so
    // a speckled row does not cost more per run than per texel).
    static RowRuns MeasureRows(const uint8_t* rgba, int width, int height);

    // Where drawing goes; null pixels draw nothing.
    void SetTarget(uint8_t* pixels, int width, int height, int pitch);
    // Drawing outside [x0, x1) x [y0, y1) (output pixels) is discarded.
    void SetClip(int x0, int y0, int x1, int y1);

    // One triangle, in either winding; `texture` may be null (vertex colours only).
    void DrawTriangle(const Corner& a, const Corner& b, const Corner& c, const Texture* texture,
                      Blend blend);

    // The texels from (srcX, srcY) on, unscaled and untinted, onto the w x h pixels from
    // (x, y): the same pixels as the two triangles of that rectangle on whole pixels, without
    // working out a triangle's edges for every row.
    void CopyRect(int x, int y, int w, int h, const Texture& texture, int srcX, int srcY,
                  Blend blend);

private:
    uint8_t* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int pitch_ = 0;
    int clipX0_ = 0, clipY0_ = 0, clipX1_ = 0, clipY1_ = 0;
};

}  // namespace engine
