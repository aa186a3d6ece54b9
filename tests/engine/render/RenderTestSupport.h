#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/render/Camera2D.h"
#include "engine/render/SpriteLibrary.h"
#include "tests/support/EngineFixture.h"

namespace render_test {

// A one-colour SVG of the given size in document units.
inline std::string SolidSvg(const std::string& fill, int width = 100, int height = 100) {
    char text[512];
    std::snprintf(
        text, sizeof text,
        "<svg xmlns='http://www.w3.org/2000/svg' width='%d' height='%d' viewBox='0 0 %d %d'>"
        "<rect width='%d' height='%d' fill='%s'/></svg>",
        width, height, width, height, width, height, fill.c_str());
    return text;
}

inline engine::SpriteInfo Info(const std::string& name, engine::Vec2 size,
                               engine::Vec2 pivot = {0.5f, 0.5f}) {
    engine::SpriteInfo info;
    info.name = name;
    info.size = size;
    info.pivot = pivot;
    return info;
}

inline int ErrorsContaining(const std::string& text) {
    int n = 0;
    for (const auto& line : engine::Log::History()) {
        if (line.level == engine::LogLevel::Error && line.text.find(text) != std::string::npos) ++n;
    }
    return n;
}

// A running engine with a main camera at the origin and a fresh sprite library installed as
// the shared one (put back to the shipped art afterwards).
class RenderFixture : public testing_support::EngineFixture {
protected:
    RenderFixture() {
        engine::Log::ClearHistory();
        auto library = std::make_unique<engine::SpriteLibrary>();
        sprites_ = library.get();
        engine::SpriteLibrary::SetShared(std::move(library));
        camera_ = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera2D>();
        camera_->backgroundColor = engine::Color::Hex(0x808080);
    }
    ~RenderFixture() override { engine::SpriteLibrary::SetShared(nullptr); }

    engine::SpriteLibrary* sprites_;
    engine::Camera2D* camera_;
};

// Channels as 0..255 integers, for readable failures.
struct Rgb {
    int r, g, b;
};
inline Rgb ToRgb(engine::Color c) {
    return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
            static_cast<int>(c.b * 255 + 0.5f)};
}
inline bool Near(engine::Color c, engine::Color want, float tolerance = 0.06f) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}

}  // namespace render_test
