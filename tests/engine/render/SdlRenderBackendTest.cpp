/*
 * Checks that the window backend shows the right pixels when it redraws only parts of a frame,
 * after a resize, and in the bars beside the canvas. The window fixture builds one scene, changes
 * it a step at a time, runs engine frames and compares the window with a whole frame of that scene
 * drawn offscreen by the same renderer. The last test leaves the window and the engine out: it
 * drives SdlRendererCore directly on an SDL software renderer and checks how the bars continue the
 * canvas's edge.
 */
#include "engine/render/SdlRenderBackend.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/ApplicationState.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/SdlEventSimulator.h"
#include "engine/render/SdlPlatformEvents.h"
#include "engine/render/SdlRendererCore.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine {
namespace {

// A UI stand-in: a see-through rectangle in canvas pixels.
class CanvasPanel : public Renderer {
public:
    Rect rect{140, 500, 800, 700};
    // The alpha of 0.8 lets the scene show through, so what lies under the panel has to be redrawn
    // too.
    Color color{0.95f, 0.9f, 0.3f, 0.8f};
    RenderSpace space() const override { return RenderSpace::Canvas; }
    void Draw(RenderContext& ctx) override {
        const Vertex v[4] = {{{rect.x, rect.y}, color, {}},
                             {{rect.right(), rect.y}, color, {}},
                             {{rect.right(), rect.bottom()}, color, {}},
                             {{rect.x, rect.bottom()}, color, {}}};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        ctx.SubmitCanvas(kNoTexture, v, indices);
    }
};

// The gradient gives neighbouring places different colours, so a piece of background redrawn at
// the wrong spot shows up as differing pixels, where a flat colour could hide it.
std::string GradientSvg() {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='108' height='192' viewBox='0 0 108 "
           "192'><defs><linearGradient id='g' x1='0' y1='0' x2='1' y2='1'>"
           "<stop offset='0' stop-color='#3080e0'/><stop offset='0.6' stop-color='#a0e0ff'/>"
           "<stop offset='1' stop-color='#60a040'/></linearGradient></defs>"
           "<rect width='108' height='192' fill='url(#g)'/>"
           "<circle cx='30' cy='150' r='20' fill='#805020'/></svg>";
}

// The see-through roof and the empty corners of the picture make the car depend on the background
// being redrawn correctly beneath it.
std::string CarSvg() {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='60' viewBox='0 0 100 60'>"
           "<rect x='5' y='15' width='90' height='30' rx='10' fill='#e03030'/>"
           "<circle cx='25' cy='48' r='11' fill='#202020'/>"
           "<circle cx='75' cy='48' r='11' fill='#202020'/>"
           "<rect x='30' y='2' width='40' height='18' rx='6' fill='#a0d0ff' "
           "fill-opacity='0.7'/></svg>";
}

// The window drawn in software on SDL's dummy video driver, whose window surface is memory
// and needs no display, with its events read each frame as in the game. After every frame, a
// frame that redrew only what changed over the kept one must show what a whole frame of the
// same scene, drawn offscreen, shows.
class WindowSurfaceTest : public render_test::RenderFixture {
protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 0); }

    // The event reader and the renderer both take the window, so it is declared, and therefore
    // constructed, before them.
    WindowSurfaceTest()
        : window_(SdlWindowDef{"Plumora", 540, 960, false, false, SdlWindowDef::Drawing::Software}),
          events_(window_),
          renderer_(window_, *sprites_) {
        previousInput_ = Input::Install(&input_);
        previousApp_ = Application::Install(&app_);
        engine_.AddSystem(&events_);
        auto add = [&](const Sprite& sprite, Vec2 at, int order) {
            auto* r = GameObject::Create(sprite.name())->AddComponent<SpriteRenderer>();
            r->sprite = sprite;
            r->sortingOrder = order;
            r->transform().SetPosition(at);
            return r;
        };
        // 10.8 x 19.2 m at 100 canvas px per metre is the whole 1080 x 1920 canvas, so the sky
        // lies under everything else.
        add(sprites_->AddSvg(render_test::Info("sky", {10.8f, 19.2f}), GradientSvg()), {0, 0}, 0);
        car_ = add(sprites_->AddSvg(render_test::Info("car", {2.0f, 1.2f}), CarSvg()),
                   {-3.5f, -6.0f}, 2);
        flag_ = add(sprites_->AddSvg(render_test::Info("flag", {1.6f, 1.0f}),
                                     render_test::SolidSvg("#20c040", 160, 100)),
                    {3.0f, 6.0f}, 2);
        // Over the car's way, see-through: what is redrawn under it must blend the same.
        auto* glass = add(sprites_->AddSvg(render_test::Info("glass", {3.0f, 3.0f}),
                                           render_test::SolidSvg("#ffffff")),
                          {-1.0f, -6.0f}, 3);
        glass->color = {1, 1, 1, 0.4f};
        auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
        line->SetWidth(0.25f, 0.25f);
        line->SetColors(Color::Hex(0x303030), Color::Hex(0x303030));
        // Above the sky and below the car and the glass. The line crosses the lower part of the
        // glass: at x -1 it runs at y -7.28, and the glass reaches down to -7.5.
        line->sortingOrder = 1;
        line->AddPosition({-5.0f, -6.8f});
        line->AddPosition({0.0f, -7.4f});
        line->AddPosition({5.0f, -6.6f});
        panel_ = GameObject::Create("panel")->AddComponent<CanvasPanel>();
        // Starts hidden, so that opening it can be a step of its own.
        panel_->gameObject().SetActive(false);
        engine_.AddSystem(&renderer_);
    }
    ~WindowSurfaceTest() override {
        // Both systems are members that are destroyed before the engine in the base class, so it
        // must let go of them first.
        engine_.RemoveSystem(&renderer_);
        engine_.RemoveSystem(&events_);
        Input::Install(previousInput_);
        Application::Install(previousApp_);
    }

    static void Move(SpriteRenderer* r, Vec2 by) {
        r->transform().SetPosition(r->transform().position() + by);
    }

    // Pixels of the window that differ from a whole offscreen frame of the same scene by
    // more than two steps in a channel.
    int DifferingPixels() {
        int w = 0, h = 0, sw = 0, sh = 0;
        std::vector<uint8_t> shown, whole;
        EXPECT_TRUE(window_.ReadPixels(shown, w, h));
        SoftwareRenderBackend shot(w, h);
        renderer_.DrawFrame(shot);
        EXPECT_TRUE(shot.ReadPixels(whole, sw, sh));
        // Frames of different or no size cannot be compared; -1 fails a check for zero just as a
        // difference would.
        if (w != sw || h != sh || w == 0) return -1;
        int differing = 0;
        // Four bytes make a pixel and only the three colour channels are compared. The break
        // counts a pixel once even when several channels differ.
        for (size_t i = 0; i < shown.size(); i += 4) {
            for (size_t c = 0; c < 3; ++c) {
                if (std::abs(shown[i + c] - whole[i + c]) > 2) {
                    ++differing;
                    break;
                }
            }
        }
        return differing;
    }

    InputState input_;
    ApplicationState app_;
    InputState* previousInput_ = nullptr;
    ApplicationState* previousApp_ = nullptr;
    SdlRenderBackend window_;
    SdlPlatformEvents events_;
    Renderer2D renderer_;
    SpriteRenderer* car_ = nullptr;
    SpriteRenderer* flag_ = nullptr;
    CanvasPanel* panel_ = nullptr;
};

