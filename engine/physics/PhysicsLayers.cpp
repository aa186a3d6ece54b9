/*
 * Keeps the table of layer names and one collision matrix for the whole program, stored as a
 * 32-bit row per layer. SetCollision writes a pair into both rows, so GetCollision gives the same
 * answer in either order. Changes raise a version number, which PhysicsWorld2D compares when it
 * syncs to decide whether to filter its fixtures again.
 */
#include "engine/physics/PhysicsLayers.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

struct NamedLayer {
    int index;
    const char* name;
};

// The layers the levels are built with.
constexpr std::array<NamedLayer, 9> kNamedLayers{{
    {PhysicsLayers::kDefault, "Default"},
    {PhysicsLayers::kIgnoreRaycast, "Ignore Raycast"},
    {PhysicsLayers::kUI, "UI"},
    {PhysicsLayers::kNoDraw, "NoDraw"},
    {PhysicsLayers::kGround, "Ground"},
    {PhysicsLayers::kCar, "Car"},
    {PhysicsLayers::kLine, "Line"},
    {PhysicsLayers::kHazard, "Hazard"},
    {PhysicsLayers::kGoal, "Goal"},
}};

struct Matrix {
    Matrix() { masks.fill(kAllLayers); }
    std::array<uint32_t, PhysicsLayers::kLayerCount> masks;  // bit b of masks[a]: a meets b
    uint32_t version = 0;
};

Matrix& TheMatrix() {
    static Matrix matrix;
    return matrix;
}

bool InRange(int layer) {
    return layer >= 0 && layer < PhysicsLayers::kLayerCount;
}

}  // namespace

int PhysicsLayers::NameToLayer(std::string_view name) {
    for (const NamedLayer& l : kNamedLayers) {
        if (name == l.name) return l.index;
    }
    return -1;
}

std::string PhysicsLayers::LayerToName(int layer) {
    for (const NamedLayer& l : kNamedLayers) {
        if (l.index == layer) return l.name;
    }
    return "";
}

void PhysicsLayers::SetCollision(int a, int b, bool collide) {
    if (!InRange(a) || !InRange(b)) {
        Log::Error("PhysicsLayers::SetCollision: layer " + std::to_string(InRange(a) ? b : a) +
                   " is outside 0..31; the collision matrix is unchanged");
        return;
    }
    Matrix& m = TheMatrix();
    // For Car (10) and Line (11), bit 11 changes in row 10 and bit 10 in row 11. With a == b both
    // writes hit the same bit.
    uint32_t bitA = 1u << a, bitB = 1u << b;
    if (collide) {
        m.masks[a] |= bitB;
        m.masks[b] |= bitA;
    } else {
        m.masks[a] &= ~bitB;
        m.masks[b] &= ~bitA;
    }
    ++m.version;
}

bool PhysicsLayers::GetCollision(int a, int b) {
    // Also keeps the index and the shift in bounds; shifting a 32-bit value by 32 or more is
    // undefined.
    if (!InRange(a) || !InRange(b)) return false;
    return (TheMatrix().masks[a] >> b) & 1u;
}

void PhysicsLayers::ResetCollisionMatrix() {
    Matrix& m = TheMatrix();
    m.masks.fill(kAllLayers);
    // Raised, not set back to 0, so a world holding an older number sees the difference.
    ++m.version;
}

uint32_t PhysicsLayers::matrixVersion() {
    return TheMatrix().version;
}

}  // namespace engine
