/*
 * Answers overlap and cast queries in two stages: Box2D's broad phase finds the fixtures whose
 * boxes meet the search area, then the colliders are tested against the circle itself. A query
 * gets its world from ReadyWorld, which syncs pending changes, and checks its input before
 * searching. Points are circles of radius 0 and rays are casts of such a circle, so
 * OverlapCircleAll and CircleCast do the work for them. OverlapCircleFirst tests inside the
 * broad-phase callback instead, so that it can stop early.
 */
#include "engine/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Box2DConversions.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

namespace {

using box2d::Finite;
using box2d::ToB2;

// Casts longer than this are cut to it (an "infinite" cast still has to bound its search).
constexpr float kLongestCast = 100000.0f;

class BoxQuery : public b2QueryCallback {
public:
    bool ReportFixture(b2Fixture* fixture) override {
        if (auto* c = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer)) {
            found.push_back(c);
            fixtures.push_back(fixture);
        }
        // True tells Box2D to go on searching. A collider with several fixtures lands in `found`
        // once for each of them.
        return true;
    }
    std::vector<Collider2D*> found;
    std::vector<b2Fixture*> fixtures;
};

// Syncs before the search, since the broad phase would otherwise still hold the boxes from before
// the latest moves. Null without a world, so callers test the result.
PhysicsWorld2D* ReadyWorld() {
    PhysicsWorld2D* world = PhysicsWorld2D::Instance();
    if (world) world->SyncTransforms();
    return world;
}

bool ValidCircle(const char* query, Vec2 center, float radius) {
    // A NaN radius fails the comparison and an infinite one fails isfinite; 0 passes, which the
    // point queries rely on.
    if (Finite(center) && radius >= 0.0f && std::isfinite(radius)) return true;
    Log::Error(std::string("Physics2D::") + query +
               ": the point must be finite and the radius 0 or more; nothing found");
    return false;
}

}  // namespace

std::vector<Collider2D*> Physics2D::Candidates(PhysicsWorld2D& world, Vec2 lo, Vec2 hi,
                                               uint32_t layerMask, std::vector<b2Fixture*>& near) {
    BoxQuery query;
    b2AABB box;
    box.lowerBound = ToB2(lo);
    box.upperBound = ToB2(hi);
    world.world().QueryAABB(&query, box);
    near = std::move(query.fixtures);
    std::sort(near.begin(), near.end());
    std::vector<Collider2D*>& found = query.found;
    std::sort(found.begin(), found.end(), [](const Collider2D* a, const Collider2D* b) {
        return a->creationId() < b->creationId();
    });
    // std::unique drops only neighbouring repeats, so it depends on the sort by creation id above.
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::erase_if(found, [layerMask](const Collider2D* c) {
        return !c->isActiveAndEnabled() || !LayerMask::Contains(layerMask, c->gameObject().layer());
    });
    // `found` is a reference into `query`, so without the move this return would copy the vector.
    return std::move(found);
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius,
                                                     uint32_t layerMask) {
    std::vector<Collider2D*> out;
    PhysicsWorld2D* world = ReadyWorld();
    if (!world || !ValidCircle("OverlapCircle", center, radius)) return out;
    Vec2 r{radius, radius};
    std::vector<b2Fixture*> near;
    for (Collider2D* c : Candidates(*world, center - r, center + r, layerMask, near)) {
        // Meeting the box is not enough: at radius 1, a corner at (0.9, 0.9) from the center lies
        // inside the box but about 1.27 away.
        if (c->TouchesCircle(center, radius, nullptr, &near)) out.push_back(c);
    }
    return out;
}

