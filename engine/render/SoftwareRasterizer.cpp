/*
 * Turns triangles and texture rectangles into horizontal runs of pixels and writes them into the
 * caller's buffer. DrawTriangle finds which pixel centres each row covers and how colour and texel
 * position change along it; CopyRect needs only clipping, since its texels map one to one onto
 * pixels. Both describe a run as a Span and hand it to a FillSpan variant that PickSpan chooses
 * once per call, so the inner loop carries no tests for texture, tint or blend mode. The target
 * and clip set by SetTarget and SetClip are shared by both drawing calls, and SetTarget must come
 * first because it resets the clip.
 */
#include "engine/render/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// x / 255 for x in 0..65025, without a division.
inline int Div255(int x) {
    // The result is rounded down, and a factor of 255 is exactly neutral: 255 * 255 = 65025 gives
    // (65025 + 1 + 254) >> 8 = 255, while 254 gives 255 >> 8 = 0.
    return (x + 1 + (x >> 8)) >> 8;
}

// Rounds to the nearest whole channel value and limits it to 0..255, because interpolated colours
// can land slightly outside the range of the corners.
inline int ToChannel(float v) {
    return v <= 0.0f ? 0 : v >= 255.0f ? 255 : static_cast<int>(v + 0.5f);
}

// A non-horizontal triangle edge with its endpoints in a fixed order (top first, ties by x),
// so the two triangles that share an edge compute the very same crossings and split its
// pixels between them without gaps or double blending.
struct Edge {
    // Only the top point is kept whole: XAt measures from it, and the bottom is needed just for
    // its y in Spans.
    Vec2 top;
    float bottomY = 0.0f;
    float dxdy = 0.0f;
    // A horizontal edge keeps dxdy at 0, as its slope would divide by zero, and Spans refuses it
    // for every row.
    bool horizontal = true;

    Edge(Vec2 a, Vec2 b) {
        // Without the swap, two triangles that list a shared edge in opposite directions would
        // start from different ends and could round a crossing differently.
        if (a.y > b.y || (a.y == b.y && a.x > b.x)) std::swap(a, b);
        top = a;
        bottomY = b.y;
        horizontal = a.y == b.y;
        if (!horizontal) dxdy = (b.x - a.x) / (b.y - a.y);
    }
    // Half-open in y: a row through a shared vertex meets exactly two edges of a triangle.
    bool Spans(float y) const { return !horizontal && top.y <= y && y < bottomY; }
    // Meant for rows that Spans accepts; beyond them it simply extends the line. An edge from (2,
    // 0) to (6, 8) has dxdy 0.5, so row centre 4.5 crosses at 4.25.
    float XAt(float y) const { return top.x + (y - top.y) * dxdy; }
};

// What varies across a triangle, as a start value and a step per pixel to the right.
struct Attributes {
    // Colours are in 0..255, and u and v are in texels, already multiplied by the texture's size.
    float r, g, b, a, u, v;
};

// One horizontal run of pixels, clipped by whoever builds it: FillSpan writes `count` pixels from
// `out` without checking the target's bounds. It is passed by value, so the filler can advance u
// and v without disturbing the caller's copy.
struct Span {
    uint8_t* out;
    int count;
    Attributes at;
    Attributes step;
    // Texel coordinates in 16.16 fixed point.
    int64_t u, v, du, dv;
    // Read only by the textured fillers, so it may stay null for plain colour.
    const SoftwareRasterizer::Texture* texture;
    // The colour when it is the same at every corner.
    int mr, mg, mb, ma;
};

