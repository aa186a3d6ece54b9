/*
 * Draws small scenes and checks the pixels, the draw order, the raster counts and the frames that
 * can be skipped. Scenes are built from sprites, lines, particles and flat canvas rectangles.
 * DrawFrame then renders them into an offscreen software backend whose pixels can be read, or
 * Frames runs the engine with the renderer added as a system and a counting backend in place of a
 * window. The renderer's lastFrame() describes its latest frame for whichever backend that was, so
 * checks on a window frame come before a screenshot is taken.
 */
#include "engine/render/Renderer2D.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Image.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine {
namespace {

using render_test::Near;

// A UI stand-in: a flat rectangle in canvas pixels.
class CanvasRect : public Renderer {
public:
    Rect rect;
    Color color;
    RenderSpace space() const override { return RenderSpace::Canvas; }
    void Draw(RenderContext& ctx) override {
        // Corners run top left, top right, bottom right, bottom left, and the six indices split
        // them into two triangles sharing the 0-2 diagonal. The texture coordinates stay zero
        // because no texture is bound.
        const Vertex v[4] = {{{rect.x, rect.y}, color, {}},
                             {{rect.right(), rect.y}, color, {}},
                             {{rect.right(), rect.bottom()}, color, {}},
                             {{rect.x, rect.bottom()}, color, {}}};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        ctx.SubmitCanvas(kNoTexture, v, indices);
    }
};

// The renderer is built on null_, while tests that look at pixels pass shot_ to DrawFrame
// explicitly. null_ is declared before renderer_ so that it exists when the renderer is
// constructed and outlives it.
class Renderer2DTest : public render_test::RenderFixture {
protected:
    Renderer2DTest() : renderer_(null_, *sprites_) {
        // Info gives the size in metres, separate from the SVG's 100 x 100 document units: red is
        // drawn 1 m wide and blue 2 m, so a blue sprite at the same place sticks out around a red
        // one.
        red_ = sprites_->AddSvg(render_test::Info("red", {1, 1}), render_test::SolidSvg("#ff0000"));
        blue_ =
            sprites_->AddSvg(render_test::Info("blue", {2, 2}), render_test::SolidSvg("#0000ff"));
    }
    SpriteRenderer* AddSprite(const Sprite& sprite, Vec2 at, int layer = 0, int order = 0) {
        auto* r = GameObject::Create(sprite.name())->AddComponent<SpriteRenderer>();
        r->sprite = sprite;
        r->sortingLayer = layer;
        r->sortingOrder = order;
        r->transform().SetPosition(at);
        return r;
    }
    // Reads the last frame drawn into shot_, so DrawFrame(shot_) has to come first. The camera's
    // screen coordinates serve directly as output pixels: with the default camera, world (2, 3) is
    // 200 px right of and 300 px above the centre (540, 960), which gives pixel (740, 660).
    Color Pixel(Vec2 world) {
        Vec2 p = camera_->WorldToScreen(world);
        return shot_.PixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    NullRenderBackend null_;
    SoftwareRenderBackend shot_;
    Renderer2D renderer_;
    Sprite red_, blue_;
};

TEST_F(Renderer2DTest, ScreenshotShowsSpriteLineAndParticlesWhereTheCameraPutsThem) {
    ASSERT_TRUE(shot_.ok());
    AddSprite(red_, {2.0f, 3.0f});

    auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
    line->SetWidth(0.3f, 0.3f);
    line->SetColors(Color::Hex(0x0000ff), Color::Hex(0x0000ff));
    line->numCapVertices = 4;
    line->AddPosition({-4.0f, -2.0f});
    line->AddPosition({0.0f, -2.0f});
    line->AddPosition({4.0f, -2.0f});

    ParticleSettings green;
    // Only the explicit Emit below makes particles. With no speed and a point shape they stay at
    // the emitter, so the pixel to probe is known.
    green.playOnAwake = false;
    green.startSpeed = 0.0f;
    green.startSize = 0.6f;
    green.startColors = {Color::Hex(0x00ff00)};
    green.shape = EmitterShape::Point;
    green.look = ParticleLook::Disc;
    auto* particles = GameObject::Create("fx")->AddComponent<ParticleSystem>(green);
    particles->transform().SetPosition({-3.0f, 5.0f});
    particles->Emit(5);

    renderer_.DrawFrame(shot_);

    EXPECT_TRUE(Near(Pixel({2.0f, 3.0f}), Color::Hex(0xff0000)));
    // The sprite is 1 m wide around (2, 3), so it ends at x 2.5 and y 3.5: this probe is just
    // inside the corner and the next one is 0.1 m past the right side.
    EXPECT_TRUE(Near(Pixel({2.45f, 3.45f}), Color::Hex(0xff0000)));
    EXPECT_TRUE(Near(Pixel({2.6f, 3.0f}), camera_->backgroundColor)) << "beyond the sprite";
    // The probes fall near both ends, on both segments and on the joint at x 0. Half the width is
    // 0.15 m, so the line's lower edge is at y -2.15 and the probe at -2.25 is clear of it.
    for (float x : {-3.9f, -1.0f, 0.0f, 2.5f, 3.9f}) {
        EXPECT_TRUE(Near(Pixel({x, -2.0f}), Color::Hex(0x0000ff))) << "on the line at x " << x;
        EXPECT_TRUE(Near(Pixel({x, -2.25f}), camera_->backgroundColor))
            << "under the line at x " << x;
    }
    // The last point is at x 4 and the cap adds a radius of 0.15 m, so colour at 4.1 can come only
    // from the cap.
    EXPECT_TRUE(Near(Pixel({4.1f, -2.0f}), Color::Hex(0x0000ff))) << "the round cap";
    EXPECT_TRUE(Near(Pixel({-3.0f, 5.0f}), Color::Hex(0x00ff00)));
    EXPECT_TRUE(Near(shot_.PixelAt(5, 1900), camera_->backgroundColor));
}

TEST_F(Renderer2DTest, LineEdgesAreBlendedNotStepped) {
    auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
    line->SetWidth(0.3f, 0.3f);
    line->SetColors(Color::Black(), Color::Black());
    // Centred on canvas row 960.5, 15 px half width: the edge runs through the middle of
    // pixel row 975.
    line->SetPositions(std::vector<Vec2>{{-4.0f, -0.005f}, {4.0f, -0.005f}});
    renderer_.DrawFrame(shot_);
    Color edge = shot_.PixelAt(540, 975);
    Color bg = camera_->backgroundColor;
    // The line ends at 975.5, covering half of row 975, so a blended edge lies near half the
    // background's brightness. An edge without blending would be fully black or fully background
    // and miss one of these bounds.
    EXPECT_GT(edge.r, 0.1f * bg.r);
    EXPECT_LT(edge.r, 0.9f * bg.r);
    EXPECT_TRUE(Near(shot_.PixelAt(540, 973), Color::Black()));
    EXPECT_TRUE(Near(shot_.PixelAt(540, 977), bg));
}

TEST_F(Renderer2DTest, SortsByLayerThenOrderThenCreationAndDrawsTheCanvasLast) {
    AddSprite(blue_, {0, 0}, /*layer=*/1, /*order=*/0);
    AddSprite(red_, {0, 0}, /*layer=*/0, /*order=*/50);  // lower layer: under blue
    AddSprite(red_, {1.5f, 0}, 0, 2);
    AddSprite(blue_, {1.5f, 0}, 0, 1);  // lower order: under that red
    AddSprite(blue_, {-1.5f, 0}, 0, 0);
    AddSprite(red_, {-1.5f, 0}, 0, 0);  // same keys: the later one on top
    auto* ui = GameObject::Create("panel")->AddComponent<CanvasRect>();
    ui->rect = {0, 0, 100, 100};
    ui->color = Color::Hex(0xffff00);
    ui->sortingLayer = -100;  // UI never goes under the world, whatever its layer
    // This sprite is centred under the panel's middle and has the highest layer and order in the
    // scene, so yellow at (50, 50) shows that canvas renderers come after world ones before
    // sorting keys count.
    AddSprite(blue_, camera_->ScreenToWorld({50, 50}), 100, 100);

    renderer_.DrawFrame(shot_);
    EXPECT_TRUE(Near(Pixel({0, 0}), Color::Hex(0x0000ff)));
    EXPECT_TRUE(Near(Pixel({1.5f, 0}), Color::Hex(0xff0000)));
    EXPECT_TRUE(Near(Pixel({-1.5f, 0}), Color::Hex(0xff0000)));
    EXPECT_TRUE(Near(shot_.PixelAt(50, 50), Color::Hex(0xffff00)));
}

TEST_F(Renderer2DTest, InactiveAndDisabledRenderersDrawNothing) {
    AddSprite(red_, {0, 0})->SetEnabled(false);
    AddSprite(red_, {2, 0})->gameObject().SetActive(false);
    renderer_.DrawFrame(shot_);
    EXPECT_TRUE(Near(Pixel({0, 0}), camera_->backgroundColor));
    EXPECT_TRUE(Near(Pixel({2, 0}), camera_->backgroundColor));
    // Neither sprite reaches the renderer's count: disabling the component and deactivating its
    // object have the same effect.
    EXPECT_EQ(renderer_.lastFrame().renderers, 0);
}

TEST_F(Renderer2DTest, ABrokenSvgLogsOneErrorAndDrawsAMagentaPlaceholder) {
    Sprite broken = sprites_->AddSvg(render_test::Info("broken_art", {1, 1}), "<svg><rect");
    AddSprite(broken, {0, 0});
    renderer_.DrawFrame(shot_);
    // The second frame shows that the error is not logged again each time the sprite is drawn. The
    // fixture clears the log history, so the count starts from zero.
    renderer_.DrawFrame(shot_);
    EXPECT_EQ(render_test::ErrorsContaining("broken_art"), 1);
    EXPECT_TRUE(Near(Pixel({0, 0}), Color::Hex(0xff00ff)));
}

TEST_F(Renderer2DTest, FollowsTheCameraAndItsZoom) {
    AddSprite(red_, {20.0f, 0.0f});
    camera_->transform().SetPosition({20.0f, 0.0f});
    camera_->orthographicSize = 4.8f;  // 200 px per metre
    renderer_.DrawFrame(shot_);
    EXPECT_TRUE(Near(shot_.PixelAt(540, 960), Color::Hex(0xff0000)));
    // At 200 px per metre half the sprite is 100 px, so 95 px from the centre is still red and 105
    // px is background.
    EXPECT_TRUE(Near(shot_.PixelAt(540 + 95, 960), Color::Hex(0xff0000)));
    EXPECT_TRUE(Near(shot_.PixelAt(540 + 105, 960), camera_->backgroundColor));
}

TEST_F(Renderer2DTest, SpritesAreRasterisedAtTheirDrawnPixelSize) {
    AddSprite(red_, {0, 0});  // 1 m = 100 canvas px
    renderer_.DrawFrame(null_);
    // The second frame finds the raster already made, so the count stays at one.
    renderer_.DrawFrame(null_);
    EXPECT_EQ(sprites_->rasterisations(), 1);
    // A GPU-style backend takes the size bucket above the drawn size.
    EXPECT_EQ(sprites_->Raster(red_, 100.0f)->width(), SpriteLibrary::BucketPixels(100.0f));
    // Software renderers get rasters of the exact drawn size: a quarter-size output, 25 px.
    SoftwareRenderBackend small(270, 480);
    renderer_.DrawFrame(small);
    renderer_.DrawFrame(small);
    // One raster came from the bucketed size and one from the exact size. The lookups through
    // Raster in this test find those two and add none.
    EXPECT_EQ(sprites_->rasterisations(), 2);
    EXPECT_EQ(sprites_->Raster(red_, 25.0f, /*exact=*/true)->width(), 25);
    EXPECT_EQ(sprites_->rasterisations(), 2);
}

TEST_F(Renderer2DTest, HeadlessFramesRasteriseNothingButScreenshotsStillDraw) {
    AddSprite(red_, {0, 0});
    // Frames run by the engine on null_ skip rasterising, whereas the previous test's direct
    // DrawFrame(null_) does it.
    engine_.AddSystem(&renderer_);
    Frames(3);
    EXPECT_EQ(sprites_->rasterisations(), 0);
    renderer_.DrawFrame(shot_);
    EXPECT_TRUE(Near(Pixel({0, 0}), Color::Hex(0xff0000)));
    // The renderer is a member of the test and is destroyed before the engine in the base class,
    // so it must be taken out first.
    engine_.RemoveSystem(&renderer_);
}

// A window stand-in: counts what is drawn and presented, and keeps its shown frame unless told
// it was spoilt.
class WindowLikeBackend : public NullRenderBackend {
public:
    bool spoilt = false;
    int presents = 0;
    bool drawsAnything() const override { return true; }
    bool keepsShownFrame() const override { return !spoilt; }
    // A new frame repairs a spoilt one, so clearing the flag lets the following frames be kept
    // again.
    void EndFrame() override {
        ++presents;
        spoilt = false;
    }
};

class Renderer2DStillTest : public render_test::RenderFixture {
protected:
    Renderer2DStillTest() : renderer_(window_, *sprites_) {
        red_ = sprites_->AddSvg(render_test::Info("red", {1, 1}), render_test::SolidSvg("#ff0000"));
        sprite_ = GameObject::Create("red")->AddComponent<SpriteRenderer>();
        sprite_->sprite = red_;
        engine_.AddSystem(&renderer_);
    }
    // Runs before the members are destroyed, so the engine never holds a renderer that is gone.
    ~Renderer2DStillTest() override { engine_.RemoveSystem(&renderer_); }

