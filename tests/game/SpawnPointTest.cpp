/*
 * Checks which car a spawn point puts into a level and how that car is wired up. The fixture
 * registers the component types and builds a game controller with the shop catalogue, a level and
 * a goal. Each test saves a choice of car or trail in the player's preferences, parses a spawn
 * point from JSON under the level and calls `SpawnCurrentCar`. The result is then read from
 * `currentCars`: the body's sprite, the controller's fields, the attached trail and the log.
 */
#include "game/SpawnPoint.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/SaveKeys.h"
#include "engine/assets/DataPrefab.h"
#include "engine/assets/RegisterEngineComponents.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/save/PlayerPrefs.h"
#include "game/CarController.h"
#include "game/GameController.h"
#include "game/LevelController.h"
#include "game/RegisterVehicleComponents.h"
#include "shop/ShopController.h"
#include "shop/ShopDatabase.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;

// Spawn points in a level, with the shipped catalogue behind the shop controller.
class SpawnPointTest : public testing_support::EngineFixture {
protected:
    SpawnPointTest() {
        engine::RegisterEngineComponents();
        RegisterVehicleComponents();
        engine::DataPrefab::SetLayerResolver(
            [](const std::string& name) { return engine::PhysicsLayers::NameToLayer(name); });
        game_ = GameObject::Create("GameController")->AddComponent<GameController>();
        game_->shopController =
            GameObject::Create("shopController")->AddComponent<ShopController>();
        game_->shopController->shopDatabase = ShopDatabase::Load(ShopDatabase::DefaultPath());
        level_ = GameObject::Create("Level")->AddComponent<LevelController>();
        goal_ = GameObject::Create("Goal", &level_->transform());
        // Drops what the set-up logged, so the tests read only messages that came after it.
        engine::Log::ClearHistory();
    }

    // The resolver is static state of `DataPrefab`, so it would outlive this fixture and reach
    // later tests if it were not taken out.
    ~SpawnPointTest() override { engine::DataPrefab::SetLayerResolver(nullptr); }

    // A spawn point as a level file declares it.
    SpawnPoint* Point(const std::string& fields) {
        // `fields` is placed straight after the type entry, so it must be empty or begin with a
        // comma: `, "carType": "GREENCAR"` becomes a second key of the same component object.
        auto prefab = engine::DataPrefab::Parse(
            R"({"name": "SpawnPoint", "position": [3, 1], "components": [)"
            R"({"type": "SpawnPoint")" +
                fields + R"(}], "children": [{"name": "Frame"}]})",
            "level.json");
        GameObject* go = GameObject::Instantiate(*prefab, &level_->transform());
        return go->GetComponent<SpawnPoint>();
    }
    // Tells which car was spawned by the sprite name of its `Body` child; a car without that child
    // gives an empty string.
    static std::string BodySprite(GameObject* car) {
        auto* body = car->transform().Find("Body");
        return body ? body->gameObject().GetComponent<engine::SpriteRenderer>()->sprite.name() : "";
    }
    // Matches the whole message, not a part of it.
    bool Logged(const std::string& text) const {
        for (const auto& line : engine::Log::History()) {
            if (line.text == text) return true;
        }
        return false;
    }

    // As a member it is built before the constructor's body runs, so the world is there before the
    // first object is created.
    engine::PhysicsWorld2D world_;
    GameController* game_ = nullptr;
    LevelController* level_ = nullptr;
    GameObject* goal_ = nullptr;
};

