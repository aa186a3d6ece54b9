/*
 * Grows a drawn line point by point and keeps its main renderer, extra strokes and colliders in
 * step with the stored points. Awake fills in parts that the data left out and takes the starting
 * width from the renderer. AddPoint then does the main work: it filters a point by distance,
 * stores it, and passes it to a new circle collider, the renderer, the strokes and the edge
 * collider. Width belongs before the points, because a circle takes its radius when it is added.
 */
#include "game/LineScript.h"

#include <cmath>

#include "engine/assets/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"

using engine::Vec2;

namespace {

// A slow wobble in -1..1 along the point indices: a crayon's grain drifts, it does not jump.
float Wander(int index, float phase) {
    float i = static_cast<float>(index);
    // The weights 0.6 and 0.4 add up to 1, which keeps the sum within -1..1. With phase 0, index 0
    // gives about 0.40 and index 1 about 0.62, a small step between neighbours.
    return 0.6f * std::sin(i * 0.41f + phase) + 0.4f * std::sin(i * 0.17f + 1.7f + phase * 0.5f);
}

template <class T>
T* ComponentOf(engine::GameObject* go) {
    // Null passes straight through, so a reference that names nothing ends as a null part, which
    // FindParts can still fill.
    return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace

void LineScript::ReadFields(const engine::FieldReader& f) {
    lineRenderer = ComponentOf<engine::LineRenderer>(f.Reference("lineRenderer"));
    edgeCollider = ComponentOf<engine::EdgeCollider2D>(f.Reference("edgeCollider"));
    rigidBody = ComponentOf<engine::Rigidbody2D>(f.Reference("rigidBody"));
    pointsMinDistance = f.Float("pointsMinDistance", pointsMinDistance);
    for (const auto& record : f.RecordList("strokes")) {
        Stroke stroke;
        stroke.renderer = ComponentOf<engine::LineRenderer>(record->Reference("renderer"));
        stroke.widthScale = record->Float("widthScale", stroke.widthScale);
        stroke.jitter = record->Float("jitter", stroke.jitter);
        stroke.phase = record->Float("phase", stroke.phase);
        // AddStrokePoint and SetLineWidth use stroke.renderer without a null check, so a stroke
        // lacking one must not enter the list. Code that fills strokes directly has to keep the
        // same rule.
        if (!stroke.renderer) {
            record->Error("renderer", "names no object with a LineRenderer; stroke ignored");
            continue;
        }
        strokes.push_back(stroke);
    }
}

void LineScript::Awake() {
    FindParts();
}

void LineScript::FindParts() {
    // A line built in code, or a template that leaves the references out, uses its own parts.
    if (!lineRenderer) lineRenderer = gameObject().GetComponent<engine::LineRenderer>();
    if (!edgeCollider) edgeCollider = gameObject().GetComponent<engine::EdgeCollider2D>();
    if (!rigidBody) rigidBody = gameObject().GetComponent<engine::Rigidbody2D>();
    if (lineRenderer) lineWidth_ = lineRenderer->startWidth();
}

void LineScript::AddPoint(Vec2 newPoint) {
    // The first point has no predecessor and is accepted at once. The test is strict: with a
    // minimum of 0.5, a point 0.3 away is dropped and one exactly 0.5 away is kept.
    if (pointsCount > 0 && Vec2::Distance(newPoint, GetLastPoint()) < pointsMinDistance) return;
    points.push_back(newPoint);
    ++pointsCount;

    auto* circle = gameObject().AddComponent<engine::CircleCollider2D>();
    if (edgeCollider) {
        // The circles are part of the same surface as the edge: same material, same density.
        circle->SetSharedMaterial(edgeCollider->sharedMaterial());
        circle->SetDensity(edgeCollider->density());
    }
    circle->SetOffset(newPoint);
    circle->SetRadius(circleColliderRadius);

    if (lineRenderer) {
        // The count grows first so that index pointsCount - 1 exists when the position is written.
        lineRenderer->SetPositionCount(pointsCount);
        lineRenderer->SetPosition(pointsCount - 1, newPoint);
    }
    for (const Stroke& stroke : strokes)
        AddStrokePoint(stroke);

    if (edgeCollider && pointsCount >= 2) {
        // Appending is right only if the edge holds all points but the newest. Otherwise, as when
        // the second point arrives and the edge is still empty, the whole list is set; from the
        // third point on (2 == 3 - 1) the append path takes over.
        if (edgeCollider->pointCount() == pointsCount - 1) {
            edgeCollider->AppendPoint(newPoint);
        } else {
            edgeCollider->SetPoints(points);
        }
    }
}

void LineScript::AddStrokePoint(const Stroke& stroke) {
    Vec2 p = points.back();
    // The first point has no direction to step aside from, so it stays exactly on the line.
    if (stroke.jitter != 0.0f && pointsCount >= 2) {
        Vec2 along = (p - points[pointsCount - 2]).Normalized();
        // The direction turned a quarter turn to the left: (1, 0) becomes (0, 1). With jitter 0.1,
        // width 0.2 and a wander of 0.5 the point moves 0.01 along it.
        Vec2 side{-along.y, along.x};
        p += side * (stroke.jitter * lineWidth_ * Wander(pointsCount - 1, stroke.phase));
    }
    stroke.renderer->AddPosition(p);
}

Vec2 LineScript::GetLastPoint() const {
    if (lineRenderer && lineRenderer->positionCount() > 0) {
        return lineRenderer->GetPosition(lineRenderer->positionCount() - 1);
    }
    return points.empty() ? Vec2{} : points.back();
}

void LineScript::UsePhysics(bool usePhysics) {
    if (!rigidBody) return;
    rigidBody->SetBodyType(usePhysics ? engine::RigidbodyType2D::Dynamic
                                      : engine::RigidbodyType2D::Kinematic);
}

void LineScript::SetLineWidth(float width) {
    // Kept even without a renderer, since AddStrokePoint scales the jitter by it. Stroke points
    // already placed keep their old offset.
    lineWidth_ = width;
    if (lineRenderer) lineRenderer->SetWidth(width, width);
    for (const Stroke& stroke : strokes) {
        stroke.renderer->SetWidth(width * stroke.widthScale, width * stroke.widthScale);
    }
    // Used by AddPoint for later circles; the ones already on the object are not resized here. A
    // width of 0.2 gives a radius of 0.1.
    circleColliderRadius = width * 0.5f;
    if (edgeCollider) edgeCollider->SetEdgeRadius(width * 0.5f);
}

void LineScript::SetLineColor(const engine::Gradient& gradient) {
    if (lineRenderer) lineRenderer->colorGradient = gradient;
}
