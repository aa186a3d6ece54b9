/*
 * Reads a sprite's manifest data through a shared pointer that may be null. Each getter falls back
 * to the caller's default when the handle is empty or the field is absent, so callers need no
 * checks of their own.
 */
#include "engine/render/Sprite.h"

namespace engine {

const std::string& Sprite::name() const {
    // Returned by reference, so the empty name has to outlive the call.
    static const std::string empty;
    return info_ ? info_->name : empty;
}

double Sprite::Number(const std::string& key, double fallback) const {
    if (!info_) return fallback;
    auto it = info_->numbers.find(key);
    return it != info_->numbers.end() && !it->second.empty() ? it->second[0] : fallback;
}

Vec2 Sprite::Point(const std::string& key, Vec2 fallback) const {
    if (!info_) return fallback;
    auto it = info_->numbers.find(key);
    // Two numbers are required; further ones are ignored.
    if (it == info_->numbers.end() || it->second.size() < 2) return fallback;
    return {static_cast<float>(it->second[0]), static_cast<float>(it->second[1])};
}

bool Sprite::Flag(const std::string& key, bool fallback) const {
    // Booleans are stored as 0 or 1 among the numbers, so any non-zero number also counts as true.
    return Number(key, fallback ? 1.0 : 0.0) != 0.0;
}

std::string Sprite::Text(const std::string& key, const std::string& fallback) const {
    if (!info_) return fallback;
    auto it = info_->texts.find(key);
    return it != info_->texts.end() ? it->second : fallback;
}

bool Sprite::Has(const std::string& key) const {
    return info_ && (info_->numbers.count(key) != 0 || info_->texts.count(key) != 0);
}

}  // namespace engine
