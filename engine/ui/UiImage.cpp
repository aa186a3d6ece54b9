/*
 * Draws a widget's picture as textured triangles and tells which of its points a press can hit.
 * DrawGraphic picks the texture, has vertices_ and indices_ refilled for the image type, and
 * submits them. HitsLocalPoint goes the other way: LocalToUv turns a point back into a place on
 * the sprite, and the pixel there is tested. The layout in BuildSliced and LocalToUv must stay in
 * step, or presses would be tested against the wrong pixels. Local y runs up while texture v runs
 * down, hence the flips.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Image.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// The library the frame draws with (the app's renderer may use its own).
SpriteLibrary& Library() {
    Renderer2D* renderer = Renderer2D::Instance();
    return renderer ? renderer->sprites() : SpriteLibrary::Shared();
}

// The 9-slice borders in canvas px: left, top, right, bottom. False without a "slice" field.
bool SliceBorders(const Sprite& sprite, float (&border)[4]) {
    const SpriteInfo* info = sprite.info();
    if (!info) return false;
    auto it = info->numbers.find("slice");
    // Anything but exactly four numbers counts as no slice, and the image is then drawn as one
    // quad.
    if (it == info->numbers.end() || it->second.size() != 4) return false;
    for (int i = 0; i < 4; ++i)
        border[i] = std::max(0.0f, static_cast<float>(it->second[i]));
    return true;
}

// Corner borders shrink together when the rectangle is smaller than the two of them.
void FitBorders(float& start, float& end, float length) {
    // The sum is kept first because start changes before end is worked out. Borders of 30 and 10
    // in a length of 20 become 15 and 5.
    float both = start + end;
    if (both > length && both > 0.0f) {
        start *= length / both;
        end *= length / both;
    }
}

// A point along one axis of a 9-slice to the sprite fraction (0..1 from the `start` side).
float SliceFraction(float p, float start, float end, float drawnStart, float drawnEnd,
                    float spriteStart, float spriteEnd, float spriteLength) {
    const float length = end - start;
    // A drawn border may be shorter than the sprite's, so each zone has its own scale. In a 100 px
    // sprite with a border of 20 drawn as 10, a point 5 px in gives 5 / 10 * 20 / 100 = 0.1.
    if (p - start < drawnStart)
        return drawnStart > 0 ? (p - start) / drawnStart * spriteStart / spriteLength : 0.0f;
    if (end - p < drawnEnd)
        return 1.0f - (drawnEnd > 0 ? (end - p) / drawnEnd * spriteEnd / spriteLength : 0.0f);
    const float middle = length - drawnStart - drawnEnd;
    const float t = middle > 0 ? (p - start - drawnStart) / middle : 0.0f;
    const float u0 = spriteStart / spriteLength, u1 = 1.0f - spriteEnd / spriteLength;
    return u0 + (u1 - u0) * t;
}

// Where a ray from the centre of the unit square at `degrees` leaves it.
Vec2 SquareEdge(float degrees) {
    const float r = degrees * 0.017453292519943295f;
    const float cx = std::cos(r), cy = std::sin(r);
    // The larger component reaches its side first. It is at least about 0.707, so the division
    // never meets zero; 45 degrees gives the corner (1, 1).
    const float t = 0.5f / std::max(std::fabs(cx), std::fabs(cy));
    return {0.5f + cx * t, 0.5f + cy * t};
}

}  // namespace

void UiImage::SetSprite(const std::string& name) {
    sprite = Library().Find(name);
}

void UiImage::SetNativeSize() {
    if (!activeSprite()) return;
    RectTransform& rect = rectTransform();
    // size() less sizeDelta() is the part that comes from the anchors. At width 300 with a delta
    // of -20 that part is 320, so a 100 px sprite needs a delta of -220.
    rect.SetSizeDelta(activeSprite().size() - (rect.size() - rect.sizeDelta()));
}

Rect UiImage::DrawRect(const Rect& r, Vec2 pivot) const {
    const Sprite& s = activeSprite();
    if (!preserveAspect || !s || type == ImageType::Sliced || r.width <= 0 || r.height <= 0)
        return r;
    const Vec2 size = s.size();
    if (size.x <= 0 || size.y <= 0) return r;
    const float aspect = size.x / size.y;
    Rect out = r;
    if (r.width / r.height > aspect) {
        // The pivot shares out the spare room: a square sprite in a 200 by 100 rectangle becomes
        // 100 wide and, with pivot.x at 0.5, moves 50 to the right.
        out.width = r.height * aspect;
        out.x += (r.width - out.width) * pivot.x;
    } else {
        out.height = r.width / aspect;
        out.y += (r.height - out.height) * pivot.y;
    }
    return out;
}

void UiImage::AddQuad(Rect local, Rect uv, Color c) {
    const int base = static_cast<int>(vertices_.size());
    const float top = local.y + local.height;
    vertices_.push_back({{local.x, top}, c, {uv.x, uv.y}});
    vertices_.push_back({{local.right(), top}, c, {uv.right(), uv.y}});
    vertices_.push_back({{local.right(), local.y}, c, {uv.right(), uv.bottom()}});
    vertices_.push_back({{local.x, local.y}, c, {uv.x, uv.bottom()}});
    for (int i : {0, 1, 2, 0, 2, 3})
        indices_.push_back(base + i);
}

void UiImage::DrawGraphic(RenderContext& ctx, const UiDrawState& state) {
    RectTransform& rect = rectTransform();
    const Rect r = rect.rect();
    const Color c = VertexColor(state);
    if (r.width <= 0 || r.height <= 0 || c.a <= 0.0f) return;
    vertices_.clear();
    indices_.clear();

    const Sprite& s = activeSprite();
    TextureId texture = kNoTexture;
    const Rect drawn = DrawRect(r, rect.pivot());
    if (s) {
        // Rasterise at the drawn size (a bigger scale tween overshoot included) in output px;
        // sliced art keeps its corners at the sprite's own size.
        const UiMatrix m = rect.localToCanvas();
        // The determinant is the area scale, so its root is a side scale: 1.2 on both axes gives
        // 1.44, and back to 1.2. A shrunk widget counts as 1.
        const float grown = std::max(1.0f, std::sqrt(std::fabs(m.Determinant())));
        float edge = type == ImageType::Sliced ? std::max(s.size().x, s.size().y)
                                               : std::max(drawn.width, drawn.height) * grown;
        texture = ctx.SpriteTexture(s, edge * ctx.pixelScale());
    }

    float border[4];
    if (type == ImageType::Sliced && s && SliceBorders(s, border)) {
        BuildSliced(r, c);
    } else if (type == ImageType::Filled) {
        BuildFilled(drawn, c);
    } else {
        AddQuad(drawn, Rect::Unit(), c);
    }
    Submit(ctx, state, texture, vertices_, indices_, texture);
}

void UiImage::BuildSliced(const Rect& r, Color c) {
    const Sprite& s = activeSprite();
    float b[4];
    SliceBorders(s, b);
    const Vec2 size = s.size();
    float left = b[0], top = b[1], right = b[2], bottom = b[3];
    // Only the drawn sizes shrink; us and vs below keep the full borders, so a squeezed corner
    // still shows all of its art.
    FitBorders(left, right, r.width);
    FitBorders(bottom, top, r.height);
    const float xs[4] = {r.x, r.x + left, r.right() - right, r.right()};
    const float us[4] = {0.0f, b[0] / size.x, 1.0f - b[2] / size.x, 1.0f};
    const float ys[4] = {r.y + r.height, r.y + r.height - top, r.y + bottom, r.y};  // top down
    const float vs[4] = {0.0f, b[1] / size.y, 1.0f - b[3] / size.y, 1.0f};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Rect local{xs[col], ys[row + 1], xs[col + 1] - xs[col], ys[row] - ys[row + 1]};
            // With 20 px borders in a width of 30, the side columns take 15 each and the middle
            // one has no width left.
            if (local.width <= 0 || local.height <= 0) continue;
            AddQuad(local, {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]}, c);
        }
    }
}

void UiImage::BuildFilled(const Rect& r, Color c) {
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    if (fillMethod == FillMethod::Radial360) {
        if (amount >= 1.0f) {
            AddQuad(r, Rect::Unit(), c);
        } else {
            BuildRadial(r, c);
        }
        return;
    }
    Rect local = r;
    Rect uv = Rect::Unit();
    if (fillMethod == FillMethod::Horizontal) {
        local.width = r.width * amount;
        uv.width = amount;
        if (fillOrigin == kOriginRight) {
            // The picture stays in place instead of sliding: at 0.25 of a 200 px width, the last
            // 50 px show u from 0.75 to 1.
            local.x = r.right() - local.width;
            uv.x = 1.0f - amount;
        }
    } else {
        local.height = r.height * amount;
        uv.height = amount;
        if (fillOrigin == kOriginTop) {
            local.y = r.y + r.height - local.height;
        } else {
            uv.y = 1.0f - amount;  // texture rows run top down
        }
    }
    AddQuad(local, uv, c);
}

// A fan from the centre: the sweep's first edge point, every corner the sweep passes, and the
// last edge point, worked out in the unit square of the rectangle.
void UiImage::BuildRadial(const Rect& r, Color c) {
    static constexpr float kStartAngle[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    const float start = kStartAngle[std::clamp(fillOrigin, 0, 3)];
    const float sweep = std::clamp(fillAmount, 0.0f, 1.0f) * 360.0f;
    const float end = fillClockwise ? start - sweep : start + sweep;

    std::vector<float> angles{start};
    std::vector<float> corners;
    // These steps give corner angles from -675 to 765 degrees, wider than any start and sweep can
    // reach (-450 to 540).
    for (int k = -8; k <= 8; ++k) {
        float a = 45.0f + 90.0f * static_cast<float>(k);
        if (a > std::min(start, end) && a < std::max(start, end)) corners.push_back(a);
    }
    // The corners were gathered in rising order, but a clockwise sweep falls. Half a turn from the
    // bottom runs -90, -135, -225, -270 and uncovers the left half.
    if (fillClockwise) std::reverse(corners.begin(), corners.end());
    angles.insert(angles.end(), corners.begin(), corners.end());
    angles.push_back(end);

    auto vertexAt = [&](Vec2 unit) {
        return Vertex{
            {r.x + unit.x * r.width, r.y + unit.y * r.height}, c, {unit.x, 1.0f - unit.y}};
    };
    const int centre = static_cast<int>(vertices_.size());
    vertices_.push_back(vertexAt({0.5f, 0.5f}));
    for (float a : angles)
        vertices_.push_back(vertexAt(SquareEdge(a)));
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        indices_.push_back(centre);
        // Edge point i sits at centre + 1 + i, and neighbouring triangles share a point, so 4
        // angles make 3 triangles.
        indices_.push_back(centre + 1 + static_cast<int>(i));
        indices_.push_back(centre + 2 + static_cast<int>(i));
    }
}

bool UiImage::LocalToUv(Vec2 local, Vec2& uv) {
    const Rect r = rectTransform().rect();
    float b[4];
    const Sprite& s = activeSprite();
    if (type == ImageType::Sliced && SliceBorders(s, b)) {
        float left = b[0], top = b[1], right = b[2], bottom = b[3];
        FitBorders(left, right, r.width);
        FitBorders(bottom, top, r.height);
        const Vec2 size = s.size();
        uv.x = SliceFraction(local.x, r.x, r.right(), left, right, b[0], b[2], size.x);
        // Measured from the bottom, so the bottom border is the start side; the result is then
        // flipped because v runs from the top.
        float up = SliceFraction(local.y, r.y, r.y + r.height, bottom, top, b[3], b[1], size.y);
        uv.y = 1.0f - up;
        return true;
    }
    const Rect drawn = DrawRect(r, rectTransform().pivot());
    if (drawn.width <= 0 || drawn.height <= 0) return false;
    uv = {(local.x - drawn.x) / drawn.width, 1.0f - (local.y - drawn.y) / drawn.height};
    return uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f;
}

bool UiImage::HitsLocalPoint(Vec2 local) {
    const Sprite& s = activeSprite();
    if (alphaHitTestMinimumThreshold <= 0.0f || !s) return true;
    Vec2 uv;
    if (!LocalToUv(local, uv)) return false;
    auto raster = Library().Raster(s, std::max(s.size().x, s.size().y));
    // With no pixels to test, every point that got this far counts as a hit.
    if (!raster || raster->empty()) return true;
    // uv.x may be exactly 1, which on a raster 64 px wide gives 64; the clamp brings it to the
    // last column, 63.
    const int x = std::clamp(static_cast<int>(uv.x * raster->width()), 0, raster->width() - 1);
    const int y = std::clamp(static_cast<int>(uv.y * raster->height()), 0, raster->height() - 1);
    return raster->PixelAt(x, y).a >= alphaHitTestMinimumThreshold;
}

}  // namespace engine
