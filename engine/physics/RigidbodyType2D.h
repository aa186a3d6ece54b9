#pragma once

namespace engine {

// How a rigid body moves.
enum class RigidbodyType2D {
    Dynamic,    // moved by gravity, forces and contacts
    Kinematic,  // moved only by its velocity and by code; pushes dynamic bodies, is never pushed
    Static,     // does not move; other bodies collide with it
};

}  // namespace engine
