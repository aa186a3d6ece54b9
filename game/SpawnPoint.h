#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class DataPrefab;
class GameObject;
class Transform;
}  // namespace engine
class LevelController;

// Where a level creates a car when it is set up: the player's car (the one chosen in the shop,
// with the chosen smoke trail) or the green car, facing either way. A spawned car stands with
// its wheels on the spawn point: the point marks the road under the middle of the car.
class SpawnPoint : public engine::Component {
public:
    enum class CarType : int32_t {
        REDCAR = 0,    // the player's car
        GREENCAR = 1,  // the green car
    };
    enum class CarDirection : int32_t {
        NORMAL = 0,    // drives towards +x
        REVERTED = 1,  // built to drive the other way
    };

    CarType carType = CarType::REDCAR;
    CarDirection carDirection = CarDirection::NORMAL;
    // The green car's templates (the shipped ones unless a level names others).
    std::shared_ptr<const engine::DataPrefab> greenCarPrefab;
    std::shared_ptr<const engine::DataPrefab> greenCarRevertedPrefab;
    // The parent of the spawned car; this object when empty.
    engine::Transform* spawnRoot = nullptr;
    // The mark that shows the spawn point while a level is edited; hidden when the car comes.
    engine::GameObject* spawnFrame = nullptr;
    // The level the car reports to; the current level's controller when empty.
    engine::Ref<LevelController> levelController;
    // The car it spawned.
    engine::Ref<engine::GameObject> currentCars;

    static constexpr const char* kGreenCarPrefab = "prefabs/templates/green_car.json";
    static constexpr const char* kGreenCarRevertedPrefab =
        "prefabs/templates/green_car_reverted.json";

    // Creates this point's car for the given goal.
    void SpawnCurrentCar(engine::GameObject* goalPoint);

    void ReadFields(const engine::FieldReader& fields) override;
    const char* typeName() const override { return "SpawnPoint"; }

private:
    void SpawnRedCar(engine::GameObject* goalPoint);
    engine::GameObject* Create(const engine::DataPrefab& prefab, engine::GameObject* goalPoint);
};
