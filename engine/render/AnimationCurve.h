#pragma once

#include <vector>

namespace engine {

// A number along 0..1 (or any time): keys, linear between them, the end keys held beyond.
class AnimationCurve {
public:
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
    };

    AnimationCurve() : AnimationCurve(1.0f) {}
    explicit AnimationCurve(float constant) { keys_.push_back({0.0f, constant}); }
    static AnimationCurve Linear(float startValue, float endValue);
    // Keys in any order; an empty list gives the constant 1.
    static AnimationCurve FromKeys(std::vector<Key> keys);

    float Evaluate(float t) const;
    bool constant() const;
    const std::vector<Key>& keys() const { return keys_; }

private:
    std::vector<Key> keys_;
};

}  // namespace engine
