#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/Gradient.h"
#include "engine/render/Renderer.h"
#include "engine/render/Vertex.h"

namespace engine {

// A thick polyline through its positions, with width and colour along its length, round caps
// and joins, and antialiased edges (a one-pixel fringe fading to transparent).
//
// The mesh outline is built incrementally: appending a point (AddPosition, or growing the
// count by one and setting the last position) rebuilds only the last joint and the end cap,
// so a line the player is drawing costs the same per frame however long it is.
class LineRenderer : public Renderer {
public:
    // Positions are world coordinates (true) or local to the object's transform (false).
    bool useWorldSpace = true;
    // Round caps: vertices added on each end's half circle (0: flat ends).
    int numCapVertices = 0;
    // Round joins: vertices added on the outside of each bend (0: mitred joins).
    int numCornerVertices = 0;

    // Width in world units along the line: widthCurve(t) x widthMultiplier, t the fraction
    // of the length from the start.
    void SetWidth(float startWidth, float endWidth);
    float startWidth() const { return widthCurve_.Evaluate(0.0f) * widthMultiplier_; }
    float endWidth() const { return widthCurve_.Evaluate(1.0f) * widthMultiplier_; }
    void SetWidthCurve(const AnimationCurve& curve, float multiplier = 1.0f);
    const AnimationCurve& widthCurve() const { return widthCurve_; }
    float widthMultiplier() const { return widthMultiplier_; }

    // Colour along the line (same t as the width).
    void SetColors(Color start, Color end) { colorGradient = Gradient::TwoColor(start, end); }
    Color startColor() const { return colorGradient.Evaluate(0.0f); }
    Color endColor() const { return colorGradient.Evaluate(1.0f); }
    Gradient colorGradient;

    int positionCount() const { return static_cast<int>(points_.size()); }
    // Growing keeps the existing positions and repeats the last one (or the origin).
    void SetPositionCount(int count);
    void SetPosition(int index, Vec2 position);
    Vec2 GetPosition(int index) const;
    void SetPositions(std::span<const Vec2> positions);
    // Appends one position without rebuilding the line.
    void AddPosition(Vec2 position);
    const std::vector<Vec2>& positions() const { return points_; }

    // The triangles of the current line in the space of its positions, `fringe` world units of
    // antialiasing fringe around it (0: none). For tests and tools; Draw uses it too.
    void BuildMesh(float fringe, std::vector<Vertex>& vertices, std::vector<int>& indices);
    // How many outline vertices the last rebuild recomputed (shows the incremental path).
    int lastRebuiltVertices() const { return lastRebuilt_; }

    void Draw(RenderContext& ctx) override;
    const char* typeName() const override { return "LineRenderer"; }

private:
    // One outline vertex: its place is center + offset x half width (+ fringeDir x fringe for
    // the transparent ring vertex that follows every edge vertex).
    struct OutlineVertex {
        Vec2 center;
        Vec2 offset;
        Vec2 fringeDir;
        int point;  // the position it belongs to (its width and colour)
        bool fringe;
    };
    // The outline before a position's part was built: restoring it undoes that part and all
    // after it.
    struct Mark {
        size_t vertices = 0;
        size_t triangles = 0;
        int leftTail = -1;
        int rightTail = -1;
        int prevLeft = -1;
        int prevRight = -1;
        int lastKept = 0;
    };

    void Invalidate(int fromPoint);
    void Rebuild();
    void BuildPoint(int i);
    void BuildStart();
    // The end at position i: `direction` points away from the line, `normal` towards `left`.
    void BuildCap(int i, Vec2 direction, Vec2 normal, int left, int right);
    // An edge vertex and its fringe partner; returns the edge vertex.
    int AddEdge(int point, Vec2 offset, Vec2 fringeDir);
    int AddInterior(int point);
    // Continues a side's fringe strip to `vertex`.
    void ExtendSide(int& tail, int vertex);
    void FringeQuad(int a, int b);
    Vec2 Direction(int segment) const;
    // How far an inner position may lie off the mesh's straight run and still be left out.
    float DropTolerance() const;
    // Whether inner position i, and those left out since the last kept one, lie on the
    // straight run from that one to position i + 1.
    bool Droppable(int i) const;
    // Into position i from the last kept one.
    Vec2 DirectionInto(int i) const;

    std::vector<Vec2> points_;
    std::vector<float> distances_;
    AnimationCurve widthCurve_{0.1f};
    float widthMultiplier_ = 1.0f;

    std::vector<OutlineVertex> outline_;
    std::vector<int> triangles_;
    std::vector<Mark> marks_;  // marks_[i]: before position i was built
    int validPoints_ = 0;      // positions whose built part still holds
    int builtCaps_ = -1;
    int builtCorners_ = -1;
    int leftTail_ = -1;
    int rightTail_ = -1;
    int prevLeft_ = -1;
    int prevRight_ = -1;
    int lastKept_ = 0;
    float builtTolerance_ = -1.0f;
    int lastRebuilt_ = 0;
    std::vector<Vertex> scratch_;
    std::vector<int> scratchIndices_;
};

}  // namespace engine