    WindowLikeBackend window_;
    Renderer2D renderer_;
    Sprite red_;
    SpriteRenderer* sprite_ = nullptr;
};

TEST_F(Renderer2DStillTest, AStillSceneIsDrawnAndPresentedOnceThenKeptOnShow) {
    Frames(5);
    EXPECT_EQ(window_.presents, 1);
    EXPECT_EQ(window_.frameCount(), 1);
    EXPECT_FALSE(renderer_.lastFrame().presented);
    // The scene is still gathered on a frame that is not presented; it is found unchanged, and the
    // one renderer is counted.
    EXPECT_EQ(renderer_.lastFrame().renderers, 1);
}

TEST_F(Renderer2DStillTest, AnyChangeOfWhatIsShownDrawsTheNextFrame) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // The cases build on one another in this order: the sprite is tinted while still visible, then
    // hidden, and the new sprite gives the later cases something to show. The first move is 0.0001
    // m, a hundredth of a canvas pixel, and still counts as a change.
    const Case cases[] = {
        {"moved a hair",
         [this] {
             sprite_->transform().SetPosition({0.0001f, 0.0f});
         }},
        {"tinted",
         [this] {
             sprite_->color = Color{1, 1, 1, 0.5f};
         }},
        {"hidden", [this] { sprite_->SetEnabled(false); }},
        {"a new sprite",
         [this] { GameObject::Create("more")->AddComponent<SpriteRenderer>()->sprite = red_; }},
        {"another background", [this] { camera_->backgroundColor = Color::Hex(0x123456); }},
        {"the window uncovered", [this] { window_.spoilt = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two frames let the previous case settle, so the count taken next rises only through this
        // case's change. The two frames at the end check that the change is presented once and not
        // repeated.
        Frames(2);
        const int before = window_.presents;
        c.change();
        Frames(1);
        EXPECT_EQ(window_.presents, before + 1);
        EXPECT_TRUE(renderer_.lastFrame().presented);
        Frames(2);
        EXPECT_EQ(window_.presents, before + 1);
    }
}

TEST_F(Renderer2DStillTest, AScreenshotDrawsEvenWhenTheWindowKeepsItsFrame) {
    Frames(3);
    SoftwareRenderBackend shot;
    renderer_.DrawFrame(shot);
    renderer_.DrawFrame(shot);
    // Both offscreen frames are drawn although nothing changed: keeping the shown frame applies to
    // the window, whose count of presents stays at one.
    EXPECT_EQ(shot.frameCount(), 2);
    EXPECT_TRUE(renderer_.lastFrame().presented);
    EXPECT_EQ(window_.presents, 1);
}

// Counts how often it is asked for its items.
class CountingCanvasRect : public CanvasRect {
public:
    int asked = 0;
    void Draw(RenderContext& ctx) override {
        ++asked;
        CanvasRect::Draw(ctx);
    }
};

class Renderer2DCoverTest : public Renderer2DStillTest {
protected:
    // Canvas renderers stack by sortingOrder: below (1), cover (5), above (9). The cover exactly
    // fills the 1080 x 1920 canvas, and the sprite from the base fixture is in the world, beneath
    // them all.
    Renderer2DCoverTest() {
        sprite_->transform().SetPosition({0.0f, 0.0f});
        below_ = GameObject::Create("below")->AddComponent<CountingCanvasRect>();
        below_->rect = {100, 100, 200, 200};
        below_->color = Color::Hex(0x00ff00);
        below_->sortingOrder = 1;
        cover_ = GameObject::Create("cover")->AddComponent<CanvasRect>();
        cover_->rect = {0, 0, 1080, 1920};
        cover_->color = Color::Hex(0x3070c0);
        cover_->sortingOrder = 5;
        above_ = GameObject::Create("above")->AddComponent<CanvasRect>();
        above_->rect = {800, 1500, 80, 80};
        above_->color = Color::Hex(0xffff00);
        above_->sortingOrder = 9;
    }
    // Draws a whole offscreen frame for each probe, which replaces lastFrame(), so the window
    // frame's numbers have to be checked before this is called.
    Color ShotAt(Vec2 canvas) {
        SoftwareRenderBackend shot;
        renderer_.DrawFrame(shot);
        return shot.PixelAt(static_cast<int>(canvas.x), static_cast<int>(canvas.y));
    }

    CountingCanvasRect* below_ = nullptr;
    CanvasRect* cover_ = nullptr;
    CanvasRect* above_ = nullptr;
};

TEST_F(Renderer2DCoverTest, NothingBeneathAnOpaquePictureOverTheWholeCanvasIsDrawn) {
    Frames(1);
    EXPECT_EQ(renderer_.lastFrame().hidden, 2);  // the world sprite and the canvas below
    EXPECT_EQ(renderer_.lastFrame().items, 2u);  // the cover and what lies on it
    EXPECT_TRUE(Near(ShotAt({540, 960}), Color::Hex(0x3070c0))) << "where the sprite is";
    EXPECT_TRUE(Near(ShotAt({150, 150}), Color::Hex(0x3070c0))) << "where the canvas below is";
    EXPECT_TRUE(Near(ShotAt({840, 1540}), Color::Hex(0xffff00))) << "what lies on the cover";
}

TEST_F(Renderer2DCoverTest, WhatDoesNotHideEverythingLeavesWhatIsBeneathDrawn) {
    struct Case {
        const char* name;
        Rect rect;
        float alpha;
        // Where what is beneath shows.
        Vec2 probe;
    };
    // Each probe lies where the cover fails to hide: the column from 1079 to 1080 that the
    // narrower one leaves free, or the top row above the one that starts at y 1.
    const Case cases[] = {
        {"see-through", {0, 0, 1080, 1920}, 0.5f, {150, 150}},
        {"a pixel short", {0, 0, 1079, 1920}, 1.0f, {1079.5f, 5}},
        {"moved off", {0, 1, 1080, 1920}, 1.0f, {5, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cover_->rect = c.rect;
        cover_->color.a = c.alpha;
        Frames(1);
        EXPECT_EQ(renderer_.lastFrame().hidden, 0);
        // The sprite, the canvas below, the cover and the canvas above are all submitted.
        EXPECT_EQ(renderer_.lastFrame().items, 4u);
        EXPECT_FALSE(Near(ShotAt(c.probe), Color::Hex(0x3070c0)));
    }
    cover_->rect = {-10, -10, 1100, 1950};  // bigger than the canvas still hides it
    cover_->color.a = 1.0f;
    Frames(1);
    EXPECT_EQ(renderer_.lastFrame().hidden, 2);
}

TEST_F(Renderer2DCoverTest, BeneathACoverRenderersAreAskedOnlyOnceAFrameIsOnShow) {
    Frames(1);
    EXPECT_EQ(below_->asked, 0) << "the first frame comes sooner without them";
    EXPECT_EQ(window_.presents, 1);
    Frames(3);
    // One request in each of the three frames, though none of them is presented.
    EXPECT_EQ(below_->asked, 3) << "their art stays rasterised for when the cover goes";
    const int presents = window_.presents;
    below_->rect.x += 5;  // a change beneath the cover shows nothing new
    Frames(2);
    EXPECT_EQ(window_.presents, presents);
    cover_->gameObject().SetActive(false);
    Frames(1);
    EXPECT_EQ(window_.presents, presents + 1);
    EXPECT_EQ(renderer_.lastFrame().hidden, 0);
    EXPECT_TRUE(Near(ShotAt({150, 150}), Color::Hex(0x00ff00)));
}

}  // namespace
}  // namespace engine
