/*
 * Ties three component names, as data files spell them, to their C++ classes; a changed string
 * would break files that use the old name.
 */
#include "shop/RegisterSceneryComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "shop/BackgroundControl.h"
#include "shop/CarShineEffect.h"
#include "shop/ParallaxBackground.h"

void RegisterSceneryComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<CarShineEffect>("CarShineEffect");
    registry.Register<ParallaxBackground>("ParallaxBackground");
    registry.Register<BackgroundControl>("BackgroundControl");
}
