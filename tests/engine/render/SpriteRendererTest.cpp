/*
 * Draws one two-coloured sprite into a software backend and checks the colour found at chosen
 * world points. The fixture's constructor registers the picture and attaches it to a new object; a
 * test then changes the sprite, calls `DrawFrame` and reads pixels back through the fixture's
 * camera. A read shows the last frame drawn, so a changed sprite must be drawn again before it is
 * checked. The bounds test asks the component directly and draws nothing.
 */
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine {
namespace {

using render_test::Near;

// Left half red, right half blue: shows which way a sprite faces.
std::string HalfSvg() {
    // The picture is 200 by 100 and is registered as 2 by 1 world units, so each colour fills one
    // square unit: red for x 0 to 1, blue for x 1 to 2.
    return "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100'>"
           "<rect width='100' height='100' fill='#ff0000'/>"
           "<rect x='100' width='100' height='100' fill='#0000ff'/></svg>";
}

class SpriteRendererTest : public render_test::RenderFixture {
protected:
    // `sprites_` comes from the base fixture, which is built first, so it can be used here.
    SpriteRendererTest() : renderer_(none_, *sprites_) {
        half_ = sprites_->AddSvg(render_test::Info("half", {2, 1}, {0, 0}), HalfSvg());
        sprite_ = GameObject::Create("s")->AddComponent<SpriteRenderer>();
        sprite_->sprite = half_;
    }
    // The cast drops the fraction of a pixel, so pick points well inside a colour and not on an
    // edge.
    Color Pixel(Vec2 world) {
        Vec2 p = camera_->WorldToScreen(world);
        return shot_.PixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    // Must stay above `renderer_`: members are built in declaration order, and the renderer is
    // given this backend.
    NullRenderBackend none_;
    SoftwareRenderBackend shot_;
    Renderer2D renderer_;
    Sprite half_;
    SpriteRenderer* sprite_;
};

TEST_F(SpriteRendererTest, PivotScaleRotationAndFlips) {
    struct Case {
        const char* what;
        Vec2 scale;
        float rotation;
        bool flipX, flipY;
        Vec2 red, blue;  // world points expected to show each half
    };
    // The points are the centres of the halves, (0.5, 0.5) and (1.5, 0.5), put through the
    // transform. Scaled by 2 they become (1, 1) and (3, 1); a turn of 90 degrees takes (x, y) to
    // (-y, x), so blue lands on (-0.5, 1.5).
    const Case cases[] = {
        {"plain, pivot bottom-left", {1, 1}, 0, false, false, {0.5f, 0.5f}, {1.5f, 0.5f}},
        {"flipX mirrors about the pivot", {1, 1}, 0, true, false, {-0.5f, 0.5f}, {-1.5f, 0.5f}},
        {"flipY", {1, 1}, 0, false, true, {0.5f, -0.5f}, {1.5f, -0.5f}},
        {"scaled", {2, 2}, 0, false, false, {1.0f, 1.0f}, {3.0f, 1.0f}},
        {"rotated 90", {1, 1}, 90, false, false, {-0.5f, 0.5f}, {-0.5f, 1.5f}},
    };
    // One sprite serves all the cases, so each must set scale, rotation and both flips, or the
    // previous case's values would carry over.
    for (const Case& c : cases) {
        sprite_->transform().SetLocalScale(c.scale);
        sprite_->transform().SetRotation(c.rotation);
        sprite_->flipX = c.flipX;
        sprite_->flipY = c.flipY;
        renderer_.DrawFrame(shot_);
        EXPECT_TRUE(Near(Pixel(c.red), Color::Hex(0xff0000))) << c.what;
        EXPECT_TRUE(Near(Pixel(c.blue), Color::Hex(0x0000ff))) << c.what;
    }
}

TEST_F(SpriteRendererTest, ColourTintsAndAlphaFades) {
    sprite_->color = Color{1, 1, 1, 0.5f};
    renderer_.DrawFrame(shot_);
    Color c = Pixel({0.5f, 0.5f});
    Color bg = camera_->backgroundColor;
    EXPECT_NEAR(c.r, 0.5f * 1.0f + 0.5f * bg.r, 0.03f);
    // Pure red has no green, so the green that is left is half the background's.
    EXPECT_NEAR(c.g, 0.5f * bg.g, 0.03f);
    sprite_->SetAlpha(0.0f);
    renderer_.DrawFrame(shot_);
    EXPECT_TRUE(Near(Pixel({0.5f, 0.5f}), bg));
}

TEST_F(SpriteRendererTest, TiledModeRepeatsThePictureOverTheSize) {
    sprite_->drawMode = SpriteDrawMode::Tiled;
    // A tile is 2 wide, so red shows at x 0 to 1, 2 to 3 and 4 to 5. The third tile is cut off
    // after its red half, not squeezed to fit.
    sprite_->size = {5.0f, 1.0f};  // two and a half tiles
    renderer_.DrawFrame(shot_);
    for (float x : {0.5f, 2.5f, 4.5f})
        EXPECT_TRUE(Near(Pixel({x, 0.5f}), Color::Hex(0xff0000))) << x;
    for (float x : {1.5f, 3.5f})
        EXPECT_TRUE(Near(Pixel({x, 0.5f}), Color::Hex(0x0000ff))) << x;
    EXPECT_TRUE(Near(Pixel({5.2f, 0.5f}), camera_->backgroundColor));
    EXPECT_EQ(sprite_->drawSize(), Vec2(5.0f, 1.0f));
}

TEST_F(SpriteRendererTest, BoundsFollowTheTransform) {
    sprite_->transform().SetPosition({1, 1});
    // With its bottom-left pivot at (1, 1) the sprite covers x 1 to 3 and y 1 to 2. Extents are
    // half the size, so a scale of 3 makes the width 6 and the extent 3.
    EXPECT_EQ(sprite_->boundsCenter(), Vec2(2.0f, 1.5f));
    EXPECT_EQ(sprite_->boundsExtents(), Vec2(1.0f, 0.5f));
    sprite_->transform().SetLocalScale({3, 1});
    EXPECT_EQ(sprite_->boundsExtents(), Vec2(3.0f, 0.5f));
}

TEST_F(SpriteRendererTest, TheShineMaterialSweepsABrightBandAcrossThePicture) {
    EXPECT_FALSE(sprite_->HasFloat("_ShineLocation"));
    sprite_->SetMaterial("Shine");
    // The property exists once the material is set; without it the steps below would have nothing
    // to test, so the test stops here.
    ASSERT_TRUE(sprite_->HasFloat("_ShineLocation"));
    renderer_.DrawFrame(shot_);
    Color plain = Pixel({1.5f, 0.5f});
    sprite_->SetFloat("_ShineLocation", 0.6f);
    renderer_.DrawFrame(shot_);
    float brightest = 0.0f;
    for (float x = 0.05f; x < 2.0f; x += 0.05f)
        brightest = std::max(brightest, Pixel({x, 0.5f}).b);
    EXPECT_TRUE(Near(plain, Color::Hex(0x0000ff)));
    EXPECT_GT(brightest, 0.99f);
    // Nothing brightens outside the picture.
    EXPECT_TRUE(Near(Pixel({2.2f, 0.5f}), camera_->backgroundColor));
    EXPECT_TRUE(Near(Pixel({1.0f, 1.2f}), camera_->backgroundColor));
}

}  // namespace
}  // namespace engine
