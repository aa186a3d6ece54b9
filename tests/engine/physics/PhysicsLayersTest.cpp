/*
 * Checks the layer names, the masks made from them and the matrix that says which layers collide.
 * Some tests only look up values; others drop balls onto a ground box and tell from their height
 * whether the pair collided. The matrix belongs to the current physics world, so a setting made in
 * one test does not carry over to the next.
 */
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsLayers.h"
#include "tests/engine/physics/PhysicsFixture.h"

using engine::GameObject;
using engine::LayerMask;
using engine::PhysicsLayers;

namespace {

class PhysicsLayersTest : public physics_test::PhysicsFixture {};

TEST_F(PhysicsLayersTest, PredefinedLayersHaveTheirNames) {
    const std::pair<int, const char*> named[] = {
        {0, "Default"}, {2, "Ignore Raycast"}, {5, "UI"},      {8, "NoDraw"}, {9, "Ground"},
        {10, "Car"},    {11, "Line"},          {12, "Hazard"}, {13, "Goal"}};
    for (const auto& [index, name] : named) {
        EXPECT_EQ(PhysicsLayers::NameToLayer(name), index) << name;
        EXPECT_EQ(PhysicsLayers::LayerToName(index), name);
    }
    // Names are matched by exact case.
    EXPECT_EQ(PhysicsLayers::NameToLayer("nodraw"), -1);
    // An index in range without a name and one out of range both give an empty name.
    EXPECT_EQ(PhysicsLayers::LayerToName(20), "");
    EXPECT_EQ(PhysicsLayers::LayerToName(40), "");
}

TEST_F(PhysicsLayersTest, MaskOfNamesSkipsUnknownNamesWithAnError) {
    EXPECT_EQ(LayerMask::GetMask({"NoDraw", "Ground"}), (1u << 8) | (1u << 9));
    // Emptied first, so that the size check below counts only what the next call logs.
    engine::Log::ClearHistory();
    // "Lava" adds no bit and the known name still counts, so the mask is bit 10 alone.
    EXPECT_EQ(LayerMask::GetMask({"Car", "Lava"}), 1u << 10);
    auto history = engine::Log::History();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_NE(history[0].text.find("\"Lava\""), std::string::npos);
}

TEST_F(PhysicsLayersTest, LayersThatDoNotCollidePassThroughEachOther) {
    // Set as (ground, car) and read back as (car, ground): the order of the pair must not matter.
    PhysicsLayers::SetCollision(PhysicsLayers::kGround, PhysicsLayers::kCar, false);
    EXPECT_TRUE(
        PhysicsLayers::GetIgnoreLayerCollision(PhysicsLayers::kCar, PhysicsLayers::kGround));
    GameObject* ground = Ground("ground", {0, -0.5f}, {20, 1});
    ground->SetLayer(PhysicsLayers::kGround);
    GameObject* car = Ball("car", {0, 1}, 0.5f);
    car->SetLayer(PhysicsLayers::kCar);
    GameObject* other = Ball("other", {5, 1}, 0.5f);  // Default: still collides
    auto* log = ground->AddComponent<physics_test::MessageLog>();
    Steps(60);
    // The ground spans y from -1 to 0, so a centre below -1 means the car fell through.
    EXPECT_LT(car->transform().position().y, -1.0f);
    EXPECT_NEAR(other->transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(log->entries, (std::vector<std::string>{"CollisionEnter other"}));
}

TEST_F(PhysicsLayersTest, ChangingALayerOrTheMatrixAtRunTimeRefilters) {
    GameObject* ground = Ground("ground", {0, -0.5f}, {20, 1});
    ground->SetLayer(PhysicsLayers::kGround);
    GameObject* a = Ball("a", {0, 1}, 0.5f);
    GameObject* b = Ball("b", {5, 1}, 0.5f);
    Steps(60);
    ASSERT_NEAR(a->transform().position().y, 0.5f, 0.02f);

    // The two balls test different changes: a gets a new layer as well, while b keeps its layer
    // and only the matrix changes under it.
    a->SetLayer(PhysicsLayers::kHazard);
    PhysicsLayers::SetCollision(PhysicsLayers::kGround, PhysicsLayers::kHazard, false);
    PhysicsLayers::SetCollision(PhysicsLayers::kGround, PhysicsLayers::kDefault, false);
    // A resting ball may have fallen asleep, and a sleeping body would stay put even with its
    // contact gone.
    Body(a).WakeUp();
    Body(b).WakeUp();
    Steps(60);
    EXPECT_LT(a->transform().position().y, -1.0f);
    EXPECT_LT(b->transform().position().y, -1.0f);
}

// Makes its own engine without the fixture, because it needs two worlds one after the other; the
// inner scope ends the first before the second is made.
TEST(PhysicsLayersWorldTest, AFreshWorldStartsWithEveryLayerColliding) {
    engine::VirtualTimeSource time(engine::LocalDateTime{2026, 1, 1, 0, 0, 0, 0});
    engine::Engine engine(time);
    {
        engine::PhysicsWorld2D world;
        PhysicsLayers::SetCollision(3, 4, false);
        PhysicsLayers::SetCollision(40, 4, false);  // out of range: logged, ignored
        EXPECT_FALSE(PhysicsLayers::GetCollision(3, 4));
        // 40 - 36 is layer 4: the ignored call above must not have changed that layer's other
        // pairs.
        EXPECT_TRUE(PhysicsLayers::GetCollision(40 - 36, 5));
    }
    engine::PhysicsWorld2D world;
    EXPECT_TRUE(PhysicsLayers::GetCollision(3, 4));
}

}  // namespace
