#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vec2.h"

namespace engine {

// What the manifest says about one piece of art.
struct SpriteInfo {
    // The manifest key ("car_0").
    std::string name;
    // The SVG file, relative to the art folder ("cars/car_0_body.svg"); empty for art given as
    // text (SpriteLibrary::AddSvg).
    std::string file;
    // Size in world metres, or in reference-canvas pixels for UI art.
    Vec2 size{1.0f, 1.0f};
    // The anchor point, 0..1 from the bottom-left corner.
    Vec2 pivot{0.5f, 0.5f};
    // UI art: size is in canvas pixels.
    bool ui = false;
    // Any other fields of the manifest entry: numbers and arrays of numbers as numbers,
    // booleans as 0 / 1, strings as text.
    std::map<std::string, std::vector<double>> numbers;
    std::map<std::string, std::string> texts;
};

// A handle to a sprite of the SpriteLibrary: cheap to copy, empty when no sprite is set.
// Reading an empty handle gives the defaults (size 1 x 1, pivot centre).
class Sprite {
public:
    Sprite() = default;
    explicit Sprite(std::shared_ptr<const SpriteInfo> info) : info_(std::move(info)) {}

    bool valid() const { return info_ != nullptr; }
    explicit operator bool() const { return valid(); }
    bool operator==(const Sprite& o) const { return info_ == o.info_; }

    const std::string& name() const;
    Vec2 size() const { return info_ ? info_->size : Vec2{1.0f, 1.0f}; }
    Vec2 pivot() const { return info_ ? info_->pivot : Vec2{0.5f, 0.5f}; }
    bool ui() const { return info_ && info_->ui; }
    const SpriteInfo* info() const { return info_.get(); }

    // An extra manifest field: a number, a point ([x, y]) or a text; `fallback` when absent.
    double Number(const std::string& key, double fallback = 0.0) const;
    Vec2 Point(const std::string& key, Vec2 fallback = {}) const;
    bool Flag(const std::string& key, bool fallback = false) const;
    std::string Text(const std::string& key, const std::string& fallback = {}) const;
    bool Has(const std::string& key) const;

private:
    std::shared_ptr<const SpriteInfo> info_;
};

}  // namespace engine
