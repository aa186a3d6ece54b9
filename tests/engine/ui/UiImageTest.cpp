/*
 * Checks how a single UiImage turns its fields into pixels: partial fills, sliced borders and a
 * kept aspect ratio. A test places one image with ImageAt, sets its fields and probes points whose
 * colour tells the modes apart. Probing goes through At, which draws a fresh frame first, so a
 * changed field shows in the next probe without stepping the engine. Placing and reading use the
 * same canvas pixels, with y growing downwards.
 */
#include "engine/ui/UiImage.h"

#include <gtest/gtest.h>

#include "engine/render/Renderer2D.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "engine/render/SpriteLibrary.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Color;
using engine::UiImage;
using engine::Vec2;

namespace {

// Draws on the software backend (canvas-sized output) and reads pixels back.
class UiImageTest : public ui_testing::UiFixture {
protected:
    UiImageTest() : renderer_(backend_) {}

    UiImage* ImageAt(Vec2 centre, Vec2 size) {
        return Box("image", centre, size)->gameObject().AddComponent<UiImage>();
    }
    Color At(int x, int y) {
        renderer_.DrawFrame(backend_);
        return backend_.PixelAt(x, y);
    }
    // Looks at the red channel alone, so it suits pure red pictures: a blue pixel counts as not
    // drawn, and the background must not exceed 0.9 red.
    bool Drawn(int x, int y) { return At(x, y).r > 0.9f; }

    // Must stay above renderer_: members are built in the order they are declared, and the
    // constructor hands this backend to the renderer.
    engine::SoftwareRenderBackend backend_;
    engine::Renderer2D renderer_;
};

// A red square of 200 px at (400, 400) to (600, 600), uncovered in several ways; the probes sit
// in the middle of each quarter.
TEST_F(UiImageTest, FilledImagesUncoverTheRightPart) {
    UiImage* image = ImageAt({500, 500}, {200, 200});
    image->color = Color::Hex(0xFF0000);
    image->type = engine::ImageType::Filled;
    struct Case {
        const char* name;
        engine::FillMethod method;
        int origin;
        float amount;
        bool clockwise;
        // Top-left, top-right, bottom-right, bottom-left quarters drawn.
        bool tl, tr, br, bl;
    };
    using engine::FillMethod;
    // Radial rows sweep from the named origin. Three quarters clockwise from the bottom pass
    // bottom-left, top-left and top-right, which leaves bottom-right bare.
    const Case cases[] = {
        {"horizontal from the left", FillMethod::Horizontal, UiImage::kOriginLeft, 0.5f, true, true,
         false, false, true},
        {"horizontal from the right", FillMethod::Horizontal, UiImage::kOriginRight, 0.5f, true,
         false, true, true, false},
        {"vertical from the bottom", FillMethod::Vertical, UiImage::kOriginBottom, 0.5f, true,
         false, false, true, true},
        {"vertical from the top", FillMethod::Vertical, UiImage::kOriginTop, 0.5f, true, true, true,
         false, false},
        {"radial from the top, clockwise", FillMethod::Radial360, UiImage::kRadialTop, 0.25f, true,
         false, true, false, false},
        {"radial from the top, counter-clockwise", FillMethod::Radial360, UiImage::kRadialTop,
         0.25f, false, true, false, false, false},
        {"radial from the bottom, three quarters", FillMethod::Radial360, UiImage::kRadialBottom,
         0.75f, true, true, true, false, true},
        {"radial, all", FillMethod::Radial360, UiImage::kRadialLeft, 1.0f, true, true, true, true,
         true},
        {"empty", FillMethod::Radial360, UiImage::kRadialLeft, 0.0f, true, false, false, false,
         false},
    };
    // One image serves all rows, so a row sets all four fill fields and nothing carries over from
    // the row before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillAmount = c.amount;
        image->fillClockwise = c.clockwise;
        // Each probe is 50 px from the outer edges and from the centre lines at 500, so a soft
        // edge cannot sway the result.
        EXPECT_EQ(c.tl, Drawn(450, 450));
        EXPECT_EQ(c.tr, Drawn(550, 450));
        EXPECT_EQ(c.br, Drawn(550, 550));
        EXPECT_EQ(c.bl, Drawn(450, 550));
    }
}

// A 100 px sprite with a 20 px red frame around a blue middle, sliced over 400 x 200: the frame
// stays 20 px wide instead of stretching with the picture.
TEST_F(UiImageTest, SlicedImagesKeepTheirBorders) {
    engine::SpriteInfo info;
    info.name = "ui_test_frame";
    info.size = {100, 100};
    info.ui = true;
    info.numbers["slice"] = {20, 20, 20, 20};
    engine::Sprite frame = engine::SpriteLibrary::Shared().AddSvg(
        info,
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">
                 <rect width="100" height="100" fill="#ff0000"/>
                 <rect x="20" y="20" width="60" height="60" fill="#0000ff"/></svg>)");
    UiImage* image = ImageAt({500, 500}, {400, 200});  // (300, 400) to (700, 600)
    image->SetSprite(frame);
    image->type = engine::ImageType::Sliced;
    EXPECT_GT(At(310, 500).r, 0.9f);
    EXPECT_GT(At(330, 500).b, 0.9f);  // stretched, the frame would reach x = 380
    // 590 is 10 px inside the bottom edge and 570 is 30 px inside. Stretched to double height, the
    // frame would be 40 px thick and still cover 570.
    EXPECT_GT(At(500, 590).r, 0.9f);
    EXPECT_GT(At(500, 570).b, 0.9f);
    image->type = engine::ImageType::Simple;
    // The counter-check: stretched four times in width, 30 px in from the left is 7.5 px into the
    // sprite, within its 20 px frame.
    EXPECT_GT(At(330, 500).r, 0.9f);
}

TEST_F(UiImageTest, PreserveAspectFitsTheSpriteAtThePivot) {
    engine::SpriteInfo info;
    info.name = "ui_test_wide";
    info.size = {200, 100};
    info.ui = true;
    engine::Sprite wide = engine::SpriteLibrary::Shared().AddSvg(
        info,
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100">
                 <rect width="200" height="100" fill="#ff0000"/></svg>)");
    UiImage* image = ImageAt({500, 500}, {200, 200});
    image->SetSprite(wide);
    // A 2:1 sprite in a 200 px square keeps its full width and becomes 100 px tall, from y = 450
    // to 550. Without this the picture would fill the square and 430 would be red.
    image->preserveAspect = true;
    EXPECT_FALSE(Drawn(500, 430));  // the picture is 100 px tall, centred
    EXPECT_TRUE(Drawn(500, 470));
    EXPECT_TRUE(Drawn(500, 530));
    EXPECT_FALSE(Drawn(500, 570));
}

}  // namespace
