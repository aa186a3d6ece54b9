/*
 * Turns one sprite into textured world-space quads, with an optional additive light band on top.
 * Draw picks a texture for the on-screen size, lays out one quad or a grid of tiles in local space
 * with the pivot at zero, then mirrors and transforms the corners. It hands the same texture,
 * origin and size to DrawShine, which builds the band in texture space and cuts it to the picture.
 * drawSize feeds both drawing and bounds. Local y runs up while texture v runs down, so the code
 * converts between them.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SpriteLibrary.h"

namespace engine {
namespace {

// The shine band: half its width and its slant, as fractions of the picture's width.
constexpr float kShineHalfWidth = 0.12f;
// The band's top edge lies this far to the right of its bottom edge.
constexpr float kShineSlant = 0.35f;
constexpr float kShineStrength = 0.75f;

// A band corner in texture space; it carries its alpha so that a cut edge gets the right
// brightness too.
struct ClipVertex {
    Vec2 uv;
    float alpha;
};

// Cuts a convex polygon in texture space to the unit square (Sutherland-Hodgman).
std::vector<ClipVertex> ClipToUnitSquare(std::vector<ClipVertex> poly) {
    // Keeps the part of the polygon on one side of one line. Each edge a-b emits a when it is
    // inside, then the crossing point when the ends lie on different sides, which preserves the
    // corner order.
    auto clip = [&](auto inside, auto cross) {
        std::vector<ClipVertex> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            const ClipVertex& a = poly[i];
            const ClipVertex& b = poly[(i + 1) % poly.size()];
            bool ina = inside(a), inb = inside(b);
            if (ina) out.push_back(a);
            if (ina != inb) out.push_back(cross(a, b));
        }
        poly = std::move(out);
    };
    auto lerp = [](const ClipVertex& a, const ClipVertex& b, float t) {
        return ClipVertex{Vec2::Lerp(a.uv, b.uv, t), a.alpha + (b.alpha - a.alpha) * t};
    };
    for (int axis = 0; axis < 2; ++axis) {
        for (float edge : {0.0f, 1.0f}) {
            if (poly.empty()) return poly;
            auto value = [axis](const ClipVertex& v) { return axis == 0 ? v.uv.x : v.uv.y; };
            clip(
                [&](const ClipVertex& v) {
                    return edge == 0.0f ? value(v) >= 0.0f : value(v) <= 1.0f;
                },
                [&](const ClipVertex& a, const ClipVertex& b) {
                    // Reached only when a and b lie on different sides, so the divisor is not
                    // zero. From x = -0.2 to x = 0.3 with edge 0, t = 0.2 / 0.5 = 0.4.
                    return lerp(a, b, (edge - value(a)) / (value(b) - value(a)));
                });
        }
    }
    return poly;
}

}  // namespace

void SpriteRenderer::SetSprite(const std::string& name) {
    sprite = SpriteLibrary::Shared().Find(name);
}

Vec2 SpriteRenderer::drawSize() const {
    if (drawMode == SpriteDrawMode::Tiled && size.x > 0.0f && size.y > 0.0f) return size;
    return sprite.size();
}

Vec2 SpriteRenderer::boundsCenter() const {
    Vec2 s = drawSize(), p = sprite.pivot();
    return transform().TransformPoint({(0.5f - p.x) * s.x, (0.5f - p.y) * s.y});
}

// Transforms the four corners because under rotation any of them can be the extreme one: a 2 by 2
// sprite turned 45 degrees at scale 1 gives about 1.41 on each axis.
Vec2 SpriteRenderer::boundsExtents() const {
    Vec2 s = drawSize(), p = sprite.pivot();
    const Transform& t = transform();
    float x0 = -p.x * s.x, y0 = -p.y * s.y;
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Vec2 c :
         {Vec2{x0, y0}, Vec2{x0 + s.x, y0}, Vec2{x0, y0 + s.y}, Vec2{x0 + s.x, y0 + s.y}}) {
        Vec2 w = t.TransformPoint(c);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
    }
    return (hi - lo) * 0.5f;
}

// A location set before the material is kept; otherwise it starts at 0, which DrawShine treats as
// hidden.
void SpriteRenderer::SetMaterial(const std::string& name) {
    material_ = name;
    if (name == "Shine" && !HasFloat("_ShineLocation")) floats_["_ShineLocation"] = 0.0f;
}

float SpriteRenderer::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it != floats_.end() ? it->second : 0.0f;
}

void SpriteRenderer::Draw(RenderContext& ctx) {
    if (!sprite || color.a <= 0.0f) return;
    const Transform& t = transform();
    const Vec2 scale = t.lossyScale();
    const Vec2 pivot = sprite.pivot();
    const Vec2 whole = drawSize();
    // The texture is sized for a single tile, not the whole area: 1-unit tiles over 10 units at
    // 100 pixels per unit ask for 100 pixels, not 1000.
    const Vec2 tile = drawMode == SpriteDrawMode::Tiled ? sprite.size() : whole;
    const float pixels = std::max(std::abs(tile.x * scale.x), std::abs(tile.y * scale.y)) *
                         ctx.outputPixelsPerUnit();
    const TextureId texture = ctx.SpriteTexture(sprite, pixels);
    const Vec2 origin{-pivot.x * whole.x, -pivot.y * whole.y};

    // One quad per tile (a single one in Simple mode); a cut tile shows the bottom-left part
    // of the picture.
    auto quad = [&](Vec2 lo, Vec2 hi, Rect uv) {
        // Mirroring maps x to -x about the pivot; the picture's corners go with it.
        if (flipX) {
            lo.x = -lo.x;
            hi.x = -hi.x;
        }
        if (flipY) {
            lo.y = -lo.y;
            hi.y = -hi.y;
        }
        const Vec2 corners[4] = {t.TransformPoint({lo.x, hi.y}), t.TransformPoint({hi.x, hi.y}),
                                 t.TransformPoint({hi.x, lo.y}), t.TransformPoint({lo.x, lo.y})};
        ctx.SubmitWorldQuad(texture, corners, color, uv);
    };
    if (drawMode == SpriteDrawMode::Simple || tile.x <= 0.0f || tile.y <= 0.0f) {
        quad(origin, origin + whole, Rect::Unit());
    } else {
        // The small subtraction stops rounding noise from adding a sliver column when the width is
        // a whole number of tiles. A width of 2.5 with tile 1 gives 3 columns, the last cut to
        // half.
        const int columns = static_cast<int>(std::ceil(whole.x / tile.x - 1e-4f));
        const int rows = static_cast<int>(std::ceil(whole.y / tile.y - 1e-4f));
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < columns; ++col) {
                Vec2 lo = origin + Vec2{col * tile.x, row * tile.y};
                Vec2 hi{std::min(lo.x + tile.x, origin.x + whole.x),
                        std::min(lo.y + tile.y, origin.y + whole.y)};
                float fu = (hi.x - lo.x) / tile.x, fv = (hi.y - lo.y) / tile.y;
                // v starts at 1 - fv because the bottom of the picture is at v = 1: a tile cut to
                // a quarter of its height shows v from 0.75 to 1.
                quad(lo, hi, {0.0f, 1.0f - fv, fu, fv});
            }
        }
    }

    if (material_ == "Shine") DrawShine(ctx, texture, origin, whole);
}

void SpriteRenderer::DrawShine(RenderContext& ctx, TextureId texture, Vec2 origin, Vec2 whole) {
    const float location = GetFloat("_ShineLocation");
    // Nothing visible is lost at either end: at 0 the band's top right corner just reaches u = 0,
    // and at 1 its bottom left corner is at u = 1.
    if (location <= 0.0f || location >= 1.0f) return;
    // The band crosses from right (1) to left (0), slanted, brightest in its middle.
    const float center =
        -kShineHalfWidth - kShineSlant + location * (1.0f + 2 * kShineHalfWidth + kShineSlant);
    const Transform& t = transform();
    // Two strips share the bright centre line, one rising from zero alpha and one falling back to
    // it; a single quad could not peak in its middle.
    for (int side = 0; side < 2; ++side) {
        float a = side == 0 ? center - kShineHalfWidth : center;
        float b = side == 0 ? center : center + kShineHalfWidth;
        float alphaA = side == 0 ? 0.0f : kShineStrength,
              alphaB = side == 0 ? kShineStrength : 0.0f;
        std::vector<ClipVertex> band = {{{a + kShineSlant, 0.0f}, alphaA},
                                        {{b + kShineSlant, 0.0f}, alphaB},
                                        {{b, 1.0f}, alphaB},
                                        {{a, 1.0f}, alphaA}};
        band = ClipToUnitSquare(std::move(band));
        if (band.size() < 3) continue;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        for (const ClipVertex& v : band) {
            Vec2 local{origin.x + v.uv.x * whole.x, origin.y + (1.0f - v.uv.y) * whole.y};
            // Mirrored as in Draw, with uv left alone, so the band stays aligned with the flipped
            // picture.
            if (flipX) local.x = -local.x;
            if (flipY) local.y = -local.y;
            // White keeps the sprite's tint out of the band, while color.a still fades it with the
            // sprite.
            vertices.push_back({t.TransformPoint(local), Color{1, 1, 1, v.alpha * color.a}, v.uv});
        }
        // A fan from corner 0 works because the clipped polygon is convex: five corners give
        // (0,1,2), (0,2,3), (0,3,4).
        for (int i = 1; i + 1 < static_cast<int>(band.size()); ++i) {
            indices.insert(indices.end(), {0, i, i + 1});
        }
        ctx.SubmitWorld(texture, vertices, indices, BlendMode::Additive);
    }
}

}  // namespace engine
