#pragma once

#include <cstdint>

namespace engine {

// The one seeded random source. The same seed gives the same draws on every machine (the
// generator and the mapping to ranges are our own, not the standard library's).
class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }

    void Seed(uint64_t seed);
    uint64_t seed() const { return seed_; }

    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    float Value();
    uint64_t NextU64();

private:
    uint64_t seed_ = 1;
    uint64_t state_[4] = {};
};

}  // namespace engine
