/*
 * Builds a query mask from layer names by looking each one up in PhysicsLayers and OR-ing its bit
 * into a running mask.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsLayers.h"

namespace engine {

namespace {

uint32_t AddLayer(uint32_t mask, std::string_view name) {
    int layer = PhysicsLayers::NameToLayer(name);
    // The mask passes through unchanged, so {"Ground", "Typo"} still gives 1 << 9 = 512.
    if (layer < 0) {
        Log::Error("LayerMask::GetMask: no layer is named \"" + std::string(name) + "\"");
        return mask;
    }
    return mask | LayerMask::FromLayer(layer);
}

}  // namespace

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    uint32_t mask = 0;
    for (std::string_view name : layerNames)
        mask = AddLayer(mask, name);
    return mask;
}

uint32_t LayerMask::GetMask(const std::vector<std::string>& layerNames) {
    uint32_t mask = 0;
    for (const std::string& name : layerNames)
        mask = AddLayer(mask, name);
    return mask;
}

}  // namespace engine
