#include "engine/render/Letterbox.h"

#include <gtest/gtest.h>

#include "engine/render/CameraView.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine {
namespace {

struct WindowCase {
    const char* name;
    Vec2 output;  // renderer pixels
    Vec2 window;  // OS points
};

const WindowCase kWindows[] = {
    {"reference", {1080, 1920}, {1080, 1920}},
    {"half", {540, 960}, {540, 960}},
    {"landscape", {1920, 1080}, {1920, 1080}},
    {"odd", {777, 1333}, {777, 1333}},
    {"wide strip", {3000, 700}, {3000, 700}},
    {"high dpi", {1600, 2400}, {800, 1200}},
    {"tiny", {31, 17}, {31, 17}},
};

class LetterboxRoundTrip : public ::testing::TestWithParam<WindowCase> {};

TEST_P(LetterboxRoundTrip, WindowCanvasWorldRoundTrips) {
    const WindowCase& c = GetParam();
    Letterbox box(c.output, c.window);
    CameraView view{{3.5f, -2.0f}, 7.3f};
    for (Vec2 canvas : {Vec2{0, 0}, Vec2{1080, 1920}, Vec2{540, 960}, Vec2{13.25f, 1777.5f}}) {
        Vec2 back = box.WindowToCanvas(box.CanvasToWindow(canvas));
        EXPECT_NEAR(back.x, canvas.x, 1e-2f) << c.name;
        EXPECT_NEAR(back.y, canvas.y, 1e-2f) << c.name;
    }
    for (Vec2 world : {Vec2{0, 0}, Vec2{-5.4f, 9.6f}, Vec2{100.0f, -33.3f}}) {
        Vec2 window = box.CanvasToWindow(view.WorldToScreen(world));
        Vec2 back = view.ScreenToWorld(box.WindowToCanvas(window));
        EXPECT_NEAR(back.x, world.x, 1e-3f) << c.name;
        EXPECT_NEAR(back.y, world.y, 1e-3f) << c.name;
    }
}

TEST_P(LetterboxRoundTrip, CanvasFitsCentredWithTheSameShape) {
    const WindowCase& c = GetParam();
    Letterbox box(c.output, c.window);
    Rect r = box.canvasRect();
    EXPECT_NEAR(r.width / r.height, 1080.0f / 1920.0f, 1e-4f);
    EXPECT_TRUE(std::abs(r.width - c.output.x) < 1e-3f || std::abs(r.height - c.output.y) < 1e-3f)
        << c.name << ": one side fills the window";
    EXPECT_LE(r.width, c.output.x + 1e-3f);
    EXPECT_LE(r.height, c.output.y + 1e-3f);
    Vec2 center = box.CanvasToWindow({540, 960});
    EXPECT_NEAR(center.x, c.window.x / 2, 1e-3f);
    EXPECT_NEAR(center.y, c.window.y / 2, 1e-3f);
    EXPECT_NEAR(box.scale(), r.width / 1080.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Windows, LetterboxRoundTrip, ::testing::ValuesIn(kWindows),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 if (ch == ' ') ch = '_';
                             }
                             return name;
                         });

TEST(CameraViewTest, DefaultShowsTenPointEightByNineteenPointTwoAtOneHundredPixelsPerMetre) {
    CameraView view;
    EXPECT_FLOAT_EQ(view.pixelsPerUnit(), 100.0f);
    EXPECT_FLOAT_EQ(view.worldSize().x, 10.8f);
    EXPECT_FLOAT_EQ(view.worldSize().y, 19.2f);
    Vec2 topLeft = view.ScreenToWorld({0, 0});
    EXPECT_FLOAT_EQ(topLeft.x, -5.4f);
    EXPECT_FLOAT_EQ(topLeft.y, 9.6f);  // canvas y down, world y up
}

TEST(SoftwareBackendLetterbox, BarsAroundTheCanvasInANonPortraitOutput) {
    SoftwareRenderBackend backend(800, 800);
    ASSERT_TRUE(backend.ok());
    const Color clear = Color::Hex(0x30a050);
    backend.BeginFrame(clear);
    // A canvas-wide quad must not spill into the bars.
    backend.DrawQuad(kNoTexture, Rect{-500, -500, 3000, 3000}, Color::Hex(0xff0000));
    backend.EndFrame();
    float canvasWidth = 800.0f * 1080.0f / 1920.0f;  // 450 px, bars of 175 px each side
    EXPECT_TRUE(render_test::Near(backend.PixelAt(400, 400), Color::Hex(0xff0000)));
    EXPECT_TRUE(render_test::Near(backend.PixelAt(50, 400), RenderBackend::kLetterboxColor));
    EXPECT_TRUE(render_test::Near(backend.PixelAt(799, 10), RenderBackend::kLetterboxColor));
    EXPECT_TRUE(render_test::Near(backend.PixelAt(static_cast<int>(400 + canvasWidth / 2 - 3), 400),
                                  Color::Hex(0xff0000)));
    EXPECT_NEAR(backend.pixelScale(), 800.0f / 1920.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
