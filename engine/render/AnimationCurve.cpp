/*
 * Builds and samples a piecewise-linear float curve: the factories sort the keys and keep at least
 * one, and Evaluate relies on both when it reads the end keys and searches between them.
 */
#include "engine/render/AnimationCurve.h"

#include <algorithm>

namespace engine {

AnimationCurve AnimationCurve::Linear(float startValue, float endValue) {
    return FromKeys({{0.0f, startValue}, {1.0f, endValue}});
}

AnimationCurve AnimationCurve::FromKeys(std::vector<Key> keys) {
    AnimationCurve c;
    if (keys.empty()) return c;
    // The sort is stable, so two keys at one time keep their given order and form a jump: with 1
    // then 3 at an inner time 0.5, Evaluate(0.5) gives 3.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
    c.keys_ = std::move(keys);
    return c;
}

float AnimationCurve::Evaluate(float t) const {
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                 [](float v, const Key& k) { return v < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    float span = b.time - a.time;
    return span > 0.0f ? a.value + (b.value - a.value) * (t - a.time) / span : b.value;
}

bool AnimationCurve::constant() const {
    return std::all_of(keys_.begin(), keys_.end(),
                       [&](const Key& k) { return k.value == keys_.front().value; });
}

}  // namespace engine
