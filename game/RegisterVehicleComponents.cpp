/*
 * Enters the line drawing, car and spawn point types in the shared component registry, each under
 * the name that data files use to create it.
 */
#include "game/RegisterVehicleComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/CarController.h"
#include "game/CarRoofGroundCheck.h"
#include "game/LineDrawController.h"
#include "game/LineScript.h"
#include "game/SpawnPoint.h"

void RegisterVehicleComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<LineDrawController>("LineDrawController");
    registry.Register<LineScript>("LineScript");
    registry.Register<CarController>("CarController");
    registry.Register<SpawnPoint>("SpawnPoint");
    registry.Register<CarRoofGroundCheck>("CarRoofGroundCheck");
}
