#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "engine/render/Gradient.h"

namespace engine {
class EdgeCollider2D;
class LineRenderer;
class Rigidbody2D;
}  // namespace engine

// One drawn line: the points accepted so far, drawn as they arrive, and the physics shape that
// goes with them. The finished line is one rigid body with an edge collider through all points
// plus a circle collider per point, both as thick as the drawn line, so the body is a chain of
// capsules. Points, collider offsets and renderer positions are world coordinates: the line
// object sits where its local space is the world's.
//
// Adding a point costs the same however long the line is: the renderer and the edge collider
// each take just the new end.
class LineScript : public engine::Component {
public:
    // An extra stroke drawn through the same points: the crayon's rough edge, its waxy core,
    // the grain of the paper showing through.
    struct Stroke {
        engine::LineRenderer* renderer = nullptr;
        // Its width as a fraction of the line's width.
        float widthScale = 0.5f;
        // How far its points wander sideways, as a fraction of the line's width (0: none). The
        // wander is a fixed function of the point's index, so a line always looks the same.
        float jitter = 0.0f;
        // Shifts the wander along the line, so two wandering strokes do not move together.
        float phase = 0.0f;
    };

    engine::LineRenderer* lineRenderer = nullptr;
    engine::EdgeCollider2D* edgeCollider = nullptr;
    engine::Rigidbody2D* rigidBody = nullptr;
    std::vector<Stroke> strokes;

    // The accepted points, in drawing order, and their number.
    std::vector<engine::Vec2> points;
    int pointsCount = 0;
    // The smallest distance between two successive points, world units.
    float pointsMinDistance = 0.1f;
    // Half the line's width, world units.
    float circleColliderRadius = 0.1f;

    // Appends the point unless it lies closer than pointsMinDistance to the last one.
    void AddPoint(engine::Vec2 newPoint);
    // The last position the renderer holds.
    engine::Vec2 GetLastPoint() const;
    // false: the body is held where it is (kinematic); true: it falls and collides.
    void UsePhysics(bool usePhysics);
    void SetLineWidth(float width);
    void SetPointsMinDistance(float distance) { pointsMinDistance = distance; }
    void SetLineColor(const engine::Gradient& gradient);

    void ReadFields(const engine::FieldReader& fields) override;
    const char* typeName() const override { return "LineScript"; }

protected:
    void Awake() override;

private:
    void AddStrokePoint(const Stroke& stroke);
    void FindParts();

    float lineWidth_ = 0.2f;
};
