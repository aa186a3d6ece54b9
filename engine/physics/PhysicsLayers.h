#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The named physics layers (0..31) and which pairs of them collide. An object's layer is
// GameObject::layer(). Every pair collides until SetCollision says otherwise; a new
// PhysicsWorld2D starts from that default again.
class PhysicsLayers {
public:
    static constexpr int kLayerCount = 32;

    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kUI = 5;
    static constexpr int kNoDraw = 8;
    static constexpr int kGround = 9;
    static constexpr int kCar = 10;
    static constexpr int kLine = 11;
    static constexpr int kHazard = 12;
    static constexpr int kGoal = 13;

    // The index of a named layer, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // The name of a layer, or "" for an unnamed or out-of-range index.
    static std::string LayerToName(int layer);

    // Whether colliders on layers a and b touch each other (triggers included). Out-of-range
    // layers are logged and ignored.
    static void SetCollision(int a, int b, bool collide);
    static bool GetCollision(int a, int b);
    static bool GetIgnoreLayerCollision(int a, int b) { return !GetCollision(a, b); }
    // Every pair collides again.
    static void ResetCollisionMatrix();

    // Bumped on every change of the matrix, so the world knows to filter its contacts again.
    static uint32_t matrixVersion();
};

}  // namespace engine
