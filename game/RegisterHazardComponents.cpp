/*
 * Enters the goal, trap and figure types in the shared component registry, pairing each class with
 * the name that data files use for it.
 */
#include "game/RegisterHazardComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/CanonBall.h"
#include "game/CanonBarrel.h"
#include "game/CellingSpike.h"
#include "game/GoalController.h"
#include "game/LazerTrap.h"
#include "game/PressureButton.h"
#include "game/Stickman.h"
#include "game/TNTBarrelBomb.h"
#include "game/TrapPushBar.h"
#include "game/TrapSaw.h"

void RegisterHazardComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    // Each string must match what the files contain. For PressureButton, Stickman and
    // TNTBarrelBomb it also equals typeName(), so a rename has to change both.
    registry.Register<GoalController>("GoalController");
    registry.Register<CanonBarrel>("CanonBarrel");
    registry.Register<CanonBall>("CanonBall");
    registry.Register<CellingSpike>("CellingSpike");
    registry.Register<TNTBarrelBomb>("TNTBarrelBomb");
    registry.Register<LazerTrap>("LazerTrap");
    registry.Register<TrapPushBar>("TrapPushBar");
    registry.Register<TrapSaw>("TrapSaw");
    registry.Register<PressureButton>("PressureButton");
    registry.Register<Stickman>("Stickman");
}
