/*
 * Checks text from shaping up to the widget that draws it. The shaping tests call FontLibrary and
 * TextRasterizer directly and compare measured widths, line counts and inked pixels. The widget
 * tests place a Text in a 600 by 120 box, draw through a null backend and use its count of texture
 * uploads to tell when the raster was made again.
 */
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer2D.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/TextRasterizer.h"
#include "tests/engine/ui/UiFixture.h"

using engine::FontFace;
using engine::FontLibrary;
using engine::TextRasterizer;
using engine::TextSettings;

namespace {

// "Settings" in Hindi: a pre-base i matra (टि), an anusvara and the conjunct ग्स.
const std::string kHindi = "सेटिंग्स";

// Splits UTF-8 into one string per code point: a byte of the form 10xxxxxx continues the character
// before it, so n grows over those bytes. A Devanagari letter takes three bytes and comes out as
// one three-byte string.
std::vector<std::string> CodePoints(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        size_t n = 1;
        while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80)
            ++n;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// The columns of the raster that hold any ink.
int InkColumns(const engine::Image& image) {
    int columns = 0;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            // The threshold leaves out faint edge pixels, and the break counts a column once
            // however many inked pixels it has.
            if (image.PixelAt(x, y).a > 0.25f) {
                ++columns;
                break;
            }
        }
    }
    return columns;
}

TEST(TextShapingTest, HindiIsShapedWithTheDevanagariFont) {
    FontLibrary& fonts = FontLibrary::Shared();
    // Without this font the widths below would mean nothing, so the test stops here.
    ASSERT_TRUE(fonts.Available(FontFace::Devanagari));
    EXPECT_TRUE(fonts.shapingAvailable());
    // Devanagari characters move from the Sans faces to the Devanagari face of the same weight,
    // while a Latin letter stays in the face asked for.
    EXPECT_EQ(FontFace::Devanagari, TextRasterizer::FaceFor(U'स', FontFace::Sans));
    EXPECT_EQ(FontFace::DevanagariBold, TextRasterizer::FaceFor(U'्', FontFace::SansBold));
    EXPECT_EQ(FontFace::Mono, TextRasterizer::FaceFor(U'A', FontFace::Mono));

    // Shaping joins the marks to their letters: the word is narrower than its code points
    // measured one by one (each lone matra or virama would stand on a dotted circle).
    const int shaped = fonts.Width(FontFace::Devanagari, 40, kHindi);
    int oneByOne = 0;
    for (const std::string& cp : CodePoints(kHindi))
        oneByOne += fonts.Width(FontFace::Devanagari, 40, cp);
    EXPECT_GT(shaped, 60);
    EXPECT_LT(shaped, oneByOne * 0.8);

    TextSettings s;
    s.pixelSize = 40;
    engine::TextRaster raster = TextRasterizer::Render(kHindi, s, false);
    // An assertion, because the image is dereferenced below.
    ASSERT_TRUE(raster.color);
    EXPECT_EQ(1, raster.metrics.lineCount);
    EXPECT_NEAR(shaped, raster.metrics.width, 1.0f);
    const int ink = InkColumns(*raster.color);
    // The ink has to fill most of the measured width, yet may spill over it by no more than the
    // padding on both sides.
    EXPECT_GT(ink, shaped * 0.7);
    EXPECT_LT(ink, shaped + 2 * raster.padding);
}

TEST(TextShapingTest, MixedScriptsUseAFontPerRunAndWrapAtSpaces) {
    TextSettings s;
    s.pixelSize = 40;
    const float one = TextRasterizer::Measure("Level सेटिंग्स", s).width;
    // One pixel less than the whole line needs forces a break at the only space. The wrapped width
    // is then that of the wider line, the Hindi word.
    s.wrapWidth = one - 1;
    engine::TextMetrics wrapped = TextRasterizer::Measure("Level सेटिंग्स", s);
    EXPECT_EQ(2, wrapped.lineCount);
    EXPECT_NEAR(TextRasterizer::Measure("सेटिंग्स", TextSettings{.pixelSize = 40}).width,
                wrapped.width, 1.0f);
    s.maxHeight = wrapped.lineHeight;  // room for one line
    EXPECT_EQ(1, TextRasterizer::Measure("Level सेटिंग्स", s).lineCount);
    EXPECT_TRUE(TextRasterizer::Measure("Level सेटिंग्स", s).truncated);
}

class TextWidgetTest : public ui_testing::UiFixture {
protected:
    TextWidgetTest() : renderer_(backend_) {
        text_ = Box("title", {540, 300}, {600, 120})->gameObject().AddComponent<engine::Text>();
        text_->text = "Settings";
        Frames(1);
    }
    // Returns the running total of uploads, so a test compares two calls: an equal total means the
    // raster was reused.
    int64_t Draw() {
        renderer_.DrawFrame(backend_);
        return backend_.textureUploadCount();
    }

    // Must stay declared before renderer_, which is constructed from it; members are initialised
    // in the order of declaration.
    engine::NullRenderBackend backend_;
    engine::Renderer2D renderer_;
    engine::Text* text_ = nullptr;
};

// The raster is made again only when what it shows changes.
TEST_F(TextWidgetTest, TheRasterIsKeptUntilTheTextOrItsLookChanges) {
    const int64_t first = Draw();
    EXPECT_EQ(first, Draw());
    text_->color.a = 0.3f;                   // alpha is a vertex colour
    text_->transform().SetLocalScale(0.5f);  // a scale tween shows the same raster
    EXPECT_EQ(first, Draw());

    text_->text = "Settings!";
    const int64_t second = Draw();
    EXPECT_EQ(first + 1, second);
    // Unlike alpha, a new hue is part of the raster and costs one upload.
    text_->color = engine::Color::Hex(0xFF0000);
    EXPECT_EQ(second + 1, Draw());
}

TEST_F(TextWidgetTest, BestFitShrinksTheFontUntilTheTextFits) {
    text_->fontSize = 90;
    text_->text = "A rather long title for a button";
    text_->resizeTextForBestFit = true;
    text_->resizeTextMinSize = 10;
    const float fitted = text_->shownFontSize();
    EXPECT_LT(fitted, 90.0f);
    EXPECT_GE(fitted, 10.0f);
    TextSettings s{.pixelSize = fitted, .wrapWidth = 600};
    EXPECT_LE(TextRasterizer::Measure(text_->text, s).height, 120.0f);
    // One pixel more must overflow the box, which shows that the fitted size is not needlessly
    // small. The width is checked too, as a single long word can be wider than the wrap width.
    s.pixelSize = fitted + 1;
    engine::TextMetrics bigger = TextRasterizer::Measure(text_->text, s);
    EXPECT_TRUE(bigger.height > 120.0f || bigger.width > 600.0f);
}

}  // namespace
