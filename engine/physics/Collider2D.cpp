/*
 * Turns the pieces a subclass describes into Box2D fixtures and answers point, circle and sweep
 * queries against them. Setters store a value and queue the collider, so several changes can share
 * one rebuild. CreateFixtures and AppendFixtures both feed AddFixtures, which bakes offset and
 * scale into body-space points and drops pieces Box2D cannot take. Queries measure to the
 * geometric surface, without Box2D's skin. OverlapPoint and bounds sync the world first;
 * TouchesCircle and CastCircle read the fixtures as they stand.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Box2DConversions.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

using box2d::FromB2;
using box2d::kDegToRad;
using box2d::ToB2;

// Half the thickness of the core of a thick edge; the rest of its radius is rounding.
constexpr float kCapsuleCore = 0.005f;
// Polygon corners closer than this are one corner (Box2D welds them and would fail).
constexpr float kWeld = b2_linearSlop;

uint64_t NextCreationId() {
    static uint64_t next = 0;
    return ++next;
}

// Maps a point of the collider's object space into its body's frame.
struct Placement {
    float a = 1, b = 0, c = 0, d = 1;
    Vec2 t{};
    Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + t.x, c * p.x + d * p.y + t.y}; }
    // This map, then `outer`.
    Placement Then(const Placement& outer) const {
        // The order matters. In one dimension, scale 2 and shift 1 followed by scale 3 and shift 5
        // gives scale 6 and shift 3 * 1 + 5 = 8, so 1 maps to 14 either way.
        Placement r;
        r.a = outer.a * a + outer.b * c;
        r.b = outer.a * b + outer.b * d;
        r.c = outer.c * a + outer.d * c;
        r.d = outer.c * b + outer.d * d;
        r.t = outer.Apply(t);
        return r;
    }
};

// The body sits at `frame`'s world position and rotation; scale is baked into the shapes.
Placement PlacementIn(const Transform& collider, const Transform& frame) {
    // Walks up from the collider and stops before `frame`, applying each parent's map after its
    // child's. When the collider sits on `frame` itself the loop does nothing and only the scale
    // below applies.
    Placement m;
    for (const Transform* t = &collider; t && t != &frame; t = t->parent()) {
        Vec2 s = t->localScale();
        float r = t->localRotation() * kDegToRad;
        float cs = std::cos(r), sn = std::sin(r);
        Placement local{cs * s.x, -sn * s.y, sn * s.x, cs * s.y, t->localPosition()};
        m = m.Then(local);
    }
    // A body has no scale of its own, so the frame's scale must go into the points.
    Vec2 s = frame.lossyScale();
    return m.Then(Placement{s.x, 0, 0, s.y, {}});
}

// Convex hull (counter-clockwise, no collinear corners) of points Box2D can take as a polygon;
// false when they are too few, too close together or too flat.
bool ConvexHull(std::vector<b2Vec2>& pts) {
    for (const b2Vec2& p : pts) {
        if (!p.IsValid()) return false;
    }
    std::vector<b2Vec2> unique;
    for (const b2Vec2& p : pts) {
        bool close = std::any_of(unique.begin(), unique.end(), [&](const b2Vec2& q) {
            return b2DistanceSquared(p, q) < kWeld * kWeld;
        });
        if (!close) unique.push_back(p);
    }
    // The limit counts distinct points before the hull is taken, so too many points fail even if
    // some lie inside.
    if (unique.size() < 3 || unique.size() > b2_maxPolygonVertices) return false;
    std::sort(unique.begin(), unique.end(), [](const b2Vec2& p, const b2Vec2& q) {
        return p.x < q.x || (p.x == q.x && p.y < q.y);
    });
    auto cross = [](const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
        return b2Cross(a - o, b - o);
    };
    // Monotone chain: the lower side is built left to right, then the upper side right to left.
    // Popping on a cross product of 0 as well is what removes collinear corners.
    std::vector<b2Vec2> hull(unique.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < unique.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], unique[i]) <= 0.0f)
            --k;
        hull[k++] = unique[i];
    }
    // Starts at the second to last point, as the last one already ends the lower side. `lower`
    // keeps the pops from eating into that side.
    for (size_t i = unique.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], unique[i]) <= 0.0f)
            --k;
        hull[k++] = unique[i];
    }
    // The chain closes on its starting point, so the repeat is dropped: a square ends with k = 5
    // and keeps 4 corners.
    hull.resize(k > 1 ? k - 1 : k);
    if (hull.size() < 3) return false;
    float area = 0.0f;
    for (size_t i = 0; i < hull.size(); ++i)
        area += b2Cross(hull[i], hull[(i + 1) % hull.size()]);
    if (area * 0.5f < 1e-5f) return false;
    pts = std::move(hull);
    return true;
}

// The part of a shape's radius that belongs to its geometry (Box2D adds a thin skin to
// polygons and edges for the solver; queries leave it out).
float GeometricRadius(const b2Shape& shape) {
    switch (shape.GetType()) {
        case b2Shape::e_circle:
            return shape.m_radius;
        case b2Shape::e_polygon:
            // Gives back the rounding AddFixtures put on top of the skin. The clamp matters for
            // capsules thinner than kCapsuleCore, whose radius is less than one skin.
            return std::max(0.0f, shape.m_radius - b2_polygonRadius);
        default:
            return 0.0f;
    }
}

}  // namespace

Collider2D::Collider2D() : creationId_(NextCreationId()) {}

Collider2D::~Collider2D() {
    // Fixtures hold a raw pointer to this collider, so the world must let go of it before it dies.
    if (world_) world_->DetachCollider(*this, false, true);
}

void Collider2D::OnEnable() {
    if (PhysicsWorld2D* world = PhysicsWorld2D::Instance()) world->AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (world_) world_->DetachCollider(*this, false, false);
}

void Collider2D::SetIsTrigger(bool trigger) {
    // Without this return, setting the same value again would end live contacts.
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    // A contact does not change its kind: the old ones end here, new ones begin next step.
    if (world_) world_->DetachCollider(*this, true, false);
    MarkShapeChanged();
}

void Collider2D::SetOffset(Vec2 offset) {
    offset_ = offset;
    MarkShapeChanged();
}

void Collider2D::SetSharedMaterial(const PhysicsMaterial2D& material) {
    material_ = material;
    MarkShapeChanged();
}

void Collider2D::SetDensity(float density) {
    density_ = density;
    MarkShapeChanged();
}

// Searches the hierarchy afresh instead of reading attached_, so the answer does not wait for a
// sync. An inactive body is passed over and one further up can take its place.
Rigidbody2D* Collider2D::attachedRigidbody() const {
    for (Transform* t = &transform(); t; t = t->parent()) {
        Rigidbody2D* rb = t->gameObject().GetComponent<Rigidbody2D>();
        if (rb && rb->isActiveAndEnabled()) return rb;
    }
    return nullptr;
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    if (!world_ || !isActiveAndEnabled()) return false;
    world_->SyncTransforms();
    // With radius 0 a point exactly on the boundary counts as inside.
    return TouchesCircle(worldPoint, 0.0f, nullptr);
}

Bounds2D Collider2D::bounds() const {
    if (world_) world_->SyncTransforms();
    bool any = false;
    b2AABB box;
    for (b2Fixture* f : fixtures_) {
        const b2Shape& shape = *f->GetShape();
        b2AABB piece;
        shape.ComputeAABB(&piece, f->GetBody()->GetTransform(), 0);
        // ComputeAABB grows the box by the full radius; only the skin is taken off again, so real
        // rounding stays in the bounds.
        float skin = shape.m_radius - GeometricRadius(shape);
        piece.lowerBound += b2Vec2(skin, skin);
        piece.upperBound -= b2Vec2(skin, skin);
        if (any) {
            box.Combine(piece);
        } else {
            box = piece;
            any = true;
        }
    }
    if (!any) {
        Vec2 p = transform().position();
        return {p, p};
    }
    return {FromB2(box.lowerBound), FromB2(box.upperBound)};
}

// One flag covers all fields, so the first bad field silences later ones, and repeated rebuilds do
// not flood the log.
void Collider2D::ReportBadField(const char* field, const std::string& problem) const {
    if (reportedBadField_) return;
    reportedBadField_ = true;
    Log::Error(std::string(typeName()) + " on '" + gameObject().path() + "': " + field + ": " +
               problem);
}

namespace {

// How far the point lies outside the fixture's shape (negative inside); `out` gets the closest
// points of the shape's core.
float GapToPoint(const b2Fixture& f, b2Vec2 point, b2DistanceOutput& out) {
    const b2Shape& shape = *f.GetShape();
    b2DistanceInput in;
    in.proxyA.Set(&shape, 0);
    in.proxyB.Set(&point, 1, 0.0f);
    in.transformA = f.GetBody()->GetTransform();
    in.transformB.SetIdentity();
    // Measures between cores, then subtracts the geometric radius: a point 2 from the centre of a
    // 0.5 circle has gap 1.5. A polygon's core is solid, so a point within it gives minus the
    // rounding, not its depth.
    in.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2Distance(&out, &cache, &in);
    return out.distance - GeometricRadius(shape);
}

}  // namespace

bool Collider2D::FixtureTouchesCircle(const b2Fixture& fixture, Vec2 center, float radius) {
    b2DistanceOutput out;
    return GapToPoint(fixture, ToB2(center), out) <= radius;
}

bool Collider2D::TouchesCircle(Vec2 center, float radius, Vec2* closest,
                               const std::vector<b2Fixture*>* near) const {
    bool touching = false;
    float bestGap = std::numeric_limits<float>::max();
    b2Vec2 point = ToB2(center);
    for (b2Fixture* f : fixtures_) {
        // The binary search needs `near` sorted by pointer value.
        if (near && !std::binary_search(near->begin(), near->end(), f)) continue;
        b2DistanceOutput out;
        float gap = GapToPoint(*f, point, out);
        if (gap > radius || gap >= bestGap) continue;
        touching = true;
        bestGap = gap;
        // The core point is pushed out to the surface: for a 0.5 circle at the origin and a centre
        // at (2, 0) this gives (0.5, 0). A centre within the core has no direction to push in, so
        // it is its own closest point.
        if (closest) {
            Vec2 core = FromB2(out.pointA);
            Vec2 away = (center - core).Normalized();
            *closest = out.distance > 0.0f ? core + away * GeometricRadius(*f->GetShape()) : center;
        }
    }
    return touching;
}

bool Collider2D::CastCircle(Vec2 origin, float radius, Vec2 translation, float* fraction,
                            Vec2* normal, const std::vector<b2Fixture*>* near) const {
    bool hit = false;
    // Above any possible fraction, so a hit at exactly 1 still counts.
    float best = 2.0f;
    b2Vec2 point = ToB2(origin);
    for (b2Fixture* f : fixtures_) {
        if (near && !std::binary_search(near->begin(), near->end(), f)) continue;
        const b2Shape& shape = *f->GetShape();
        float g = GeometricRadius(shape);
        float lambda = 0.0f;
        b2Vec2 n;
        // Box2D's polygon ray cast ignores rounding, so a rounded polygon takes the sweep below
        // even for a plain ray. A circle's ray cast does use its radius.
        if (radius <= 0.0f && (shape.GetType() == b2Shape::e_circle || g <= 0.0f)) {
            // A ray against a plain shape: exact.
            b2RayCastInput in;
            in.p1 = point;
            in.p2 = point + ToB2(translation);
            in.maxFraction = 1.0f;
            b2RayCastOutput out;
            if (!f->RayCast(&out, in, 0)) continue;
            lambda = out.fraction;
            n = out.normal;
        } else {
            // b2ShapeCast stops where the distance between the cores reaches the sum of both
            // radii less one polygon skin (and treats radii below a skin as a skin); choose
            // them so that it stops where the circle meets the geometric surface.
            float rb = std::max(radius, b2_polygonRadius);
            // With radius 0.5 and g 0.2, rb is 0.5 and ra is 0.2 plus a skin; their sum less one
            // skin is 0.7, which is radius + g.
            float ra = std::max(0.0f, radius + g + b2_polygonRadius - rb);
            b2ShapeCastInput in;
            in.proxyA.Set(&shape, 0);
            // Replaces the radius Set copied from the shape, which includes the skin.
            in.proxyA.m_radius = ra;
            in.proxyB.Set(&point, 1, rb);
            in.transformA = f->GetBody()->GetTransform();
            in.transformB.SetIdentity();
            in.translationB = ToB2(translation);
            b2ShapeCastOutput out;
            if (!b2ShapeCast(&out, &in) || out.lambda > 1.0f) continue;
            lambda = out.lambda;
            n = out.normal;
        }
        if (lambda < best) {
            best = lambda;
            hit = true;
            *normal = FromB2(n);
        }
    }
    if (hit) *fraction = best;
    return hit;
}

// Builds everything and discards the first pieces, which is right for any subclass but costs as
// much as a full build.
void Collider2D::BuildShapesFrom(size_t first, std::vector<Shape>& out) const {
    std::vector<Shape> all;
    BuildShapes(all);
    for (size_t i = first; i < all.size(); ++i) {
        out.push_back(std::move(all[i]));
    }
}

// Adds to fixtures_ without clearing it, so old fixtures must be destroyed first. builtShapes_
// counts the pieces described, not the fixtures made: if one of 3 pieces is dropped it is still 3,
// and appending resumes at the right index.
void Collider2D::CreateFixtures(b2Body* body, const Transform& frame) {
    std::vector<Shape> shapes;
    BuildShapes(shapes);
    builtShapes_ = shapes.size();
    shapesAppended_ = false;
    AddFixtures(body, frame, shapes);
}

void Collider2D::AppendFixtures(const Transform& frame) {
    shapesAppended_ = false;
    // With no body there is nothing to extend; CreateFixtures builds all pieces anyway.
    if (!body_) return;
    std::vector<Shape> shapes;
    BuildShapesFrom(builtShapes_, shapes);
    builtShapes_ += shapes.size();
    AddFixtures(body_, frame, shapes);
}

void Collider2D::AddFixtures(b2Body* body, const Transform& frame,
                             const std::vector<Shape>& shapes) {
    if (shapes.empty()) return;
    Placement place = PlacementIn(transform(), frame);
    Vec2 s = transform().lossyScale();
    // A circle cannot become an ellipse, so the larger axis wins: radius 0.5 under scale (2, -3)
    // becomes 1.5.
    float radiusScale = std::max(std::fabs(s.x), std::fabs(s.y));

    b2FixtureDef def;
    // Negative values and NaN become 0 in these three lines, so the finite check below is left to
    // catch infinity, which leaves the pieces without fixtures.
    def.friction = std::max(0.0f, material_.friction);
    def.restitution = std::max(0.0f, material_.bounciness);
    def.density = density_ > 0.0f ? density_ : 0.0f;
    def.isSensor = isTrigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    if (!std::isfinite(def.friction) || !std::isfinite(def.restitution) ||
        !std::isfinite(def.density)) {
        ReportBadField("sharedMaterial", "friction, bounciness and density must be finite");
        return;
    }

    auto add = [&](const b2Shape& shape) {
        // CreateFixture clones the shape, so the callers' local shapes may go out of scope
        // afterwards.
        def.shape = &shape;
        fixtures_.push_back(body->CreateFixture(&def));
    };
    for (const Shape& piece : shapes) {
        float r = piece.radius * radiusScale;
        if (!std::isfinite(r) || r < 0.0f) continue;
        std::vector<b2Vec2> pts;
        // The offset is added before placement, so it scales and turns with the object: (1, 0)
        // under scale 2 shifts by 2.
        for (Vec2 p : piece.points)
            pts.push_back(ToB2(place.Apply(p + offset_)));
        if (!std::all_of(pts.begin(), pts.end(), [](const b2Vec2& p) { return p.IsValid(); })) {
            continue;
        }
        switch (piece.kind) {
            case Shape::Kind::Circle: {
                if (pts.empty()) break;
                b2CircleShape circle;
                circle.m_p = pts[0];
                circle.m_radius = r;
                add(circle);
                break;
            }
            case Shape::Kind::Polygon: {
                // The hull also restores counter-clockwise order, which a mirroring scale
                // reverses.
                if (!ConvexHull(pts)) break;
                b2PolygonShape polygon;
                polygon.Set(pts.data(), static_cast<int32>(pts.size()));
                polygon.m_radius = b2_polygonRadius + r;
                add(polygon);
                break;
            }
            case Shape::Kind::Segment: {
                // Ends this close make no usable direction or edge.
                if (pts.size() < 2 || b2Distance(pts[0], pts[1]) < b2_linearSlop) break;
                if (r <= 0.0f) {
                    b2EdgeShape edge;
                    edge.SetTwoSided(pts[0], pts[1]);
                    add(edge);
                    break;
                }
                // A capsule: a thin box along the segment, rounded out to the full radius
                // (on top of the usual skin, so r is the thickness a body rests on).
                b2Vec2 along = pts[1] - pts[0];
                along.Normalize();
                b2Vec2 side(-along.y * kCapsuleCore, along.x * kCapsuleCore);
                // Counter-clockwise: for (0, 0) to (1, 0), side is (0, 0.005) and the box starts
                // at (0, -0.005).
                b2Vec2 box[4] = {pts[0] - side, pts[1] - side, pts[1] + side, pts[0] + side};
                b2PolygonShape capsule;
                capsule.Set(box, 4);
                // The core already supplies part of the thickness: for r = 0.1, 0.005 of core plus
                // 0.095 of rounding.
                capsule.m_radius = b2_polygonRadius + r - kCapsuleCore;
                add(capsule);
                break;
            }
        }
    }
}

// Must run while the body still exists, since Box2D frees a body's fixtures with it, and outside a
// world step, when Box2D forbids the change.
void Collider2D::DestroyFixtures() {
    for (b2Fixture* f : fixtures_)
        f->GetBody()->DestroyFixture(f);
    fixtures_.clear();
}

// Makes Box2D put existing contacts through the filter again and look for new pairs, for when
// something the filter reads, such as layer_, changes without a rebuild.
void Collider2D::RefilterFixtures() {
    for (b2Fixture* f : fixtures_)
        f->Refilter();
}

void Collider2D::QueueSync() {
    // Outside a world nothing is queued, but the flags set by the caller remain.
    if (world_) world_->QueueCollider(*this);
}

}  // namespace engine
