#pragma once

namespace engine {

// How a collider's surface behaves in a contact. Two touching colliders combine their values:
// friction as the geometric mean, bounciness as the larger of the two.
struct PhysicsMaterial2D {
    // Coulomb friction coefficient, usually in [0, 1]; 0 is ice.
    float friction = 0.4f;
    // Restitution in [0, 1]: 0 does not bounce, 1 bounces back at the speed it arrived.
    float bounciness = 0.0f;
};

}  // namespace engine
