#pragma once

#include <vector>

#include "engine/core/Color.h"

namespace engine {

// Colour along 0..1: keys at times, linear between them, the end keys held beyond.
class Gradient {
public:
    struct Key {
        float time = 0.0f;
        Color color;
    };

    Gradient() : Gradient(Color::White()) {}
    explicit Gradient(Color constant) { keys_.push_back({0.0f, constant}); }
    static Gradient TwoColor(Color start, Color end);
    // Keys in any order; an empty list gives white.
    static Gradient FromKeys(std::vector<Key> keys);

    Color Evaluate(float t) const;
    bool constant() const;
    const std::vector<Key>& keys() const { return keys_; }

private:
    std::vector<Key> keys_;
};

}  // namespace engine
