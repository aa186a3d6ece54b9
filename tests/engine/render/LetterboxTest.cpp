/*
 * Checks how a 1080 x 1920 canvas is fitted into outputs of other shapes, and what a software
 * renderer shows in the bars left over. Points travel from world units through the camera view to
 * the canvas and through the letterbox to the window, and the round trip tests take them back the
 * same way. The bar tests draw coloured quads between BeginFrame and EndFrame, then read single
 * pixels, using the backend's own canvas rectangle to find the bars.
 */
#include "engine/render/Letterbox.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <string>

#include "engine/render/CameraView.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine {
namespace {

// The two sizes differ on dense screens: "high dpi" has 1600 x 2400 pixels on 800 x 1200 points.
// canvasRect is checked against the output and CanvasToWindow against the window, so mixing up the
// units shows in that case.
struct WindowCase {
    const char* name;
    Vec2 output;  // renderer pixels
    Vec2 window;  // OS points
};

// Test names carry the case, not its bytes (which hold addresses that change between builds).
void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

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
    // A camera away from the origin makes the round trip depend on its offset being taken off
    // again.
    CameraView view{{3.5f, -2.0f}, 7.3f};
    for (Vec2 canvas : {Vec2{0, 0}, Vec2{1080, 1920}, Vec2{540, 960}, Vec2{13.25f, 1777.5f}}) {
        Vec2 back = box.WindowToCanvas(box.CanvasToWindow(canvas));
        // In the "tiny" window the scale is 17 / 1920, so one window point spans about 113 canvas
        // pixels and rounding errors grow by as much on the way back. Hence the wide tolerance.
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
    // The smaller of the two ratios decides the fit. For 1920 x 1080 it is 1080 / 1920 = 0.5625,
    // which gives a canvas of 607.5 x 1080 that fills the height and leaves bars at the sides.
    EXPECT_TRUE(std::abs(r.width - c.output.x) < 1e-3f || std::abs(r.height - c.output.y) < 1e-3f)
        << c.name << ": one side fills the window";
    EXPECT_LE(r.width, c.output.x + 1e-3f);
    EXPECT_LE(r.height, c.output.y + 1e-3f);
    // The canvas centre is expected in points, so for "high dpi" it is (400, 600) and not (800,
    // 1200).
    Vec2 center = box.CanvasToWindow({540, 960});
    EXPECT_NEAR(center.x, c.window.x / 2, 1e-3f);
    EXPECT_NEAR(center.y, c.window.y / 2, 1e-3f);
    EXPECT_NEAR(box.scale(), r.width / 1080.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Windows, LetterboxRoundTrip, ::testing::ValuesIn(kWindows),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "wide strip" becomes "wide_strip".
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
    // Half the world size from the centre: 10.8 / 2 = 5.4 to the left and 19.2 / 2 = 9.6 up.
    Vec2 topLeft = view.ScreenToWorld({0, 0});
    EXPECT_FLOAT_EQ(topLeft.x, -5.4f);
    EXPECT_FLOAT_EQ(topLeft.y, 9.6f);  // canvas y down, world y up
}

struct BarCase {
    const char* name;
    int width, height;
};

// Test names carry the case, not its bytes (which hold addresses that change between builds).
void PrintTo(const BarCase& c, std::ostream* os) {
    *os << c.name;
}

// In an output of another shape than the canvas, the bars carry on the canvas's own edge, what
// the level shows there, and never what is drawn beyond it (art placed off the canvas stays
// hidden). A portrait output of the canvas's shape has no bars at all.
class SoftwareBackendBars : public ::testing::TestWithParam<BarCase> {};

TEST_P(SoftwareBackendBars, TheBarsRepeatTheCanvasEdgeAndNothingBeyondIt) {
    const BarCase& c = GetParam();
    SoftwareRenderBackend backend(c.width, c.height);
    ASSERT_TRUE(backend.ok());
    const Color left = Color::Hex(0xff0000), right = Color::Hex(0x2040ff);
    const Color top = Color::Hex(0x20c040), bottom = Color::Hex(0xc0a020);
    const Color hidden = Color::Hex(0xffffff);
    backend.BeginFrame(Color::Hex(0x303030));
    // Hidden art all round the canvas, which no bar may give away.
    backend.DrawQuad(kNoTexture, Rect{-3000, -3000, 7080, 7920}, hidden);
    // Each edge of the canvas in its own colour, the middle in the clear colour's place.
    backend.DrawQuad(kNoTexture, Rect{0, 0, 540, 1920}, left);
    backend.DrawQuad(kNoTexture, Rect{540, 0, 540, 1920}, right);
    // Later quads cover earlier ones. The top and bottom strips span x from 200 to 880 only, so
    // the canvas corners keep the left and right colours, which the corner checks below rely on.
    backend.DrawQuad(kNoTexture, Rect{200, 0, 680, 300}, top);
    backend.DrawQuad(kNoTexture, Rect{200, 1620, 680, 300}, bottom);
    backend.EndFrame();
    const Rect canvas = backend.letterbox().canvasRect();
    const int midY = static_cast<int>(canvas.y + canvas.height / 2);
    const int midX = static_cast<int>(canvas.x + canvas.width / 2);
    auto at = [&](int x, int y) { return backend.PixelAt(x, y); };
    // Five pixels to either side of the seam at canvas x = 540; the middle row lies clear of the
    // strips, which end at 300 and begin at 1620.
    EXPECT_TRUE(render_test::Near(at(midX - 5, midY), left));
    EXPECT_TRUE(render_test::Near(at(midX + 5, midY), right));
    // Side bars exist only where the output is wider than the canvas's shape. At 1280 x 720 the
    // canvas is 405 wide and starts at x = 437.5.
    if (canvas.x >= 1.0f) {
        EXPECT_TRUE(render_test::Near(at(0, midY), left));
        EXPECT_TRUE(render_test::Near(at(static_cast<int>(canvas.x) - 1, midY), left));
        EXPECT_TRUE(render_test::Near(at(c.width - 1, midY), right));
        EXPECT_TRUE(render_test::Near(at(0, 0), left));
        EXPECT_TRUE(render_test::Near(at(c.width - 1, c.height - 1), right));
        // Top and bottom of the canvas run on beside it too.
        EXPECT_TRUE(render_test::Near(at(1, static_cast<int>(canvas.height * 0.05f)), left));
    }
    if (canvas.y >= 1.0f) {
        EXPECT_TRUE(render_test::Near(at(midX, 0), top));
        EXPECT_TRUE(render_test::Near(at(midX, c.height - 1), bottom));
        // The corner of the output repeats the corner of the canvas, which is left-coloured
        // because the top strip starts further in.
        EXPECT_TRUE(render_test::Near(at(0, 0), left));
        EXPECT_TRUE(render_test::Near(at(c.width - 1, c.height - 1), right));
    }
    // A grid of every seventh pixel covers canvas and bars alike; ASSERT stops at the first bad
    // pixel instead of reporting thousands.
    for (int y = 0; y < c.height; y += 7) {
        for (int x = 0; x < c.width; x += 7) {
            ASSERT_FALSE(render_test::Near(at(x, y), hidden)) << x << "," << y;
            ASSERT_FALSE(render_test::Near(at(x, y), RenderBackend::kLetterboxColor))
                << x << "," << y;
        }
    }
    EXPECT_NEAR(backend.pixelScale(), std::min(c.width / 1080.0f, c.height / 1920.0f), 1e-5f);
}

// Only "tall" has bars above and below: its scale is 0.5, the canvas is 960 high and 120 rows
// remain on each side. "reference_shape" skips both bar branches and still runs the grid scan.
const BarCase kBarCases[] = {
    {"square", 800, 800},
    {"landscape_1280x720", 1280, 720},
    {"landscape_960x540", 960, 540},
    {"odd_landscape", 1001, 563},
    {"tall", 540, 1200},
    {"reference_shape", 540, 960},
};

INSTANTIATE_TEST_SUITE_P(Outputs, SoftwareBackendBars, ::testing::ValuesIn(kBarCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SoftwareBackendBarsLook, ASpeckAtTheEdgeDoesNotStreakAcrossTheBar) {
    using Scene = render_test::EdgeSpeckScene;
    SoftwareRenderBackend backend(1280, 720);
    ASSERT_TRUE(backend.ok());
    backend.BeginFrame(Scene::kSky);
    backend.DrawQuad(kNoTexture, Scene::kSkyRect, Scene::kSky);
    backend.DrawQuad(kNoTexture, Scene::kSpeckRect, Scene::kSpeck);
    backend.DrawQuad(kNoTexture, Scene::kGrassRect, Scene::kGrass);
    backend.EndFrame();
    // The scene holds the expectations and reads pixels through the callback, so it needs only the
    // letterbox and a way to look up a colour.
    Scene::ExpectSoftBars(backend.letterbox(), [&](int x, int y) { return backend.PixelAt(x, y); });
}

}  // namespace
}  // namespace engine
