/*
 * Draws triangles and rectangle copies into a small RGBA buffer in memory and compares the
 * resulting bytes. The fixture owns the buffer and hands the rasterizer a raw pointer to it, so
 * Fill resets, and At and CountPixels read, the same memory the drawing calls write. The cases
 * cover which pixels an edge owns, texel choice, blending, colour gradients, clipping and input
 * that must draw nothing. The last one holds CopyRect to the exact bytes that two triangles
 * produce.
 */
#include "engine/render/SoftwareRasterizer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace engine {
namespace {

using Blend = SoftwareRasterizer::Blend;
using Corner = SoftwareRasterizer::Corner;
using Pixel = std::array<int, 4>;

class SoftwareRasterizerTest : public testing::Test {
protected:
    static constexpr int kSize = 32;

    // Rows are tightly packed, four bytes a pixel, hence the pitch of kSize * 4. The rasterizer
    // keeps drawing through this pointer, so pixels_ must not be resized or reassigned after
    // SetTarget.
    SoftwareRasterizerTest() : pixels_(kSize * kSize * 4) {
        Fill({10, 20, 30, 255});
        raster_.SetTarget(pixels_.data(), kSize, kSize, kSize * 4);
    }
    void Fill(Pixel p) {
        for (size_t i = 0; i < pixels_.size(); ++i)
            pixels_[i] = static_cast<uint8_t>(p[i % 4]);
    }
    Pixel At(int x, int y) const {
        const uint8_t* p = &pixels_[(static_cast<size_t>(y) * kSize + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // Colour channels stay in the 0 to 255 range as floats; they are not scaled to 0 to 1.
    static Corner C(float x, float y, Pixel c = {255, 255, 255, 255}, Vec2 uv = {}) {
        return {{x, y},
                static_cast<float>(c[0]),
                static_cast<float>(c[1]),
                static_cast<float>(c[2]),
                static_cast<float>(c[3]),
                uv};
    }
    // A quad as two triangles over its diagonal, as the renderers send them.
    void Quad(const Corner (&q)[4], const SoftwareRasterizer::Texture* texture, Blend blend) {
        // Corners must go round the quad in order, because q[0] to q[2] is taken as the diagonal
        // that both triangles share.
        raster_.DrawTriangle(q[0], q[1], q[2], texture, blend);
        raster_.DrawTriangle(q[0], q[2], q[3], texture, blend);
    }
    int CountPixels(Pixel p) const {
        int n = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x)
                n += At(x, y) == p;
        }
        return n;
    }
    // Allows one step per channel, since blending may round differently from the worked-out value.
    static void ExpectNear(Pixel got, Pixel want) {
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got[i], want[i], 1) << "channel " << i;
    }

    std::vector<uint8_t> pixels_;
    SoftwareRasterizer raster_;
};

TEST_F(SoftwareRasterizerTest, ATranslucentStripBlendsEveryCoveredPixelExactlyOnce) {
    // A turned quad whose four triangles share edges at odd angles: a seam would show as a
    // pixel blended twice (darker) or not at all (the background).
    const Pixel half{250, 0, 0, 128};
    // The point m lies inside the quad, and each side forms one triangle with it, so the four
    // triangles meet at m and share the spokes that run to the corners.
    const Corner a = C(3.3f, 6.1f, half), b = C(27.8f, 2.4f, half), c = C(29.1f, 25.7f, half),
                 d = C(5.2f, 28.9f, half), m = C(16.7f, 15.2f, half);
    for (auto [p, q] : {std::pair{a, b}, {b, c}, {c, d}, {d, a}}) {
        raster_.DrawTriangle(p, q, m, nullptr, Blend::Alpha);
    }
    // Integer division gives 10 + (125 - 5) = 130 for red, 20 - 10 = 10 for green and 30 - 15 = 15
    // for blue. A second blend would lift red to about 190, far outside the tolerance of one.
    const Pixel once{10 + (250 * 128 / 255 - 10 * 128 / 255), 20 - 20 * 128 / 255,
                     30 - 30 * 128 / 255, 255};
    int blended = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const Pixel p = At(x, y);
            if (p == Pixel{10, 20, 30, 255}) continue;
            ++blended;
            ExpectNear(p, once);
        }
    }
    // About the quad's area (a shoelace sum of the corners above).
    EXPECT_NEAR(blended, 563, 25);
}

