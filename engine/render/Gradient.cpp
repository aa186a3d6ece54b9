/*
 * Builds and samples a colour ramp: the factories leave keys_ sorted and never empty, which
 * Evaluate and constant need to read the front key without a check.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

namespace engine {

Gradient Gradient::TwoColor(Color start, Color end) {
    return FromKeys({{0.0f, start}, {1.0f, end}});
}

Gradient Gradient::FromKeys(std::vector<Key> keys) {
    Gradient g;
    if (keys.empty()) return g;
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
    g.keys_ = std::move(keys);
    return g;
}

Color Gradient::Evaluate(float t) const {
    if (t <= keys_.front().time) return keys_.front().color;
    if (t >= keys_.back().time) return keys_.back().color;
    // Finds the first key later than t; the early returns ensure it exists and has a key before
    // it. With keys at 0 and 1, t = 0.25 blends a quarter of the way.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                 [](float v, const Key& k) { return v < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    float span = b.time - a.time;
    return span > 0.0f ? Color::Lerp(a.color, b.color, (t - a.time) / span) : b.color;
}

bool Gradient::constant() const {
    return std::all_of(keys_.begin(), keys_.end(),
                       [&](const Key& k) { return k.color == keys_.front().color; });
}

}  // namespace engine