// Each pixel goes through three stages: fetch the texel (or white), multiply by the colour, then
// combine with the target. The flags are template arguments, so each combination becomes its own
// loop with the unused stages removed.
template <bool kTextured, bool kVarying, bool kTinted, SoftwareRasterizer::Blend kBlend>
void FillSpan(Span s) {
    using Blend = SoftwareRasterizer::Blend;
    uint8_t* d = s.out;
    Attributes at = s.at;
    const int tw = kTextured ? s.texture->width : 0;
    const int th = kTextured ? s.texture->height : 0;
    for (int i = 0; i < s.count; ++i, d += 4) {
        int sr = 255, sg = 255, sb = 255, sa = 255;
        if constexpr (kTextured) {
            // The shift rounds down to the texel that contains the point. The clamp keeps
            // coordinates outside the texture, from rounding or from uv beyond 0..1, on the border
            // texel instead of reading outside the buffer; the texture does not repeat.
            const int tx = static_cast<int>(std::clamp<int64_t>(s.u >> 16, 0, tw - 1));
            const int ty = static_cast<int>(std::clamp<int64_t>(s.v >> 16, 0, th - 1));
            const uint8_t* t = s.texture->rgba + (static_cast<size_t>(ty) * tw + tx) * 4;
            sr = t[0];
            sg = t[1];
            sb = t[2];
            sa = t[3];
            s.u += s.du;
            s.v += s.dv;
        }
        if constexpr (kVarying) {
            // The colour is read before it is stepped, so the first pixel gets exactly the value
            // DrawTriangle worked out for its centre. The stepping stays in float, since
            // whole-number steps would lose slow gradients.
            const int mr = ToChannel(at.r), mg = ToChannel(at.g), mb = ToChannel(at.b),
                      ma = ToChannel(at.a);
            at.r += s.step.r;
            at.g += s.step.g;
            at.b += s.step.b;
            at.a += s.step.a;
            if constexpr (kTextured) {
                sr = Div255(sr * mr);
                sg = Div255(sg * mg);
                sb = Div255(sb * mb);
                sa = Div255(sa * ma);
            } else {
                sr = mr;
                sg = mg;
                sb = mb;
                sa = ma;
            }
        } else if constexpr (kTinted) {
            sr = Div255(sr * s.mr);
            sg = Div255(sg * s.mg);
            sb = Div255(sb * s.mb);
            sa = Div255(sa * s.ma);
        }
        if constexpr (kBlend == Blend::Replace) {
            d[0] = static_cast<uint8_t>(sr);
            d[1] = static_cast<uint8_t>(sg);
            d[2] = static_cast<uint8_t>(sb);
            d[3] = static_cast<uint8_t>(sa);
        } else if constexpr (kBlend == Blend::Alpha) {
            // Skipping is allowed here because the texel position and the colour were already
            // advanced above, and the loop itself moves `d`.
            if (sa == 0) continue;
            // Gives the same bytes as the general formula with nothing kept, but without the
            // multiplications. CopyRect relies on this when it moves opaque runs with memcpy.
            if (sa == 255) {
                d[0] = static_cast<uint8_t>(sr);
                d[1] = static_cast<uint8_t>(sg);
                d[2] = static_cast<uint8_t>(sb);
                d[3] = 255;
                continue;
            }
            // The two weights sum to 255 and both products round down, so the sum cannot pass 255
            // and needs no clamp. Red 200 at alpha 128 over red 100 gives 100 + 49 = 149.
            const int keep = 255 - sa;
            d[0] = static_cast<uint8_t>(Div255(sr * sa) + Div255(d[0] * keep));
            d[1] = static_cast<uint8_t>(Div255(sg * sa) + Div255(d[1] * keep));
            d[2] = static_cast<uint8_t>(Div255(sb * sa) + Div255(d[2] * keep));
            d[3] = static_cast<uint8_t>(sa + Div255(d[3] * keep));
        } else {
            if (sa == 0) continue;
            // The source is weighted by its alpha and added; sums above 255 stop at white instead
            // of wrapping round. The target's alpha is left as it was, since added light does not
            // change coverage.
            d[0] = static_cast<uint8_t>(std::min(255, d[0] + Div255(sr * sa)));
            d[1] = static_cast<uint8_t>(std::min(255, d[1] + Div255(sg * sa)));
            d[2] = static_cast<uint8_t>(std::min(255, d[2] + Div255(sb * sa)));
        }
    }
}

using SpanFunction = void (*)(Span);

// Turns the run-time blend mode into a template argument. Alpha leaves the switch and shares the
// final return, which also gives the function a result for a value outside the enum.
template <bool kTextured, bool kVarying, bool kTinted>
SpanFunction PickBlend(SoftwareRasterizer::Blend blend) {
    using Blend = SoftwareRasterizer::Blend;
    switch (blend) {
        case Blend::Replace:
            return &FillSpan<kTextured, kVarying, kTinted, Blend::Replace>;
        case Blend::Additive:
            return &FillSpan<kTextured, kVarying, kTinted, Blend::Additive>;
        case Blend::Alpha:
            break;
    }
    return &FillSpan<kTextured, kVarying, kTinted, Blend::Alpha>;
}

