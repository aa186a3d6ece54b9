#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderContext.h"

namespace engine {
namespace {

// A mitred join longer than this many half widths becomes a bevel (a sharp bend would
// otherwise throw a spike far beyond the line).
constexpr float kMiterLimit = 3.0f;
// The inside of a round or bevelled bend is pulled in by at most this many half widths.
constexpr float kInnerLimit = 2.0f;
constexpr float kPi = 3.14159265358979f;
// A round join is drawn only where the bend is sharper than 10 degrees. Below that a mitred
// corner lies within 0.4% of a half width of the arc (a twentieth of a pixel on a full-HD
// screen), and a hand-drawn line bends a little at almost every point: the arcs' tiny
// triangles would be most of its mesh.
const float kRoundJoinCos = std::cos(10.0f * kPi / 180.0f);

// An inner position closer than this share of the line's width to the straight run from the
// last kept position to the next one adds nothing the eye can see, only triangles: it is left
// out of the mesh. At most this many positions in a row are left out, so deciding costs the
// same at any length.
constexpr float kDropShareOfWidth = 0.01f;
constexpr int kLongestDroppedRun = 16;

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float length2 = ab.LengthSquared();
    float t = length2 > 1e-12f ? Vec2::Dot(p - a, ab) / length2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return Vec2::Distance(p, a + ab * t);
}

Vec2 LeftNormal(Vec2 d) {
    return {-d.y, d.x};
}

Vec2 RotateRadians(Vec2 v, float a) {
    float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

void LineRenderer::SetWidth(float startWidth, float endWidth) {
    widthCurve_ = startWidth == endWidth ? AnimationCurve(startWidth)
                                         : AnimationCurve::Linear(startWidth, endWidth);
    widthMultiplier_ = 1.0f;
}

void LineRenderer::SetWidthCurve(const AnimationCurve& curve, float multiplier) {
    widthCurve_ = curve;
    widthMultiplier_ = multiplier;
}

void LineRenderer::SetPositionCount(int count) {
    count = std::max(count, 0);
    int old = positionCount();
    if (count == old) return;
    Vec2 fill = points_.empty() ? Vec2{} : points_.back();
    points_.resize(count, fill);
    // Growing moves only the end; shrinking turns an inner position into the end.
    Invalidate(std::min(old, count));
}

void LineRenderer::SetPosition(int index, Vec2 position) {
    assert(index >= 0 && index < positionCount() && "position index in range");
    if (index < 0 || index >= positionCount()) return;
    if (points_[index] == position) return;
    points_[index] = position;
    Invalidate(index);
}

Vec2 LineRenderer::GetPosition(int index) const {
    assert(index >= 0 && index < positionCount() && "position index in range");
    return index >= 0 && index < positionCount() ? points_[index] : Vec2{};
}

void LineRenderer::SetPositions(std::span<const Vec2> positions) {
    points_.assign(positions.begin(), positions.end());
    Invalidate(0);
    validPoints_ = 0;
}

void LineRenderer::AddPosition(Vec2 position) {
    points_.push_back(position);
    Invalidate(positionCount() - 1);
}

void LineRenderer::Invalidate(int fromPoint) {
    // A position shapes its own joint and both neighbours'.
    validPoints_ = std::clamp(std::min(validPoints_, fromPoint - 1), 0, positionCount());
}

Vec2 LineRenderer::Direction(int segment) const {
    const int last = positionCount() - 2;
    // A repeated position has no direction of its own: take the nearest real segment.
    for (int s = std::min(segment, last); s >= 0; --s) {
        Vec2 d = points_[s + 1] - points_[s];
        if (d.LengthSquared() > 1e-12f) return d.Normalized();
    }
    for (int s = segment + 1; s <= last; ++s) {
        Vec2 d = points_[s + 1] - points_[s];
        if (d.LengthSquared() > 1e-12f) return d.Normalized();
    }
    return {1.0f, 0.0f};
}

int LineRenderer::AddEdge(int point, Vec2 offset, Vec2 fringeDir) {
    int index = static_cast<int>(outline_.size());
    outline_.push_back({points_[point], offset, {}, point, false});
    outline_.push_back({points_[point], offset, fringeDir, point, true});
    return index;
}

int LineRenderer::AddInterior(int point) {
    outline_.push_back({points_[point], {}, {}, point, false});
    return static_cast<int>(outline_.size()) - 1;
}

void LineRenderer::FringeQuad(int a, int b) {
    // Every edge vertex is followed by its transparent partner.
    triangles_.insert(triangles_.end(), {a, b, b + 1, a, b + 1, a + 1});
}

void LineRenderer::ExtendSide(int& tail, int vertex) {
    if (tail >= 0 && tail != vertex) FringeQuad(tail, vertex);
    tail = vertex;
}

void LineRenderer::BuildCap(int i, Vec2 d, Vec2 n, int left, int right) {
    if (numCapVertices <= 0) {
        FringeQuad(left, right);
        return;
    }
    int center = AddInterior(i);
    int previous = left;
    const int steps = numCapVertices + 1;
    for (int k = 1; k < steps; ++k) {
        float a = kPi * k / steps;
        Vec2 dir = n * std::cos(a) + d * std::sin(a);
        int v = AddEdge(i, dir, dir);
        triangles_.insert(triangles_.end(), {center, previous, v});
        FringeQuad(previous, v);
        previous = v;
    }
    triangles_.insert(triangles_.end(), {center, previous, right});
    FringeQuad(previous, right);
}

void LineRenderer::BuildStart() {
    Vec2 d = Direction(0);
    Vec2 n = LeftNormal(d);
    const bool round = numCapVertices > 0;
    int left = AddEdge(0, n, round ? n : n - d);
    int right = AddEdge(0, -n, round ? -n : -n - d);
    BuildCap(0, -d, n, left, right);
    leftTail_ = left;
    rightTail_ = right;
    prevLeft_ = left;
    prevRight_ = right;
    lastKept_ = 0;
}

float LineRenderer::DropTolerance() const {
    return kDropShareOfWidth * std::max(std::min(startWidth(), endWidth()), 0.0f);
}

bool LineRenderer::Droppable(int i) const {
    if (builtTolerance_ <= 0.0f || i - lastKept_ > kLongestDroppedRun) return false;
    const Vec2 from = points_[lastKept_], to = points_[i + 1];
    for (int j = lastKept_ + 1; j <= i; ++j) {
        if (DistanceToSegment(points_[j], from, to) > builtTolerance_) return false;
    }
    return true;
}

Vec2 LineRenderer::DirectionInto(int i) const {
    const Vec2 d = points_[i] - points_[lastKept_];
    return d.LengthSquared() > 1e-12f ? d.Normalized() : Direction(i - 1);
}

void LineRenderer::BuildPoint(int i) {
    const int last = positionCount() - 1;
    if (i < last && Droppable(i)) return;
    const Vec2 d0 = DirectionInto(i);
    const Vec2 n0 = LeftNormal(d0);
    int inLeft, inRight, outLeft, outRight;

    if (i == last) {
        const bool round = numCapVertices > 0;
        inLeft = outLeft = AddEdge(i, n0, round ? n0 : n0 + d0);
        inRight = outRight = AddEdge(i, -n0, round ? -n0 : -n0 + d0);
    } else {
        const Vec2 d1 = Direction(i);
        const Vec2 n1 = LeftNormal(d1);
        const float dot = Vec2::Dot(d0, d1);
        Vec2 m = (n0 + n1).Normalized();
        const float cosHalf = Vec2::Dot(m, n0);
        const float miter = cosHalf > 1e-4f ? 1.0f / cosHalf : 1e4f;
        const bool straight = dot > 0.9999f;
        const bool gentle = numCornerVertices <= 0 || dot > kRoundJoinCos;
        if (straight || (gentle && miter <= kMiterLimit)) {
            inLeft = outLeft = AddEdge(i, m * miter, m * miter);
            inRight = outRight = AddEdge(i, -m * miter, -m * miter);
        } else {
            // The outside of the bend gets an arc (a bevel with no corner vertices), the inside
            // one shared vertex.
            const float outer = Vec2::Cross(d0, d1) > 0.0f ? -1.0f : 1.0f;
            if (m.LengthSquared() < 0.5f) m = Vec2{};  // a full turn back: the inside is the point
            int inner = AddEdge(i, m * (-outer * std::min(miter, kInnerLimit)),
                                m * (-outer * std::min(miter, kInnerLimit)));
            Vec2 o0 = n0 * outer, o1 = n1 * outer;
            float angle = std::atan2(Vec2::Cross(o0, o1), Vec2::Dot(o0, o1));
            if (std::abs(angle) > kPi - 1e-3f) angle = Vec2::Cross(o0, d0) > 0 ? kPi : -kPi;
            const int steps = std::max(numCornerVertices, 0) + 1;
            std::vector<int> arc;
            for (int k = 0; k <= steps; ++k) {
                Vec2 dir = RotateRadians(o0, angle * k / steps);
                arc.push_back(AddEdge(i, dir, dir));
            }
            for (size_t k = 0; k + 1 < arc.size(); ++k) {
                triangles_.insert(triangles_.end(), {inner, arc[k], arc[k + 1]});
            }
            if (outer > 0) {
                inLeft = arc.front();
                outLeft = arc.back();
                inRight = outRight = inner;
            } else {
                inRight = arc.front();
                outRight = arc.back();
                inLeft = outLeft = inner;
            }
            // The segment quad below joins the arc's first vertex; the arc's rest continues
            // that side's fringe.
            triangles_.insert(triangles_.end(),
                              {prevLeft_, prevRight_, inRight, prevLeft_, inRight, inLeft});
            ExtendSide(leftTail_, inLeft);
            ExtendSide(rightTail_, inRight);
            std::vector<int>& outside = arc;
            int& tail = outer > 0 ? leftTail_ : rightTail_;
            for (size_t k = 1; k < outside.size(); ++k)
                ExtendSide(tail, outside[k]);
            prevLeft_ = outLeft;
            prevRight_ = outRight;
            lastKept_ = i;
            return;
        }
    }
    triangles_.insert(triangles_.end(),
                      {prevLeft_, prevRight_, inRight, prevLeft_, inRight, inLeft});
    ExtendSide(leftTail_, inLeft);
    ExtendSide(rightTail_, inRight);
    prevLeft_ = outLeft;
    prevRight_ = outRight;
    lastKept_ = i;
    if (i == last) BuildCap(i, d0, -n0, inRight, inLeft);
}

void LineRenderer::Rebuild() {
    const int n = positionCount();
    const float tolerance = DropTolerance();
    if (builtCaps_ != numCapVertices || builtCorners_ != numCornerVertices ||
        builtTolerance_ != tolerance) {
        builtCaps_ = numCapVertices;
        builtCorners_ = numCornerVertices;
        builtTolerance_ = tolerance;
        validPoints_ = 0;
    }
    if (n < 2) {
        outline_.clear();
        triangles_.clear();
        marks_.clear();
        distances_.assign(points_.size(), 0.0f);
        validPoints_ = 0;
        lastRebuilt_ = 0;
        return;
    }
    // Positions before `from` keep what was built for them; the last built one was an end,
    // which more positions turn into a joint (validPoints_ never counts it).
    int from = std::min({validPoints_, n - 1, static_cast<int>(marks_.size()) - 1});
    // A start made of repeated positions took its direction from later ones.
    if (from > 0 && distances_[from] <= 1e-6f) from = 0;
    from = std::max(from, 0);
    const Mark mark = from > 0 ? marks_[from] : Mark{};
    outline_.resize(mark.vertices);
    triangles_.resize(mark.triangles);
    leftTail_ = mark.leftTail;
    rightTail_ = mark.rightTail;
    prevLeft_ = mark.prevLeft;
    prevRight_ = mark.prevRight;
    lastKept_ = mark.lastKept;
    marks_.resize(n);
    distances_.resize(n);
    distances_[0] = 0.0f;
    for (int i = std::max(from, 1); i < n; ++i) {
        distances_[i] = distances_[i - 1] + Vec2::Distance(points_[i], points_[i - 1]);
    }
    for (int i = from; i < n; ++i) {
        marks_[i] = {outline_.size(), triangles_.size(), leftTail_, rightTail_,
                     prevLeft_,       prevRight_,        lastKept_};
        if (i == 0) {
            BuildStart();
        } else {
            BuildPoint(i);
        }
    }
    validPoints_ = n - 1;
    lastRebuilt_ = static_cast<int>(outline_.size() - mark.vertices);
}

void LineRenderer::BuildMesh(float fringe, std::vector<Vertex>& vertices,
                             std::vector<int>& indices) {
    vertices.clear();
    indices.clear();
    if (validPoints_ != positionCount() - 1 || builtCaps_ != numCapVertices ||
        builtCorners_ != numCornerVertices || builtTolerance_ != DropTolerance() ||
        static_cast<int>(marks_.size()) != positionCount()) {
        Rebuild();
    }
    if (positionCount() < 2) return;
    const float total = distances_.back();
    const bool uniformWidth = widthCurve_.constant();
    const bool uniformColor = colorGradient.constant();
    const float constantHalf = 0.5f * widthCurve_.Evaluate(0.0f) * widthMultiplier_;
    const Color constantColor = colorGradient.Evaluate(0.0f);
    vertices.resize(outline_.size());
    for (size_t k = 0; k < outline_.size(); ++k) {
        const OutlineVertex& o = outline_[k];
        const float t = total > 0.0f ? distances_[o.point] / total : 0.0f;
        const float half =
            uniformWidth ? constantHalf : 0.5f * widthCurve_.Evaluate(t) * widthMultiplier_;
        Color c = uniformColor ? constantColor : colorGradient.Evaluate(t);
        // The fringe straddles the edge: half a pixel in, half out, so the width stays true.
        const float body = std::max(half - fringe * 0.5f, 0.0f);
        Vec2 p = o.center + o.offset * body;
        if (o.fringe) {
            p += o.fringeDir * fringe;
            c.a = 0.0f;
        }
        vertices[k] = {p, c, {}};
    }
    indices = triangles_;
}

void LineRenderer::Draw(RenderContext& ctx) {
    if (positionCount() < 2) return;
    float fringe = ctx.worldPixel();
    const Transform& t = transform();
    if (!useWorldSpace) {
        Vec2 s = t.lossyScale();
        float scale = std::max(std::abs(s.x), std::abs(s.y));
        if (scale > 1e-6f) fringe /= scale;
    }
    BuildMesh(fringe, scratch_, scratchIndices_);
    if (!useWorldSpace) {
        for (Vertex& v : scratch_)
            v.position = t.TransformPoint(v.position);
    }
    ctx.SubmitWorld(kNoTexture, scratch_, scratchIndices_);
}

}  // namespace engine
