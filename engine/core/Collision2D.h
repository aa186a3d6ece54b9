#pragma once

#include <vector>

#include "engine/core/Vec2.h"

namespace engine {

class Collider2D;
class GameObject;

// What a component learns when its collider starts touching another (after a physics step).
struct Collision2D {
    GameObject* gameObject = nullptr;     // the other object
    Collider2D* collider = nullptr;       // the other collider
    Collider2D* otherCollider = nullptr;  // this object's collider that was hit
    Vec2 relativeVelocity{};              // the other's velocity minus ours, in m/s
    std::vector<Vec2> contacts;           // world points
};

}  // namespace engine
