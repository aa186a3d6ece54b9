#pragma once

#include <cstdint>
#include <random>

namespace engine {

// White noise for sound synthesis. Seeded, so a sound comes out the same on every run and every
// machine.
class NoiseSource {
public:
    explicit NoiseSource(std::uint32_t seed = 1) : engine_(seed) {}

    // The next sample, uniform in -1..1.
    float Next();

private:
    std::minstd_rand engine_;
};

}  // namespace engine
