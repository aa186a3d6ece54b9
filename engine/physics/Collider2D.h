#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "engine/physics/Bounds2D.h"
#include "engine/physics/PhysicsMaterial2D.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld2D;
class Rigidbody2D;
class Transform;

// A shape its object takes part in physics with. It belongs to the nearest active Rigidbody2D
// on its object or a parent; with none it is static. Its object's lossyScale scales the shape
// (radii by the larger of |x| and |y|). A trigger senses overlaps (OnTriggerEnter2D / Stay /
// Exit) but blocks nothing. Disabling the component takes it out of the simulation; a change to
// any shape property rebuilds it before the next step or query.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    // Turning a collider into a trigger or back ends its current contacts (exit messages now)
    // and starts fresh ones with the next step.
    void SetIsTrigger(bool trigger);
    // Shift of the shape in the object's own space.
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    const PhysicsMaterial2D& sharedMaterial() const { return material_; }
    void SetSharedMaterial(const PhysicsMaterial2D& material);
    float friction() const { return material_.friction; }
    float bounciness() const { return material_.bounciness; }
    // kg per square metre, for the body's automatic mass; negative values are taken as 0.
    float density() const { return density_; }
    void SetDensity(float density);

    // The body this collider moves with; null for a static collider.
    Rigidbody2D* attachedRigidbody() const;
    // Whether the world point lies inside the shape.
    bool OverlapPoint(Vec2 worldPoint) const;
    // The world-space box around the shape (empty, at the object's position, when it has none).
    Bounds2D bounds() const;

    // Increases with every collider made: the order contacts are delivered and query results
    // are sorted in.
    uint64_t creationId() const { return creationId_; }

    // A convex piece of a collider in the collider's own unscaled space (offset not applied).
    struct Shape {
        enum class Kind {
            Circle,   // points[0] is the centre
            Polygon,  // convex, at most 8 points; rounded by `radius`
            Segment,  // points[0] to points[1], thickened by `radius`
        };
        Kind kind = Kind::Circle;
        std::vector<Vec2> points;
        float radius = 0.0f;
    };

protected:
    Collider2D();

    // The pieces of the collider's shape; nothing when it has none (for example too few points).
    virtual void BuildShapes(std::vector<Shape>& out) const = 0;
    // Call after any change to what BuildShapes produces.
    void MarkShapeChanged() {
        shapeDirty_ = true;
        QueueSync();
    }
    // --- Growing shapes (a line being drawn) ---
    // The pieces BuildShapes would produce from piece `first` on. Override where that is cheaper
    // than building them all.
    virtual void BuildShapesFrom(size_t first, std::vector<Shape>& out) const;
    // Call instead of MarkShapeChanged when pieces were only added after the existing ones: the
    // next sync makes fixtures for the new pieces alone (a full rebuild still wins if one is due).
    void MarkShapesAppended() {
        shapesAppended_ = true;
        QueueSync();
    }
    // Logs an error about this collider's field, once per collider. Only while attached to an
    // object (BuildShapes is).
    void ReportBadField(const char* field, const std::string& problem) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld2D;
    friend class Physics2D;

    // Closest distance test against the shape: true when a circle at `center` with `radius`
    // touches it; `closest` gets the nearest surface point. With `near` (sorted), only those of
    // its fixtures are looked at: the ones whose boxes meet the query's box (the others cannot
    // touch it, so the answer is the same).
    bool TouchesCircle(Vec2 center, float radius, Vec2* closest,
                       const std::vector<b2Fixture*>* near = nullptr) const;
    // The same test against one of its fixtures.
    static bool FixtureTouchesCircle(const b2Fixture& fixture, Vec2 center, float radius);
    // Sweeps a circle from `origin` by `translation`; on a hit gives the fraction travelled and
    // the surface normal. A circle that starts touching is not a hit here. `near` as above.
    bool CastCircle(Vec2 origin, float radius, Vec2 translation, float* fraction, Vec2* normal,
                    const std::vector<b2Fixture*>* near = nullptr) const;
    void CreateFixtures(b2Body* body, const Transform& frame);
    // Fixtures for the pieces added since the last build (see MarkShapesAppended).
    void AppendFixtures(const Transform& frame);
    void AddFixtures(b2Body* body, const Transform& frame, const std::vector<Shape>& shapes);
    void DestroyFixtures();
    void RefilterFixtures();
    // Asks the world to look at this collider in its next sync.
    void QueueSync();

    bool isTrigger_ = false;
    Vec2 offset_{};
    PhysicsMaterial2D material_{};
    float density_ = 1.0f;
    uint64_t creationId_;
    mutable bool reportedBadField_ = false;

    // --- Simulation state, kept by PhysicsWorld2D ---
    PhysicsWorld2D* world_ = nullptr;
    bool shapeDirty_ = true;
    bool shapesAppended_ = false;      // pieces were added after builtShapes_
    size_t builtShapes_ = 0;           // pieces BuildShapes gave when the fixtures were made
    Rigidbody2D* attached_ = nullptr;  // the body the fixtures sit on; null: ownBody_
    b2Body* body_ = nullptr;           // where the fixtures are
    b2Body* ownBody_ = nullptr;        // this collider's own static body, when it has no rigid body
    std::vector<b2Fixture*> fixtures_;
    std::vector<float> placement_;  // the transforms that placed the fixtures, to spot changes
    Vec2 syncedPosition_{};         // own static body: the object's pose last pushed to it
    float syncedRotation_ = 0.0f;
    int layer_ = 0;  // the layer the contact filter sees
    // The world looks only at what changed: these place the collider in its lists.
    uint64_t registration_ = 0;  // order it joined the world in (0: not in one)
    bool queued_ = false;        // waits for the next sync
    size_t queueSlot_ = 0;       // where in the world's queue
    size_t objectSlot_ = 0;      // index among the registered colliders of its object
    size_t bodySlot_ = 0;        // index among attached_'s colliders
};

}  // namespace engine
