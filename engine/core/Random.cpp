/*
 * Turns one seed into a repeatable stream of 64-bit draws and maps them to integers and floats.
 * All draws advance the same state, so results depend on the order of calls.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

void Random::Seed(uint64_t seed) {
    seed_ = seed;
    // SplitMix moves x on each time and returns four different words, so the state cannot become
    // all zero, which NextU64 could not leave.
    uint64_t x = seed;
    for (auto& s : state_)
        s = SplitMix(x);
}

// xoshiro256**
uint64_t Random::NextU64() {
    const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // For span 6, UINT64_MAX % 6 is 3, so limit is a multiple of 6 and just the top four draws are
    // repeated.
    uint64_t draw;
    do {
        draw = NextU64();
    } while (draw >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(draw % span));
}

float Random::Value() {
    // A float holds the top 24 bits exactly; dividing by 16777215 makes both 0 and 1 reachable.
    return static_cast<float>((NextU64() >> 40) / double((1ULL << 24) - 1));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