// Chooses the cheapest filler that gives the right picture. `tinted` matters only for a textured
// span of one colour; varying colours already include any tint, and a white tint would multiply by
// 255 and change nothing.
SpanFunction PickSpan(bool textured, bool varying, bool tinted, SoftwareRasterizer::Blend blend) {
    if (textured) {
        if (varying) return PickBlend<true, true, false>(blend);
        return tinted ? PickBlend<true, false, true>(blend) : PickBlend<true, false, false>(blend);
    }
    // Without a texture the colour is the picture: a uniform one is "varying" by zero steps.
    return PickBlend<false, true, false>(blend);
}

// Runs shorter than this are folded into a mixed run beside them.
constexpr uint32_t kShortestRun = 8;

}  // namespace

// Works in two passes per row: first the exact runs by alpha, then a merge that turns short ones
// into mixed. Calling a clear or opaque texel mixed is harmless, as the blending filler handles
// any alpha; the reverse would lose pixels or blending.
SoftwareRasterizer::RowRuns SoftwareRasterizer::MeasureRows(const uint8_t* rgba, int width,
                                                            int height) {
    RowRuns rows;
    // The empty result has no rowStart entries, so CopyRect sees that it does not fit a texture
    // and ignores it.
    if (!rgba || width <= 0 || height <= 0) return rows;
    rows.rowStart.reserve(static_cast<size_t>(height) + 1);
    std::vector<uint32_t> raw;
    for (int y = 0; y < height; ++y) {
        rows.rowStart.push_back(static_cast<uint32_t>(rows.runs.size()));
        raw.clear();
        const uint8_t* row = rgba + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width;) {
            const uint8_t a = row[x * 4 + 3];
            const uint32_t kind = a == 0     ? RowRuns::kClear
                                  : a == 255 ? RowRuns::kOpaque
                                             : RowRuns::kMixed;
            int end = x + 1;
            while (end < width) {
                const uint8_t b = row[end * 4 + 3];
                const uint32_t next = b == 0     ? RowRuns::kClear
                                      : b == 255 ? RowRuns::kOpaque
                                                 : RowRuns::kMixed;
                if (next != kind) break;
                ++end;
            }
            // The kind takes the low two bits and the length the rest: 20 opaque texels are stored
            // as 20 << 2 | 1 = 81.
            raw.push_back(static_cast<uint32_t>(end - x) << 2 | kind);
            x = end;
        }
        // Fold short runs into mixed ones, then join neighbours of the same kind.
        for (uint32_t run : raw) {
            uint32_t length = run >> 2, kind = run & 3;
            // With 20 clear, 3 opaque, 5 clear and 30 opaque texels, the 3 and the 5 become one
            // mixed run of 8 between the two long ones.
            if (length < kShortestRun) kind = RowRuns::kMixed;
            // Joining must stop at the row's first run, or a row could extend the last run of the
            // row above.
            const size_t first = rows.rowStart.back();
            if (rows.runs.size() > first && (rows.runs.back() & 3) == kind) {
                // Adding the shifted length leaves the kind bits untouched.
                rows.runs.back() += length << 2;
            } else {
                rows.runs.push_back(length << 2 | kind);
            }
        }
    }
    // One entry past the last row, so that the final row also finds its end at rowStart[y + 1].
    rows.rowStart.push_back(static_cast<uint32_t>(rows.runs.size()));
    return rows;
}

