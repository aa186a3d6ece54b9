/*
 * Builds the shipped hazard templates from their JSON files and runs them in a stepped scene,
 * checking what each carries and how a cannon, a laser and a button behave. The test class first
 * fills the shared registries (components, layer names, sprites), before any template is loaded.
 * Each test then makes its object, steps the world and reads the outcome from the components or
 * the log. Objects are placed before the first step, so what a component works out while stepping
 * starts from its final position.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/DataPrefab.h"
#include "engine/assets/RegisterEngineComponents.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteLibrary.h"
#include "game/CanonBall.h"
#include "game/CanonBarrel.h"
#include "game/CellingSpike.h"
#include "game/GoalController.h"
#include "game/LazerTrap.h"
#include "game/PressureButton.h"
#include "game/RegisterHazardComponents.h"
#include "game/Stickman.h"
#include "game/TNTBarrelBomb.h"
#include "game/TrapPushBar.h"
#include "game/TrapSaw.h"
#include "tests/game/HazardFixture.h"

namespace hazard_test {
namespace {

using engine::GameObject;

class HazardTemplatesTest : public HazardFixture {
protected:
    HazardTemplatesTest() {
        engine::RegisterEngineComponents();
        RegisterHazardComponents();
        engine::DataPrefab::SetLayerResolver(
            [](const std::string& name) { return engine::PhysicsLayers::NameToLayer(name); });
        engine::SpriteLibrary::Shared().LoadManifest(std::string(PLUMORA_ASSET_DIR) +
                                                     "/art/sprites.json");
        // Comes last in the set-up, so that messages from registering and from reading the
        // manifest do not count as errors of a template.
        engine::Log::ClearHistory();
    }
    // The resolver is static and would outlive this test, so it is taken out again.
    ~HazardTemplatesTest() override { engine::DataPrefab::SetLayerResolver(nullptr); }

    // The path goes in twice: in full under the asset directory, and relative to it. A template
    // that does not load gives nullptr instead of an object.
    GameObject* Make(const std::string& name, engine::Vec2 at = {}) {
        std::string path = "prefabs/templates/" + name + ".json";
        auto prefab = engine::DataPrefab::Load(std::string(PLUMORA_ASSET_DIR) + "/" + path, path);
        if (!prefab) return nullptr;
        GameObject* go = prefab->Instantiate(nullptr);
        go->transform().SetPosition(at);
        return go;
    }
    static int Errors() { return Logged("", engine::LogLevel::Error); }
};

TEST_F(HazardTemplatesTest, EveryPieceLoadsWithoutErrorsAndCarriesItsComponent) {
    struct Case {
        const char* name;
        // A plain function pointer is enough here because the lambdas below capture nothing.
        bool (*has)(GameObject&);
        const char* tag;
        int layer;
    };
    // Rows that use GetComponentInChildren accept the component below the root, while GetComponent
    // asks for it on the root itself. The two zones have no hazard component to look for, so their
    // rows test for a trigger collider instead.
    const Case cases[] = {
        {"goal",
         [](GameObject& g) { return g.GetComponentInChildren<GoalController>() != nullptr; },
         "Untagged", engine::PhysicsLayers::kGoal},
        {"cannon", [](GameObject& g) { return g.GetComponentInChildren<CanonBarrel>() != nullptr; },
         "Untagged", engine::PhysicsLayers::kHazard},
        {"cannon_ball", [](GameObject& g) { return g.GetComponent<CanonBall>() != nullptr; },
         "KILLZONE", engine::PhysicsLayers::kHazard},
        {"ceiling_spike", [](GameObject& g) { return g.GetComponent<CellingSpike>() != nullptr; },
         "KILLZONE", engine::PhysicsLayers::kHazard},
        {"spike_row", [](GameObject& g) { return g.GetComponent<CellingSpike>() != nullptr; },
         "KILLZONE", engine::PhysicsLayers::kHazard},
        {"barrel", [](GameObject& g) { return g.GetComponent<TNTBarrelBomb>() != nullptr; },
         "Untagged", engine::PhysicsLayers::kHazard},
        {"laser", [](GameObject& g) { return g.GetComponent<LazerTrap>() != nullptr; }, "Untagged",
         engine::PhysicsLayers::kHazard},
        {"push_bar", [](GameObject& g) { return g.GetComponent<TrapPushBar>() != nullptr; },
         "Untagged", engine::PhysicsLayers::kHazard},
        {"saw", [](GameObject& g) { return g.GetComponent<TrapSaw>() != nullptr; }, "KILLZONE",
         engine::PhysicsLayers::kHazard},
        {"pressure_button",
         [](GameObject& g) { return g.GetComponentInChildren<PressureButton>() != nullptr; },
         "Untagged", engine::PhysicsLayers::kHazard},
        {"stickman", [](GameObject& g) { return g.GetComponent<Stickman>() != nullptr; }, "Human",
         engine::PhysicsLayers::kHazard},
        {"kill_zone",
         [](GameObject& g) { return g.GetComponent<engine::Collider2D>()->isTrigger(); },
         "KILLZONE", engine::PhysicsLayers::kHazard},
        {"nodraw_zone",
         [](GameObject& g) { return g.GetComponent<engine::Collider2D>()->isTrigger(); },
         "Untagged", engine::PhysicsLayers::kNoDraw},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = Make(c.name);
        // Has to be an ASSERT: the lines below dereference the object.
        ASSERT_NE(go, nullptr);
        EXPECT_TRUE(c.has(*go));
        EXPECT_EQ(go->tag(), c.tag);
        EXPECT_EQ(go->layer(), c.layer);
        Steps(2);
        EXPECT_EQ(Errors(), 0);
        // Each template is made at the origin, so the old one is destroyed and given a step before
        // the next appears in the same place.
        GameObject::Destroy(go);
        Steps(1);
    }
}

TEST_F(HazardTemplatesTest, CannonFiresItsBallTemplateOutOfTheMuzzle) {
    GameObject* cannon = Make("cannon");
    auto* barrel = cannon->GetComponentInChildren<CanonBarrel>();
    barrel->transform().SetRotation(-45.0f);
    Steps(1);
    barrel->FireCannon();
    // No step lies between the shot and this check, so the ball must be created and parented to
    // directionHead within FireCannon itself. GetChild(0) below relies on it.
    ASSERT_EQ(barrel->directionHead->transform().childCount(), 1);
    GameObject& ball = barrel->directionHead->transform().GetChild(0)->gameObject();
    Steps(15);
    // The cannon stands at the origin, so after 15 steps the ball must have moved more than 1.5
    // units to the right of it.
    EXPECT_GT(ball.transform().position().x, 1.5f);
    EXPECT_TRUE(ball.GetComponent<CanonBall>()->isSpinning());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(HazardTemplatesTest, LaserBeamSpansItsEmitters) {
    GameObject* laser = Make("laser", {2.0f, 0.0f});
    Steps(1);
    auto* trap = laser->GetComponent<LazerTrap>();
    const auto& ends = trap->lazerRenderer->positions();
    ASSERT_EQ(ends.size(), 2u);
    // The points are in world space: the x of 2 comes from the position given to Make, and the
    // ends lie 1.42 above and below the root, a beam 2.84 long.
    EXPECT_NEAR(ends[0].x, 2.0f, 1e-4f);
    EXPECT_NEAR(ends[0].y, 1.42f, 1e-4f);
    EXPECT_NEAR(ends[1].y, -1.42f, 1e-4f);
    ASSERT_EQ(trap->lazerGlow.size(), 2u);
    // Compared without a tolerance, since each glow line has to take exactly the points of the
    // beam.
    for (const auto& glow : trap->lazerGlow)
        EXPECT_EQ(glow->positions(), ends);
    EXPECT_TRUE(trap->isArmed());
}

TEST_F(HazardTemplatesTest, ButtonSinksUnderAFinishedLineAndStaysDownWhileItRests) {
    Box("floor", "Ground", {0.0f, -0.5f}, {6.0f, 1.0f}, false);
    GameObject* root = Make("pressure_button");
    auto* button = root->GetComponentInChildren<PressureButton>();
    GameObject* line = Box("Line", "Line", {0.0f, 1.0f}, {1.6f, 0.1f}, true);
    line->SetLayer(engine::PhysicsLayers::kNoDraw);
    Steps(120);
    EXPECT_TRUE(button->isEnter);
    EXPECT_NEAR(button->transform().localPosition().y, 0.0f, 1e-3f);  // from 0.2 down by 0.2
    // The line rests on the button for many of the 120 steps, yet the press is logged once: it is
    // reported on entering, not for each step of contact.
    EXPECT_EQ(Logged("Trigger enter press from the Line"), 1);
}

}  // namespace
}  // namespace hazard_test