TEST_F(WindowSurfaceTest, DrawsInSoftwareOnTheWindowAndPacesItself) {
    ASSERT_TRUE(window_.ok());
    EXPECT_TRUE(window_.drawsOnSurface());
    // Presenting on a surface does not wait for the display's refresh, so the pace of frames has
    // to come from elsewhere.
    EXPECT_FALSE(window_.presentWaitsForRefresh());
    EXPECT_TRUE(window_.exactRasterSizes());
}

TEST_F(WindowSurfaceTest, FramesRedrawnInPartsShowWhatAWholeFrameShows) {
    ASSERT_TRUE(window_.ok());
    struct Step {
        const char* name;
        std::function<void()> change;
        // What the frame after the change is: -1 kept, 0 whole, N drawn in N areas.
        int areas;
    };
    // Each step starts from the scene the one before left, so their order matters. A renderer
    // appearing or going away costs a whole frame, while moving or turning one already there
    // redraws only its surroundings.
    const Step steps[] = {
        {"the first frame", [] {}, 0},
        {"nothing moved", [] {}, -1},
        {"the car drove on",
         [this] {
             Move(car_, {0.07f, 0.0f});
         },
         1},
        {"the car under the glass",
         [this] {
             // The car is 2 m wide and jumps from x -3.43 to -1.3. Its old place ends at -2.43 and
             // its new one begins at -2.3, and the two are still redrawn as one area.
             car_->transform().SetPosition({-1.3f, -6.0f});
         },
         1},
        {"the car and the flag far apart",
         [this] {
             Move(car_, {0.05f, 0.01f});
             // The flag is near the top of the canvas and the car near the bottom, so the two
             // changes are redrawn as separate areas.
             flag_->transform().SetRotation(7.0f);
         },
         2},
        {"the flag waves on alone", [this] { flag_->transform().SetRotation(-4.0f); }, 1},
        {"a panel opens", [this] { panel_->gameObject().SetActive(true); }, 0},
        {"the panel slides over the car",
         [this] {
             // The panel's old and new places together span canvas rows 460 to 1200, while the
             // car's picture begins near row 1499, so the two changes stay two areas.
             panel_->rect.y -= 40.0f;
             Move(car_, {0.1f, 0.0f});
         },
         2},
        {"the panel closes", [this] { panel_->gameObject().SetActive(false); }, 0},
        {"the window uncovered", [this] { window_.MarkDamaged(); }, 0},
        {"the car leaves the canvas",
         [this] {
             // The car's left side is now at x 5.5, past the canvas edge at 5.4, so only the place
             // it left needs redrawing.
             car_->transform().SetPosition({6.5f, -6.0f});
         },
         1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        Frames(1);
        // The numbers are checked before DifferingPixels, which draws a further frame with this
        // renderer.
        const RenderStats& frame = renderer_.lastFrame();
        if (step.areas < 0) {
            EXPECT_FALSE(frame.presented);
        } else {
            EXPECT_TRUE(frame.presented);
            EXPECT_EQ(frame.partial, step.areas > 0);
            if (step.areas > 0) {
                EXPECT_EQ(frame.areas, step.areas);
            }
        }
        EXPECT_EQ(DifferingPixels(), 0);
    }
}

TEST_F(WindowSurfaceTest, AResizedWindowIsDrawnWholeAtItsNewSize) {
    ASSERT_TRUE(window_.ok());
    Frames(2);
    SdlEventSimulator os(window_);
    // One size is wider than the canvas's 9:16 shape and the other is taller, so the canvas is
    // fitted both ways.
    for (auto [w, h] : {std::pair{720, 700}, std::pair{400, 1000}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ASSERT_TRUE(os.ResizeWindow(w, h));
        // A small move alone would give a partial frame. Together with the new size it must be a
        // whole one, since the kept picture no longer fits; the second move, at an unchanged size,
        // is partial again.
        Move(car_, {0.1f, 0.0f});
        Frames(1);
        EXPECT_TRUE(renderer_.lastFrame().presented);
        EXPECT_FALSE(renderer_.lastFrame().partial);
        EXPECT_EQ(window_.letterbox().outputSize(),
                  (Vec2{static_cast<float>(w), static_cast<float>(h)}));
        EXPECT_EQ(DifferingPixels(), 0);
        Move(car_, {0.1f, 0.0f});
        Frames(1);
        EXPECT_TRUE(renderer_.lastFrame().partial);
        EXPECT_EQ(DifferingPixels(), 0);
    }
}

// Beside a landscape window's canvas the bars carry on its edge, and a frame redrawn in parts
// refreshes them where the edge changed: a car driving out over the canvas's edge leaves no
// streak behind in the bar.
TEST_F(WindowSurfaceTest, ALandscapeWindowsBarsFollowTheCanvasEdgeFrameByFrame) {
    ASSERT_TRUE(window_.ok());
    SdlEventSimulator os(window_);
    ASSERT_TRUE(os.ResizeWindow(1280, 720));
    Frames(1);
    ASSERT_FALSE(renderer_.lastFrame().partial);
    EXPECT_EQ(DifferingPixels(), 0);
    const Rect canvas = window_.letterbox().canvasRect();
    ASSERT_GT(canvas.x, 100.0f);
    // The car's world y of -6 is canvas row 960 + 600 = 1560. Only the row of the result is used,
    // to find the part of the bar level with the car.
    const Vec2 carOnScreen = window_.letterbox().CanvasToOutput({100.0f, 1560.0f});
    const int carRow = static_cast<int>(carOnScreen.y);
    auto barPixel = [&](int x, int y) {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(window_.ReadPixels(rgba, w, h));
        // Rows follow one another with four bytes to a pixel: in a window 1280 wide, pixel (10, 2)
        // starts at (2 * 1280 + 10) * 4 = 10280.
        const size_t i = (static_cast<size_t>(y) * w + x) * 4;
        return std::array<uint8_t, 3>{rgba[i], rgba[i + 1], rgba[i + 2]};
    };
    // Taken while the car is at x -3.5, where its left side at -4.5 is still clear of the canvas
    // edge at -5.4, so this is the bar with nothing but sky beside it.
    const auto skyBeside = barPixel(10, carRow);
    // At -5.2 and -5.0 the 2 m car reaches over the left edge and colours the bar; at -1.0 it is
    // well inside, and the bar has to be restored by a partial frame.
    for (Vec2 at : {Vec2{-5.2f, -6.0f}, Vec2{-5.0f, -6.0f}, Vec2{-1.0f, -6.0f}}) {
        SCOPED_TRACE(std::to_string(at.x));
        car_->transform().SetPosition(at);
        Frames(1);
        EXPECT_TRUE(renderer_.lastFrame().partial);
        EXPECT_EQ(DifferingPixels(), 0);
    }
    // The car gone from the edge, the bar beside it shows the sky again.
    EXPECT_EQ(barPixel(10, carRow), skyBeside);
}

// Drawn through a frame target copied to the output (the GPU path; here on SDL's software
// renderer, which has targets too), the bars carry on the canvas's edge softened along it as
// the software path does.
TEST(FrameTargetBars, ASpeckAtTheEdgeDoesNotStreakAcrossTheBar) {
    using Scene = render_test::EdgeSpeckScene;
    // The software renderer draws into this surface, so the surface is freed last, after the
    // renderer.
    SDL_Surface* output = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(output, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(output);
    ASSERT_NE(renderer, nullptr);
    {
        SdlRendererCore core;
        core.SetRenderer(renderer);
        // The target is chosen before the frame begins, so that the shapes land in it and not
        // directly on the output.
        core.UseFrameTarget();
        core.SetLetterbox(Letterbox({1280, 720}, {1280, 720}));
        auto quad = [&](Rect r, Color c) {
            const Vertex v[4] = {{{r.x, r.y}, c, {}},
                                 {{r.right(), r.y}, c, {}},
                                 {{r.right(), r.bottom()}, c, {}},
                                 {{r.x, r.bottom()}, c, {}}};
            const int indices[6] = {0, 1, 2, 0, 2, 3};
            core.DrawGeometry(kNoTexture, v, indices, BlendMode::Alpha);
        };
        // Cleared to the sky colour, then painted in order: the sky over the whole canvas, then
        // the speck and the grass on top of it.
        core.BeginFrame(Scene::kSky);
        quad(Scene::kSkyRect, Scene::kSky);
        quad(Scene::kSpeckRect, Scene::kSpeck);
        quad(Scene::kGrassRect, Scene::kGrass);
        // The finished target is copied to the output here, bars included, so reading pixels has
        // to wait until after this call.
        core.ShowFrameTarget();
        Scene::ExpectSoftBars(core.letterbox(), [&](int x, int y) { return core.PixelAt(x, y); });
        // Its textures belong to the SDL renderer, so they are released before that is destroyed
        // below. A failed ASSERT inside ExpectSoftBars returns only from that helper, so this
        // still runs.
        core.DestroyAll();
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(output);
}

}  // namespace
}  // namespace engine