// Clips the rectangle against the clip area and the texture, then copies row by row. Replace moves
// whole rows; the other modes use the measured runs where there are any and blend the full row
// otherwise.
void SoftwareRasterizer::CopyRect(int x, int y, int w, int h, const Texture& texture, int srcX,
                                  int srcY, Blend blend) {
    if (!pixels_ || !texture.rgba || w <= 0 || h <= 0) return;
    // The clip, and the texture's own edges.
    const int x0 = std::max({x, clipX0_, x - srcX});
    // `x - srcX` is where texel column 0 would land, so adding the texture's width gives the end
    // of its last column. Pixels without a texel behind them are left alone.
    const int x1 = std::min({x + w, clipX1_, x - srcX + texture.width});
    const int y0 = std::max({y, clipY0_, y - srcY});
    const int y1 = std::min({y + h, clipY1_, y - srcY + texture.height});
    if (x0 >= x1 || y0 >= y1) return;
    const RowRuns* rows = texture.rows;
    // Runs measured for another height would be indexed out of range below, so they are dropped
    // and the rows are blended in full.
    if (rows && rows->rowStart.size() != static_cast<size_t>(texture.height) + 1) rows = nullptr;
    const SpanFunction fill = PickSpan(true, false, false, blend);
    // The texel columns behind x0 and x1. With x = -10, srcX = 5, a 64 texel wide texture and a
    // clip from 0 to beyond 49, x0 is 0 and x1 is 49, so the columns run from 15 to 64.
    const int first = x0 - x + srcX, stop = x1 - x + srcX;
    // Blending goes through the triangles' own span filler, so a copy and a rectangle of
    // triangles give the very same pixels.
    auto span = [&](uint8_t* out, int texelX, int texelY, int count) {
        Span s{};
        s.out = out;
        s.count = count;
        s.texture = &texture;
        // Half a texel is added to aim at the texel's centre. `du` is one whole texel, and `dv`
        // stays 0 from the zeroed Span, so the run keeps to its row.
        s.u = (static_cast<int64_t>(texelX) << 16) + (1 << 15);
        s.v = (static_cast<int64_t>(texelY) << 16) + (1 << 15);
        s.du = 1 << 16;
        fill(s);
    };
    for (int py = y0; py < y1; ++py) {
        const int ty = py - y + srcY;
        uint8_t* out = pixels_ + static_cast<size_t>(py) * pitch_ + static_cast<size_t>(x0) * 4;
        const uint8_t* in = texture.rgba + (static_cast<size_t>(ty) * texture.width + first) * 4;
        if (blend == Blend::Replace) {
            // Texture and target share the same byte order, so replacing is a plain copy, alpha
            // included.
            std::memcpy(out, in, static_cast<size_t>(x1 - x0) * 4);
            continue;
        }
        if (!rows) {
            span(out, first, ty, x1 - x0);
            continue;
        }
        // Runs are counted from the texture's left edge, so `at` starts at column 0 even when the
        // copy begins further in; runs before `first` come out empty and are passed over.
        int at = 0;
        for (uint32_t k = rows->rowStart[ty]; k < rows->rowStart[ty + 1] && at < stop; ++k) {
            const int length = static_cast<int>(rows->runs[k] >> 2);
            const uint32_t kind = rows->runs[k] & 3;
            const int a = std::max(at, first), b = std::min(at + length, stop);
            at += length;
            // Clear texels change nothing in either remaining mode, just as FillSpan skips alpha
            // 0.
            if (a >= b || kind == RowRuns::kClear) continue;
            uint8_t* to = out + static_cast<size_t>(a - first) * 4;
            // Only Alpha may copy opaque texels outright; Additive still has to add them to what
            // is there.
            if (kind == RowRuns::kOpaque && blend == Blend::Alpha) {
                std::memcpy(to, in + static_cast<size_t>(a - first) * 4,
                            static_cast<size_t>(b - a) * 4);
            } else {
                span(to, a, ty, b - a);
            }
        }
    }
}

// Keeps the pointer without copying the pixels, so the buffer must outlive the drawing. `pitch` is
// in bytes per row and may exceed width * 4. A clip set earlier is lost, because it is widened to
// the whole target.
void SoftwareRasterizer::SetTarget(uint8_t* pixels, int width, int height, int pitch) {
    pixels_ = pixels;
    width_ = pixels ? std::max(width, 0) : 0;
    height_ = pixels ? std::max(height, 0) : 0;
    pitch_ = pitch;
    SetClip(0, 0, width_, height_);
}

