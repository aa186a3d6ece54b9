/*
 * Fills the shared component registry, with the engine's types first, then two types registered
 * directly and the rest through one function per group.
 */
#include "game/RegisterGameComponents.h"

#include "ads/impl/RegisterAdsComponents.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/RegisterEngineComponents.h"
#include "game/LevelController.h"
#include "game/RegisterHazardComponents.h"
#include "game/RegisterVehicleComponents.h"
#include "shop/ButtonFX.h"
#include "shop/RegisterSceneryComponents.h"

void RegisterGameComponents() {
    engine::RegisterEngineComponents();
    auto& registry = engine::ComponentRegistry::Instance();
    // The string is the key that data files use, so changing it breaks files that name the type.
    registry.Register<LevelController>("LevelController");
    registry.Register<ButtonFX>("ButtonFX");
    RegisterVehicleComponents();
    RegisterHazardComponents();
    RegisterSceneryComponents();
    RegisterAdsComponents();
}
