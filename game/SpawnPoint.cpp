/*
 * Creates the car for a level's spawn point and connects it to the level and its goal. ReadFields
 * settles the car type and direction and loads a green template in advance. SpawnCurrentCar then
 * takes one of two paths: the green car uses that template, while the player's car is looked up in
 * the shop catalogue by the saved ids. Both end in Create, which instantiates the template and
 * fills in the car's controller; the smoke trail is added after that.
 */
#include "game/SpawnPoint.h"

#include <string>

#include "data/SaveKeys.h"
#include "engine/assets/DataPrefab.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/save/PlayerPrefs.h"
#include "game/CarController.h"
#include "game/GameController.h"
#include "game/LevelController.h"
#include "shop/ShopController.h"
#include "shop/ShopDatabase.h"
#include "tools/Debug.h"

namespace {

std::shared_ptr<const engine::DataPrefab> LoadTemplate(const std::string& path) {
    return engine::DataPrefab::Load(engine::DataPrefab::assetDirectory() + "/" + path, path);
}

const ShopDatabase* Catalogue() {
    // Any link of the chain may be absent: no game controller, no shop controller or no database
    // each gives null, which SpawnRedCar reports.
    GameController* game = GameController::instance();
    const ShopController* shop = game ? game->shopController : nullptr;
    return shop ? shop->shopDatabase.get() : nullptr;
}

}  // namespace

void SpawnPoint::ReadFields(const engine::FieldReader& f) {
    std::string type = f.String("carType", "REDCAR");
    if (type == "GREENCAR") {
        carType = CarType::GREENCAR;
    } else if (type != "REDCAR") {
        // A wrong value is reported but not fatal: carType is left as it was, REDCAR by default.
        f.Error("carType", "expected \"REDCAR\" or \"GREENCAR\"; REDCAR is used");
    }
    std::string direction = f.String("carDirection", "NORMAL");
    if (direction == "REVERTED") {
        carDirection = CarDirection::REVERTED;
    } else if (direction != "NORMAL") {
        f.Error("carDirection", "expected \"NORMAL\" or \"REVERTED\"; NORMAL is used");
    }
    if (carType == CarType::GREENCAR) {
        // Only the template this point will spawn is read.
        bool reverted = carDirection == CarDirection::REVERTED;
        const char* field = reverted ? "greenCarRevertedPrefab" : "greenCarPrefab";
        std::string path = f.String(field, reverted ? kGreenCarRevertedPrefab : kGreenCarPrefab);
        auto prefab = LoadTemplate(path);
        // A failed load leaves the template null, and SpawnCurrentCar then tries the shipped one.
        if (!prefab) f.Error(field, "\"" + path + "\" cannot be loaded");
        (reverted ? greenCarRevertedPrefab : greenCarPrefab) = prefab;
    }
    if (engine::GameObject* root = f.Reference("spawnRoot")) spawnRoot = &root->transform();
    spawnFrame = f.Reference("spawnFrame");
}

void SpawnPoint::SpawnCurrentCar(engine::GameObject* goalPoint) {
    Debug::Log("Spawn Current car");
    if (spawnFrame) spawnFrame->SetActive(false);
    // A controller set beforehand wins; only an empty reference falls back to the current level's.
    if (!levelController) levelController.reset(LevelController::instance());
    if (carType == CarType::REDCAR) {
        SpawnRedCar(goalPoint);
        return;
    }
    bool reverted = carDirection == CarDirection::REVERTED;
    // Taken by reference, so a template loaded on the next line stays in the member and a second
    // spawn does not load it again.
    auto& prefab = reverted ? greenCarRevertedPrefab : greenCarPrefab;
    if (!prefab) prefab = LoadTemplate(reverted ? kGreenCarRevertedPrefab : kGreenCarPrefab);
    if (prefab) Create(*prefab, goalPoint);
}

void SpawnPoint::SpawnRedCar(engine::GameObject* goalPoint) {
    // The saved choices are read at spawn time, not with the level's fields, so the car matches
    // what is selected at that moment.
    int carId = engine::PlayerPrefs::GetInt(SaveKeys::kCurrentCar);
    int smokeId = engine::PlayerPrefs::GetInt(SaveKeys::kCurrentSmoke);
    const ShopDatabase* db = Catalogue();
    if (!db) {
        engine::Log::Error("SpawnPoint '" + gameObject().path() +
                           "': no shop catalogue (shopController.shopDatabase); no car spawned");
        return;
    }
    const CarData* car = db->getCarData(carId);
    if (!car) {
        // A damaged saved value must not leave the level without its car.
        engine::Log::Error("SpawnPoint: \"current_car\" " + std::to_string(carId) +
                           " is not in the catalogue; car 0 is used");
        // If the saved id is 99 and the catalogue has no such car, car 0 is used. Should car 0 be
        // missing too, prefab stays null and the check below ends the spawn with an error.
        car = db->getCarData(0);
    }
    const engine::DataPrefab* prefab = nullptr;
    if (car) {
        bool reverted = carDirection == CarDirection::REVERTED;
        prefab = (reverted ? car->carRevertedPrefab : car->carPrefab).get();
    }
    if (!prefab) {
        engine::Log::Error("SpawnPoint '" + gameObject().path() +
                           "': the catalogue car has no template; no car spawned");
        return;
    }
    engine::GameObject* go = Create(*prefab, goalPoint);
    const SmokeData* smoke = db->getSmokeData(smokeId);
    auto* controller = go ? go->GetComponent<CarController>() : nullptr;
    // Smoke is optional: an unknown smoke id, or an entry without a template, costs the trail but
    // not the car.
    if (controller && smoke && smoke->smokePrefab) controller->SpawnSmoke(*smoke->smokePrefab);
}

engine::GameObject* SpawnPoint::Create(const engine::DataPrefab& prefab,
                                       engine::GameObject* goalPoint) {
    engine::Transform* parent = spawnRoot ? spawnRoot : &transform();
    engine::GameObject* go = engine::GameObject::Instantiate(prefab, parent);
    // Set before the null check, so a failed instantiation also clears the reference to an earlier
    // car.
    currentCars.reset(go);
    if (!go) return nullptr;
    if (auto* controller = go->GetComponent<CarController>()) {
        // The car needs its level and goal from here, as the template cannot know them. Without a
        // controller the car still stands in the level and is returned, but gets neither.
        controller->levelControl = levelController;
        controller->targetGoal.reset(goalPoint);
    } else {
        engine::Log::Error("SpawnPoint: the car template " + prefab.displayName() +
                           " has no CarController on its root");
    }
    return go;
}