Collider2D* Physics2D::OverlapCircleFirst(Vec2 center, float radius,
                                          const std::function<bool(const Collider2D&)>& accept,
                                          uint32_t layerMask) {
    PhysicsWorld2D* world = ReadyWorld();
    if (!world || !ValidCircle("OverlapCircle", center, radius)) return nullptr;
    // Tests fixture by fixture as the broad phase reports them and stops at the first that
    // touches the circle and is taken: a wheel on a long line is answered by the first piece of
    // line under it, without listing (or measuring the distance to) the rest.
    class FirstQuery : public b2QueryCallback {
    public:
        FirstQuery(Vec2 center, float radius, const std::function<bool(const Collider2D&)>& accept,
                   uint32_t layerMask)
            : center_(center), radius_(radius), accept_(accept), layerMask_(layerMask) {}

        bool ReportFixture(b2Fixture* fixture) override {
            auto* c = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
            if (!c || !c->isActiveAndEnabled() ||
                !LayerMask::Contains(layerMask_, c->gameObject().layer())) {
                return true;
            }
            // The filter first: it turns the asker's own fixtures away without a distance test.
            if (!accept_(*c) || !Collider2D::FixtureTouchesCircle(*fixture, center_, radius_))
                return true;
            found = c;
            // False ends the search. The refusals above return true, which only passes over that
            // one fixture.
            return false;
        }
        Collider2D* found = nullptr;

    private:
        Vec2 center_;
        float radius_;
        // A reference is enough because the query object does not outlive this call.
        const std::function<bool(const Collider2D&)>& accept_;
        uint32_t layerMask_;
    };
    FirstQuery query(center, radius, accept, layerMask);
    b2AABB box;
    box.lowerBound = ToB2(center - Vec2{radius, radius});
    box.upperBound = ToB2(center + Vec2{radius, radius});
    world->world().QueryAABB(&query, box);
    return query.found;
}

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, uint32_t layerMask) {
    // Every match is gathered first: the broad phase reports in no set order, so the earliest
    // created one is known only at the end.
    std::vector<Collider2D*> all = OverlapCircleAll(center, radius, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, uint32_t layerMask) {
    return OverlapCircleAll(point, 0.0f, layerMask);
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, uint32_t layerMask) {
    return OverlapCircle(point, 0.0f, layerMask);
}

RaycastHit2D Physics2D::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                   uint32_t layerMask) {
    RaycastHit2D best;
    PhysicsWorld2D* world = ReadyWorld();
    if (!world || !ValidCircle("CircleCast", origin, radius)) return best;
    if (!Finite(direction) || std::isnan(distance)) {
        Log::Error("Physics2D::CircleCast: direction and distance must be numbers; nothing found");
        return best;
    }
    float length = direction.Length();
    // A direction no longer than 1e-6 counts as zero, which also guards the division below. A
    // distance of 0 or less likewise leaves only the touch test at `origin`.
    bool moving = length > 1e-6f && distance > 0.0f;
    // An infinite distance becomes 100000 here. Left infinite, it would turn a zero component of
    // `unit` into NaN and spoil the search box.
    float reach = moving ? std::min(distance, kLongestCast) : 0.0f;
    Vec2 unit = moving ? direction / length : Vec2{};
    Vec2 end = origin + unit * reach;
    Vec2 r{radius, radius};
    // The box covers the whole sweep: from (0, 0), 10 along -x with radius 1, it runs from (-11,
    // -1) to (1, 1) once `r` is applied.
    Vec2 lo{std::min(origin.x, end.x), std::min(origin.y, end.y)};
    Vec2 hi{std::max(origin.x, end.x), std::max(origin.y, end.y)};

    // Starts beyond 1, the end of the sweep, so the first hit at a fraction up to 1 replaces it.
    float bestFraction = 2.0f;
    std::vector<b2Fixture*> near;
    for (Collider2D* c : Candidates(*world, lo - r, hi + r, layerMask, near)) {
        Vec2 closest;
        if (c->TouchesCircle(origin, radius, &closest, &near)) {
            // Already touching where it starts: met at once. Candidates come in creation
            // order, so the first such collider wins.
            if (bestFraction > 0.0f) {
                // The normal points from the surface to the circle's center. If that comes out
                // zero, it faces back along the cast instead, and stays zero when the circle is
                // not moving.
                Vec2 n = (origin - closest).Normalized();
                best = {c, closest, n == Vec2{} ? -unit : n, 0.0f, 0.0f};
                bestFraction = 0.0f;
            }
            continue;
        }
        float fraction = 0.0f;
        Vec2 normal;
        if (!moving || !c->CastCircle(origin, radius, unit * reach, &fraction, &normal, &near)) {
            continue;
        }
        // Strictly less, so the earlier created collider keeps a tie, and a touch at the start
        // (fraction 0) is not displaced by a later hit.
        if (fraction < bestFraction) {
            bestFraction = fraction;
            Vec2 center = origin + unit * (reach * fraction);
            // The contact point lies one radius from the stopped center, against the normal. With
            // origin (0, 0), reach 10 along +x, fraction 0.4, radius 1 and normal (-1, 0), the
            // center is (4, 0) and the point (5, 0).
            best = {c, center - normal * radius, normal, reach * fraction, fraction};
        }
    }
    // A shortened cast measured its fraction against `reach`, so it is restated against the
    // distance asked for: a hit at 50000 of 200000 goes from 0.5 to 0.25. For an infinite distance
    // it becomes 0.
    if (best && moving && distance > reach) best.fraction = best.distance / distance;
    return best;
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    return CircleCast(origin, 0.0f, direction, distance, layerMask);
}

Vec2 Physics2D::gravity() {
    PhysicsWorld2D* world = PhysicsWorld2D::Instance();
    return world ? world->gravity() : PhysicsWorld2D::kDefaultGravity;
}

// Without a world the value is dropped, not kept for later: a new world starts from
// kDefaultGravity.
void Physics2D::SetGravity(Vec2 gravity) {
    if (PhysicsWorld2D* world = PhysicsWorld2D::Instance()) world->SetGravity(gravity);
}

void Physics2D::SyncTransforms() {
    if (PhysicsWorld2D* world = PhysicsWorld2D::Instance()) world->SyncTransforms();
}

}  // namespace engine
