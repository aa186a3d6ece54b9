/*
 * Enters the concrete banner and MREC components in the shared registry; their bases are abstract
 * and cannot be instantiated.
 */
#include "ads/impl/RegisterAdsComponents.h"

#include "ads/impl/ShowHideBannerController.h"
#include "ads/impl/ShowHideMRECAdsController.h"
#include "engine/assets/ComponentRegistry.h"

void RegisterAdsComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    // Each name here equals the text its class returns from typeName(), so change both together.
    registry.Register<ShowHideBannerController>("ShowHideBannerController");
    registry.Register<ShowHideMRECAdsController>("ShowHideMRECAdsController");
}