TEST_F(SoftwareRasterizerTest, AnAxisAlignedQuadOnWholePixelsCoversExactlyItsPixels) {
    const Pixel green{0, 200, 0, 255};
    // Left and top edges are included, right and bottom ones are not: x runs from 4 to 11 and y
    // from 5 to 8. Quads that touch therefore neither overlap nor leave a gap.
    const Corner q[4] = {C(4, 5, green), C(12, 5, green), C(12, 9, green), C(4, 9, green)};
    Quad(q, nullptr, Blend::Alpha);
    EXPECT_EQ(CountPixels(green), 8 * 4);
    EXPECT_EQ(At(4, 5), green);
    EXPECT_EQ(At(11, 8), green);
    EXPECT_NE(At(12, 8), green);
    EXPECT_NE(At(11, 9), green);
}

TEST_F(SoftwareRasterizerTest, TexturesAreSampledAtTheNearestTexelMirroredOrNot) {
    // Four texels: red, green / blue, white (rows top to bottom).
    const uint8_t rgba[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const SoftwareRasterizer::Texture texture{rgba, 2, 2};
    struct Case {
        const char* name;
        Vec2 uvLeftTop, uvRightBottom;
        Pixel topLeft, bottomRight;
    };
    const Case cases[] = {
        {"upright", {0, 0}, {1, 1}, {255, 0, 0, 255}, {255, 255, 255, 255}},
        {"mirrored in x", {1, 0}, {0, 1}, {0, 255, 0, 255}, {0, 0, 255, 255}},
        {"mirrored in y", {0, 1}, {1, 0}, {0, 0, 255, 255}, {0, 255, 0, 255}},
    };
    // Each texel covers 4 x 4 pixels. Pixel 3 has its centre at 3.5 / 8 = 0.4375, which is 0.875
    // texels and so still texel 0; pixel 6 gives 1.625, texel 1. Mirrored, pixel 3 reads 0.5625,
    // or 1.125 texels, and lands in texel 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill({0, 0, 0, 0});
        const Vec2 lt = c.uvLeftTop, rb = c.uvRightBottom;
        const Corner q[4] = {
            C(0, 0, {255, 255, 255, 255}, lt), C(8, 0, {255, 255, 255, 255}, {rb.x, lt.y}),
            C(8, 8, {255, 255, 255, 255}, rb), C(0, 8, {255, 255, 255, 255}, {lt.x, rb.y})};
        Quad(q, &texture, Blend::Alpha);
        EXPECT_EQ(At(1, 1), c.topLeft);
        EXPECT_EQ(At(3, 3), c.topLeft);
        EXPECT_EQ(At(6, 6), c.bottomRight);
        EXPECT_EQ(CountPixels({0, 0, 0, 0}), kSize * kSize - 64);
    }
}