// Limits the clip to the target, which lets the drawing calls write without further bounds checks.
// The end is clamped from the start upwards, so a reversed range becomes empty: on a width of 100,
// x from 50 to 20 becomes 50 to 50.
void SoftwareRasterizer::SetClip(int x0, int y0, int x1, int y1) {
    clipX0_ = std::clamp(x0, 0, width_);
    clipY0_ = std::clamp(y0, 0, height_);
    clipX1_ = std::clamp(x1, clipX0_, width_);
    clipY1_ = std::clamp(y1, clipY0_, height_);
}

// Sets up the gradients once for the whole triangle, then for each row intersects the long edge
// with one of the two short ones and fills between the crossings.
void SoftwareRasterizer::DrawTriangle(const Corner& c0, const Corner& c1, const Corner& c2,
                                      const Texture* texture, Blend blend) {
    if (!pixels_ || clipX0_ >= clipX1_ || clipY0_ >= clipY1_) return;
    if (texture && (!texture->rgba || texture->width <= 0 || texture->height <= 0)) return;
    const Vec2 p0 = c0.position, p1 = c1.position, p2 = c2.position;
    const float e1x = p1.x - p0.x, e1y = p1.y - p0.y;
    const float e2x = p2.x - p0.x, e2y = p2.y - p0.y;
    // Twice the signed area. Its sign depends on the winding, but the gradients below divide by it
    // and their numerators change sign with it, so both windings give the same steps.
    const float area = e1x * e2y - e1y * e2x;
    // Also refuses NaN and infinite corners.
    if (!(std::abs(area) > 1e-12f) || !std::isfinite(area)) return;

    const float yTop = std::min({p0.y, p1.y, p2.y});
    const float yBottom = std::max({p0.y, p1.y, p2.y});
    // The first row whose centre, y + 0.5, is not above the top: a top at 10.5 starts at row 10,
    // one at 10.6 at row 11. Clamping happens in float, before the cast, because a far-off
    // coordinate would not fit an int.
    const int rowFirst = static_cast<int>(std::clamp(
        std::ceil(yTop - 0.5f), static_cast<float>(clipY0_), static_cast<float>(clipY1_)));
    const int rowEnd = static_cast<int>(std::clamp(
        std::ceil(yBottom - 0.5f), static_cast<float>(clipY0_), static_cast<float>(clipY1_)));
    if (rowFirst >= rowEnd) return;

    // Plane equations of every attribute: value at p0 plus steps per pixel in x and y.
    const float tw = texture ? static_cast<float>(texture->width) : 0.0f;
    const float th = texture ? static_cast<float>(texture->height) : 0.0f;
    // Scaling uv to texels here lets the fillers get a texel index with a shift alone.
    const Attributes v0{c0.r, c0.g, c0.b, c0.a, c0.uv.x * tw, c0.uv.y * th};
    const Attributes v1{c1.r, c1.g, c1.b, c1.a, c1.uv.x * tw, c1.uv.y * th};
    const Attributes v2{c2.r, c2.g, c2.b, c2.a, c2.uv.x * tw, c2.uv.y * th};
    // Solves the plane through the three corner values. For corners (0, 0), (10, 0), (0, 10) with
    // values 0, 255, 0 the area term is 100, so dx gives 2550 / 100 = 25.5 per pixel and dy gives
    // 0.
    auto dx = [&](float f0, float f1, float f2) {
        return ((f1 - f0) * e2y - (f2 - f0) * e1y) / area;
    };
    auto dy = [&](float f0, float f1, float f2) {
        return ((f2 - f0) * e1x - (f1 - f0) * e2x) / area;
    };
    const Attributes stepX{dx(v0.r, v1.r, v2.r), dx(v0.g, v1.g, v2.g), dx(v0.b, v1.b, v2.b),
                           dx(v0.a, v1.a, v2.a), dx(v0.u, v1.u, v2.u), dx(v0.v, v1.v, v2.v)};
    const Attributes stepY{dy(v0.r, v1.r, v2.r), dy(v0.g, v1.g, v2.g), dy(v0.b, v1.b, v2.b),
                           dy(v0.a, v1.a, v2.a), dy(v0.u, v1.u, v2.u), dy(v0.v, v1.v, v2.v)};

    const bool uniform = c0.r == c1.r && c1.r == c2.r && c0.g == c1.g && c1.g == c2.g &&
                         c0.b == c1.b && c1.b == c2.b && c0.a == c1.a && c1.a == c2.a;
    Span span{};
    span.texture = texture;
    span.mr = ToChannel(c0.r);
    span.mg = ToChannel(c0.g);
    span.mb = ToChannel(c0.b);
    span.ma = ToChannel(c0.a);
    // An invisible triangle can be skipped only when it blends; Replace still has to write its
    // zero alpha.
    if (uniform && span.ma == 0 && blend != Blend::Replace) return;
    const bool tinted = !(span.mr == 255 && span.mg == 255 && span.mb == 255 && span.ma == 255);
    const SpanFunction fill = PickSpan(texture != nullptr, !uniform, tinted, blend);
    span.step = stepX;
    if (uniform) span.step.r = span.step.g = span.step.b = span.step.a = 0.0f;

    // Rows above the middle corner lie between the long edge and the upper short one, the
    // rest between the long edge and the lower one.
    Vec2 top = p0, mid = p1, bottom = p2;
    // Three compare-and-swap steps sort the corners by y. Only positions move: the gradients stay
    // tied to p0 and v0, whatever the order here.
    if (mid.y < top.y) std::swap(mid, top);
    if (bottom.y < top.y) std::swap(bottom, top);
    if (bottom.y < mid.y) std::swap(bottom, mid);
    const Edge longEdge{top, bottom}, upper{top, mid}, lower{mid, bottom};
    // Uses the same rounding as rowFirst and rowEnd, so each row is matched to the short edge that
    // spans its centre. With a flat top rowMid equals rowFirst and the horizontal upper edge is
    // not used.
    const int rowMid = static_cast<int>(std::clamp(
        std::ceil(mid.y - 0.5f), static_cast<float>(rowFirst), static_cast<float>(rowEnd)));
    const bool textured = texture != nullptr;
    auto fixed = [](float v) {
        // The clamp keeps wild coordinates convertible; 1e5 * 65536 is about 6.5e9, which is why
        // the fixed-point values need 64 bits.
        return static_cast<int64_t>(std::clamp(v, -1e5f, 1e5f) * 65536.0f);
    };
    span.du = fixed(stepX.u);
    span.dv = fixed(stepX.v);
    for (int y = rowFirst; y < rowEnd; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        const Edge& side = y < rowMid ? upper : lower;
        if (!longEdge.Spans(py) || !side.Spans(py)) continue;
        const float xa = longEdge.XAt(py), xb = side.XAt(py);
        // The middle corner may lie on either side of the long edge, so left and right are decided
        // per row.
        const float xl = std::min(xa, xb), xr = std::max(xa, xb);
        // Left edges own the pixel centres on them, right edges do not.
        const float first = std::clamp(std::ceil(xl - 0.5f), static_cast<float>(clipX0_),
                                       static_cast<float>(clipX1_));
        const float end = std::clamp(std::ceil(xr - 0.5f), static_cast<float>(clipX0_),
                                     static_cast<float>(clipX1_));
        if (first >= end) continue;
        const int x0 = static_cast<int>(first);
        span.out = pixels_ + static_cast<size_t>(y) * pitch_ + static_cast<size_t>(x0) * 4;
        span.count = static_cast<int>(end) - x0;
        // Offsets from p0 to the centre of the first pixel. Each row starts afresh from the plane
        // equations, so rounding errors do not build up from row to row.
        const float ox = first + 0.5f - p0.x, oy = py - p0.y;
        if (textured) {
            span.u = fixed(v0.u + stepX.u * ox + stepY.u * oy);
            span.v = fixed(v0.v + stepX.v * ox + stepY.v * oy);
        }
        if (!uniform) {
            span.at.r = v0.r + stepX.r * ox + stepY.r * oy;
            span.at.g = v0.g + stepX.g * ox + stepY.g * oy;
            span.at.b = v0.b + stepX.b * ox + stepY.b * oy;
            span.at.a = v0.a + stepX.a * ox + stepY.a * oy;
        } else {
            // Read by the untextured filler, whose steps are zero here; a textured one takes the
            // whole-number colours in mr to ma instead.
            span.at = {c0.r, c0.g, c0.b, c0.a, 0.0f, 0.0f};
        }
        fill(span);
    }
}

}  // namespace engine