TEST_F(SpawnPointTest, ThePlayersCarIsTheChosenCatalogueCarWithTheChosenTrail) {
    // Both choices are saved before the spawn: car 2 must give the sprite car_2, and trail 3 the
    // object smoke_3.
    PlayerPrefs::SetInt(SaveKeys::kCurrentCar, 2);
    PlayerPrefs::SetInt(SaveKeys::kCurrentSmoke, 3);
    // The reference names the child `Frame`, which must be hidden after the spawn.
    SpawnPoint* point = Point(R"(, "spawnFrame": {"ref": "Frame"})");
    point->SpawnCurrentCar(goal_);

    GameObject* car = point->currentCars.get();
    ASSERT_TRUE(car);
    EXPECT_EQ(car->transform().parent(), &point->transform());
    EXPECT_EQ(car->transform().position(), (engine::Vec2{3, 1}));
    EXPECT_EQ(BodySprite(car), "car_2");
    auto* controller = car->GetComponent<CarController>();
    EXPECT_EQ(controller->carType, CarController::CarType::NORMALCAR);
    // The call passes the goal but not the level, yet the car must end up with both.
    EXPECT_EQ(controller->levelControl.get(), level_);
    EXPECT_EQ(controller->targetGoal.get(), goal_);
    EXPECT_GT(controller->maxSpeed, 0.0f);
    // The trail waits, hidden, on the exhaust point.
    GameObject* smoke = controller->currentSmokeGO.get();
    ASSERT_TRUE(smoke);
    EXPECT_EQ(smoke->name(), "smoke_3");
    EXPECT_EQ(smoke->transform().parent(), &controller->smokeExhausted->transform());
    EXPECT_FALSE(smoke->activeSelf());
    EXPECT_EQ(smoke->transform().localPosition(), (engine::Vec2{0, 0}));
    EXPECT_FALSE(point->transform().Find("Frame")->gameObject().activeSelf());
    EXPECT_TRUE(Logged("Spawn Current car"));
    EXPECT_TRUE(Logged("SpawnSmoke: smoke_3"));
}

TEST_F(SpawnPointTest, EachKindAndDirectionSpawnsItsTemplate) {
    struct Case {
        const char* fields;
        const char* sprite;
        CarController::CarType type;
        // Expected side for both the top speed and the front wheel's x anchor; for a reverted car
        // neither may be above zero.
        bool towardsPlusX;
        bool smoke;
    };
    // `GREENCAR` in the data becomes the type `DESTROYER` on the controller. With no fields at
    // all, the point gives a normal car heading for plus x.
    const Case cases[] = {
        {"", "car_0", CarController::CarType::NORMALCAR, true, true},
        {R"(, "carDirection": "REVERTED")", "car_0", CarController::CarType::NORMALCAR, false,
         true},
        {R"(, "carType": "GREENCAR")", "car_green", CarController::CarType::DESTROYER, true, false},
        {R"(, "carType": "GREENCAR", "carDirection": "REVERTED")", "car_green",
         CarController::CarType::DESTROYER, false, false},
    };
    // A trail is chosen for all rows, so a green car without one shows that the kind of car
    // decides this, not the saved choice.
    PlayerPrefs::SetInt(SaveKeys::kCurrentSmoke, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        SpawnPoint* point = Point(c.fields);
        point->SpawnCurrentCar(goal_);
        GameObject* car = point->currentCars.get();
        ASSERT_TRUE(car);
        EXPECT_EQ(BodySprite(car), c.sprite);
        auto* controller = car->GetComponent<CarController>();
        EXPECT_EQ(controller->carType, c.type);
        EXPECT_EQ(controller->maxSpeed > 0.0f, c.towardsPlusX);
        EXPECT_EQ(controller->frontWheel->anchor().x > 0.0f, c.towardsPlusX);
        EXPECT_EQ(controller->currentSmokeGO.get() != nullptr, c.smoke);
        EXPECT_EQ(controller->levelControl.get(), level_);
    }
    // The history was last cleared in the constructor, so this covers the spawns of all the rows.
    for (const auto& line : engine::Log::History()) {
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }
}

TEST_F(SpawnPointTest, TheFirstTrailIsNoTrail) {
    // Choice 0 stands for no trail: nothing is attached to the car and no smoke message is logged.
    PlayerPrefs::SetInt(SaveKeys::kCurrentSmoke, 0);
    SpawnPoint* point = Point("");
    point->SpawnCurrentCar(goal_);
    ASSERT_TRUE(point->currentCars);
    EXPECT_FALSE(point->currentCars->GetComponent<CarController>()->currentSmokeGO);
    EXPECT_FALSE(Logged("SpawnSmoke: smoke_0"));
}

TEST_F(SpawnPointTest, ASavedCarOutsideTheCatalogueFallsBackToTheFirstCar) {
    // The two numbers end differently: car 99 is replaced by car 0, while trail 42 gets no
    // replacement.
    PlayerPrefs::SetInt(SaveKeys::kCurrentCar, 99);
    PlayerPrefs::SetInt(SaveKeys::kCurrentSmoke, 42);
    SpawnPoint* point = Point("");
    point->SpawnCurrentCar(goal_);
    ASSERT_TRUE(point->currentCars);
    EXPECT_EQ(BodySprite(point->currentCars.get()), "car_0");
    // No such trail: the car goes without one.
    EXPECT_FALSE(point->currentCars->GetComponent<CarController>()->currentSmokeGO);
}

}  // namespace
