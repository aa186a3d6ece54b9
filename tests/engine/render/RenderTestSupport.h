#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Letterbox.h"
#include "engine/render/Rect.h"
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

// A canvas of sky with a white speck touching its left edge and grass along its bottom: a
// speck at the edge (a cloud, a soil dot, confetti) must carry on into the bar beside it as a
// faint band, not a hard line across the whole bar, and a broad band keeps its colour.
struct EdgeSpeckScene {
    static constexpr engine::Color kSky = engine::Color::Hex(0x4090e0);
    static constexpr engine::Color kSpeck = engine::Color::Hex(0xffffff);
    static constexpr engine::Color kGrass = engine::Color::Hex(0x40a040);
    // Canvas pixels, drawn in this order.
    static constexpr engine::Rect kSkyRect{0, 0, 1080, 1920};
    static constexpr engine::Rect kSpeckRect{0, 950, 30, 20};
    static constexpr engine::Rect kGrassRect{0, 1400, 1080, 520};

    // `pixelAt(x, y)` reads the output of a 1280 x 720 window.
    static void ExpectSoftBars(const engine::Letterbox& box,
                               const std::function<engine::Color(int, int)>& pixelAt) {
        const engine::Rect canvas = box.canvasRect();
        ASSERT_GE(canvas.x, 100.0f);
        const float scale = box.scale();
        const int speckY = static_cast<int>(canvas.y + 960 * scale);
        const int grassY = static_cast<int>(canvas.y + 1700 * scale);
        EXPECT_TRUE(Near(pixelAt(static_cast<int>(canvas.x) + 2, speckY), kSpeck));
        const engine::Color bar = pixelAt(10, speckY);
        EXPECT_FALSE(Near(bar, kSpeck, 0.25f)) << bar.r << " " << bar.g << " " << bar.b;
        EXPECT_FALSE(Near(bar, kSky, 0.01f)) << "the speck does not show in the bar";
        EXPECT_TRUE(Near(pixelAt(10, speckY - 60), kSky));
        EXPECT_TRUE(Near(pixelAt(10, grassY), kGrass));
        EXPECT_TRUE(Near(pixelAt(1270, grassY), kGrass));
    }
};

}  // namespace render_test