TEST_F(SoftwareRasterizerTest, EachBlendModeMeetsThePixelsBelowAsSdlDoes) {
    struct Case {
        const char* name;
        Blend blend;
        Pixel colour;
        // For a quarter alpha, red is 200 * 64 / 255 + 10 * 191 / 255, about 57. Additive scales
        // the source by its alpha, adds it and stops at 255, as 250 + 20 does in green. Both leave
        // the target's alpha at 255, while Replace writes the source alpha of 64 unchanged.
        Pixel want;
    };
    // Over (10, 20, 30, 255); straight alpha.
    const Case cases[] = {
        {"alpha, opaque", Blend::Alpha, {200, 100, 50, 255}, {200, 100, 50, 255}},
        {"alpha, a quarter", Blend::Alpha, {200, 100, 50, 64}, {57, 40, 35, 255}},
        {"alpha, clear", Blend::Alpha, {200, 100, 50, 0}, {10, 20, 30, 255}},
        {"additive", Blend::Additive, {200, 250, 50, 255}, {210, 255, 80, 255}},
        {"additive, half", Blend::Additive, {200, 100, 50, 128}, {110, 70, 55, 255}},
        {"replace", Blend::Replace, {200, 100, 50, 64}, {200, 100, 50, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill({10, 20, 30, 255});
        const Corner q[4] = {C(0, 0, c.colour), C(kSize, 0, c.colour), C(kSize, kSize, c.colour),
                             C(0, kSize, c.colour)};
        Quad(q, nullptr, c.blend);
        // The centre of (16, 16) sits exactly on the diagonal shared by the two triangles, so a
        // pixel claimed by both would show here as a double blend. The other pixel lies inside one
        // triangle only.
        ExpectNear(At(16, 16), c.want);
        ExpectNear(At(0, 31), c.want);
    }
}

TEST_F(SoftwareRasterizerTest, ColoursAreInterpolatedAcrossTheTriangle) {
    const Corner q[4] = {C(0, 0, {0, 0, 0, 255}), C(kSize, 0, {255, 0, 0, 255}),
                         C(kSize, kSize, {255, 0, 0, 255}), C(0, kSize, {0, 0, 0, 255})};
    Quad(q, nullptr, Blend::Replace);
    // Colour is taken at the pixel's centre: column 0 gives 255 * 0.5 / 32, about 4, column 15
    // gives 123.5 and column 31 gives 251. Sampling at the left edge would give 0 in the first
    // column.
    ExpectNear(At(0, 10), {4, 0, 0, 255});
    ExpectNear(At(15, 20), {124, 0, 0, 255});
    ExpectNear(At(31, 5), {251, 0, 0, 255});
}

TEST_F(SoftwareRasterizerTest, TheClipAndTheTargetBoundWhatIsDrawn) {
    const Pixel white{255, 255, 255, 255};
    // The arguments are two corners, the second exclusive, not a position and a size: columns 8 to
    // 15 and rows 8 to 11 remain, 32 pixels in all.
    raster_.SetClip(8, 8, 16, 12);
    // Far larger than the target, partly off it.
    const Corner q[4] = {C(-500, -400, white), C(900, -400, white), C(900, 700, white),
                         C(-500, 700, white)};
    Quad(q, nullptr, Blend::Alpha);
    EXPECT_EQ(CountPixels(white), 8 * 4);
    EXPECT_EQ(At(8, 8), white);
    EXPECT_EQ(At(15, 11), white);
}

TEST_F(SoftwareRasterizerTest, DegenerateOrNonFiniteTrianglesDrawNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Pixel white{255, 255, 255, 255};
    // The three points lie on one line, so the area is zero. The next two calls put a NaN and an
    // infinity in a corner, which must be rejected before they can reach any pixel index.
    raster_.DrawTriangle(C(1, 1, white), C(20, 20, white), C(30, 30, white), nullptr, Blend::Alpha);
    raster_.DrawTriangle(C(nan, 1, white), C(20, 2, white), C(3, 30, white), nullptr, Blend::Alpha);
    raster_.DrawTriangle(C(1, 1, white), C(inf, 2, white), C(3, 30, white), nullptr, Blend::Alpha);
    const uint8_t texel[4] = {255, 255, 255, 255};
    // The triangle drawn with this is a valid one; only the texture's zero size leaves nothing to
    // sample.
    const SoftwareRasterizer::Texture empty{texel, 0, 0};
    raster_.DrawTriangle(C(1, 1, white), C(20, 2, white), C(3, 30, white), &empty, Blend::Alpha);
    EXPECT_EQ(CountPixels({10, 20, 30, 255}), kSize * kSize);
}

TEST_F(SoftwareRasterizerTest, ACopyGivesThePixelsOfItsTwoTrianglesInEveryBlendAndClip) {
    // 20 x 6 texels: rows with long clear, opaque and half-clear runs and single speckles.
    constexpr int kW = 20, kH = 6;
    std::vector<uint8_t> rgba(kW * kH * 4);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            uint8_t* t = &rgba[(y * kW + x) * 4];
            // Bands seven texels wide shift by three per row. In row 0, x 0 to 6 is clear, 7 to 13
            // opaque, and 14 to 19 has alpha 166 to 211. The sloping formula stays between 40 and
            // 211, so it yields neither extreme by accident.
            const int band = (x + 3 * y) / 7 % 3;
            const uint8_t alpha = band == 0   ? 0
                                  : band == 1 ? 255
                                              : static_cast<uint8_t>(40 + 9 * x);
            t[0] = static_cast<uint8_t>(12 * x);
            t[1] = static_cast<uint8_t>(40 * y);
            t[2] = static_cast<uint8_t>(200 - 5 * x);
            // Texel (9, 2) would have alpha 40 + 81 = 121; making it 255 puts a single opaque
            // texel inside a half-clear run.
            t[3] = (x == 9 && y == 2) ? 255 : (x == 15 && y == 4) ? 0 : alpha;
        }
    }
    const SoftwareRasterizer::RowRuns rows = SoftwareRasterizer::MeasureRows(rgba.data(), kW, kH);
    ASSERT_EQ(rows.rowStart.size(), static_cast<size_t>(kH) + 1);
    for (int y = 0; y < kH; ++y) {
        int covered = 0;
        // Row y owns the runs from rowStart[y] up to rowStart[y + 1], which is why rowStart needs
        // one entry more than there are rows. A run keeps its length above its two lowest bits,
        // and the lengths in a row must add up to the full width.
        for (uint32_t k = rows.rowStart[y]; k < rows.rowStart[y + 1]; ++k)
            covered += static_cast<int>(rows.runs[k] >> 2);
        EXPECT_EQ(covered, kW) << "row " << y;
    }
    const SoftwareRasterizer::Texture plain{rgba.data(), kW, kH};
    const SoftwareRasterizer::Texture withRuns{rgba.data(), kW, kH, &rows};
    struct Case {
        const char* name;
        Blend blend;
        int clipX0, clipY0, clipX1, clipY1;
        int srcX, srcY, w, h;  // a part of the texture, or all of it
    };
    const Case cases[] = {
        {"alpha", Blend::Alpha, 0, 0, kSize, kSize, 0, 0, kW, kH},
        {"alpha, clipped on every side", Blend::Alpha, 7, 5, 19, 9, 0, 0, kW, kH},
        {"alpha, part of the texture", Blend::Alpha, 0, 0, kSize, kSize, 5, 1, 11, 4},
        {"additive", Blend::Additive, 0, 0, kSize, kSize, 0, 0, kW, kH},
        {"replace, clipped", Blend::Replace, 6, 0, 15, 7, 2, 0, 16, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int x = 4, y = 3;
        auto triangles = [&] {
            Fill({10, 20, 30, 255});
            raster_.SetClip(c.clipX0, c.clipY0, c.clipX1, c.clipY1);
            // Texture coordinates are fractions of the whole texture, and the quad is as large in
            // pixels as its source part is in texels. Each pixel centre therefore meets a texel
            // centre: with srcX 5, the first column samples texel 5.5, well away from a rounding
            // edge.
            const float u0 = static_cast<float>(c.srcX) / kW, v0 = static_cast<float>(c.srcY) / kH;
            const float u1 = static_cast<float>(c.srcX + c.w) / kW;
            const float v1 = static_cast<float>(c.srcY + c.h) / kH;
            const float x1 = static_cast<float>(x + c.w), y1 = static_cast<float>(y + c.h);
            const Corner q[4] = {C(x, y, {255, 255, 255, 255}, {u0, v0}),
                                 C(x1, y, {255, 255, 255, 255}, {u1, v0}),
                                 C(x1, y1, {255, 255, 255, 255}, {u1, v1}),
                                 C(x, y1, {255, 255, 255, 255}, {u0, v1})};
            Quad(q, &plain, c.blend);
            return pixels_;
        };
        // Has to run before the copies, since it also sets the clip they are drawn under. It
        // returns a copy of the buffer, so the Fill below cannot alter the reference.
        const std::vector<uint8_t> want = triangles();
        for (const SoftwareRasterizer::Texture* texture : {&plain, &withRuns}) {
            Fill({10, 20, 30, 255});
            raster_.CopyRect(x, y, c.w, c.h, *texture, c.srcX, c.srcY, c.blend);
            // Compared byte for byte with no tolerance: the row runs may change how the copy is
            // done but not a single resulting value.
            EXPECT_EQ(pixels_, want) << (texture->rows ? "with runs" : "without runs");
        }
    }
}

}  // namespace
}  // namespace engine
