#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Layer masks for queries: bit n stands for layer n (1 << n).
class LayerMask {
public:
    static constexpr uint32_t kEverything = 0xFFFFFFFFu;
    static constexpr uint32_t kNothing = 0u;
    // What queries test when not told otherwise: every layer but "Ignore Raycast".
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);

    // The mask of the named layers. An unknown name is logged and adds nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> layerNames);
    static uint32_t GetMask(const std::vector<std::string>& layerNames);

    static constexpr uint32_t FromLayer(int layer) {
        return (layer >= 0 && layer < 32) ? (1u << layer) : 0u;
    }
    static constexpr bool Contains(uint32_t mask, int layer) {
        return (mask & FromLayer(layer)) != 0;
    }
};

}  // namespace engine
