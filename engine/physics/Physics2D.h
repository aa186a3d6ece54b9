#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit2D.h"

class b2Fixture;

namespace engine {

class Collider2D;
class PhysicsWorld2D;

// Questions about the running physics world. Shapes are tested exactly (not by their boxes),
// triggers included; only colliders on layers in `layerMask` count, and results come in
// collider creation order. Pending transform and shape changes are pushed to the simulation
// first. Without a running PhysicsWorld2D nothing is found.
class Physics2D {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Every collider touching the circle.
    static std::vector<Collider2D*> OverlapCircleAll(
        Vec2 center, float radius, uint32_t layerMask = LayerMask::kDefaultRaycastLayers);
    // The first of them, or null.
    static Collider2D* OverlapCircle(Vec2 center, float radius,
                                     uint32_t layerMask = LayerMask::kDefaultRaycastLayers);
    // A collider touching the circle that `accept` takes, or null: the first met, in no set
    // order. Cheaper than OverlapCircleAll when only whether there is one matters. `accept` is
    // asked while the world is being searched: it only looks (no collider or body may change).
    static Collider2D* OverlapCircleFirst(Vec2 center, float radius,
                                          const std::function<bool(const Collider2D&)>& accept,
                                          uint32_t layerMask = LayerMask::kDefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapPointAll(
        Vec2 point, uint32_t layerMask = LayerMask::kDefaultRaycastLayers);
    static Collider2D* OverlapPoint(Vec2 point,
                                    uint32_t layerMask = LayerMask::kDefaultRaycastLayers);

    // Sweeps a circle from `origin` along `direction` (any length) for up to `distance` and
    // gives the first collider it meets. A collider the circle already touches at `origin` is
    // met at distance 0; a zero direction only tests the circle where it stands.
    static RaycastHit2D CircleCast(Vec2 origin, float radius, Vec2 direction,
                                   float distance = kInfinity,
                                   uint32_t layerMask = LayerMask::kDefaultRaycastLayers);
    // The same for a point: the first collider the ray meets.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                uint32_t layerMask = LayerMask::kDefaultRaycastLayers);

    static Vec2 gravity();
    static void SetGravity(Vec2 gravity);
    // Pushes transform, shape and layer changes made by code into the simulation now.
    static void SyncTransforms();

private:
    // The live colliders on the mask's layers whose boxes meet [lo, hi], in creation order;
    // `near` gets the fixtures whose boxes meet it, sorted (no other fixture can touch it).
    static std::vector<Collider2D*> Candidates(PhysicsWorld2D& world, Vec2 lo, Vec2 hi,
                                               uint32_t layerMask, std::vector<b2Fixture*>& near);
};

}  // namespace engine
