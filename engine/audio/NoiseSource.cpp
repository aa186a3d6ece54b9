#include "engine/audio/NoiseSource.h"

namespace engine {

float NoiseSource::Next() {
    // Scaled by hand rather than through a distribution: the standard distributions may differ
    // between library implementations, the engine's output may not.
    constexpr double range = std::minstd_rand::max() - std::minstd_rand::min();
    return static_cast<float>(2.0 * (engine_() - std::minstd_rand::min()) / range - 1.0);
}

}  // namespace engine
