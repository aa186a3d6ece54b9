/*
 * Checks how sprites are read from a JSON manifest, looked up by name and turned from SVG into
 * cached images. Tests write their manifests and art to a temporary directory of their own, or add
 * SVG text directly, then go from Find to Raster. Cache behaviour is seen through the library's
 * counters and by comparing image pointers, and failures through the number of logged errors. The
 * last case runs the real asset manifest instead.
 */
#include "engine/render/SpriteLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/Image.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine {
namespace {

using render_test::ErrorsContaining;

class SpriteLibraryTest : public ::testing::Test {
protected:
    SpriteLibraryTest() {
        Log::ClearHistory();
        // The test's name is part of the path, so cases running at the same time do not overwrite
        // or delete each other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("plumora-sprites-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    ~SpriteLibraryTest() override { std::filesystem::remove_all(dir_); }

    std::string Write(const std::string& name, const std::string& text) {
        // The stream is a temporary and closes at the end of this statement, so the text is on
        // disk before the path is returned.
        std::ofstream(dir_ / name) << text;
        return (dir_ / name).string();
    }

    std::filesystem::path dir_;
    SpriteLibrary library_;
};

TEST_F(SpriteLibraryTest, ReadsSizesPivotsAndExtraFieldsFromTheManifest) {
    Write("car.svg", render_test::SolidSvg("#ff0000", 220, 100));
    std::string manifest = Write("sprites.json", R"({
        "car": {"file": "car.svg", "size": [2.2, 1.0], "pivot": [0.5, 0.25],
                "wheelFront": [0.56, -0.32], "wheelRadius": 0.32, "drawCapBehind": true,
                "note": "red"},
        "button": {"file": "car.svg", "size": [480, 150], "ui": true}
    })");
    ASSERT_TRUE(library_.LoadManifest(manifest));
    Sprite car = library_.Find("car");
    ASSERT_TRUE(car);
    EXPECT_EQ(car.size(), Vec2(2.2f, 1.0f));
    EXPECT_EQ(car.pivot(), Vec2(0.5f, 0.25f));
    EXPECT_FALSE(car.ui());
    EXPECT_EQ(car.Point("wheelFront"), Vec2(0.56f, -0.32f));
    EXPECT_DOUBLE_EQ(car.Number("wheelRadius"), 0.32);
    EXPECT_TRUE(car.Flag("drawCapBehind"));
    EXPECT_EQ(car.Text("note"), "red");
    // Fields beyond the known ones are fetched by name and type, and a missing one gives the
    // caller's fallback. A sprite without a pivot, like the button below, gets its centre.
    EXPECT_EQ(car.Point("missing", {7, 7}), Vec2(7, 7));
    EXPECT_TRUE(library_.Find("button").ui());
    EXPECT_EQ(library_.Find("button").pivot(), Vec2(0.5f, 0.5f));
}

TEST_F(SpriteLibraryTest, BadManifestEntriesAreSkippedWithAnErrorNamingTheField) {
    std::string manifest = Write("sprites.json", R"({
        "nofile": {"size": [1, 1]},
        "badsize": {"file": "x.svg", "size": [0, 1]},
        "ok": {"file": "x.svg", "size": [1, 1]}
    })");
    // A bad entry costs only itself, and loading still succeeds; false is kept for a manifest that
    // cannot be read or parsed. The art file x.svg does not exist either, yet "ok" is accepted,
    // because art is not checked at this stage.
    ASSERT_TRUE(library_.LoadManifest(manifest));
    EXPECT_FALSE(library_.Has("nofile"));
    EXPECT_FALSE(library_.Has("badsize"));
    EXPECT_TRUE(library_.Has("ok"));
    EXPECT_EQ(ErrorsContaining("'nofile': field \"file\""), 1);
    EXPECT_EQ(ErrorsContaining("'badsize': field \"size\""), 1);

    EXPECT_FALSE(library_.LoadManifest(Write("broken.json", "{ not json")));
    EXPECT_EQ(ErrorsContaining("broken.json"), 1);
    EXPECT_FALSE(library_.LoadManifest((dir_ / "absent.json").string()));
    EXPECT_EQ(ErrorsContaining("absent.json"), 1);
}

// The library remembers names it has reported, so code that looks up a wrong name every frame does
// not flood the log.
TEST_F(SpriteLibraryTest, UnknownNamesAreLoggedOnce) {
    EXPECT_FALSE(library_.Find("ghost"));
    EXPECT_FALSE(library_.Find("ghost"));
    EXPECT_EQ(ErrorsContaining("'ghost'"), 1);
}

TEST_F(SpriteLibraryTest, RastersAreCachedPerSizeBucket) {
    Sprite red = library_.AddSvg(render_test::Info("red", {2, 1}),
                                 render_test::SolidSvg("#ff0000", 200, 100));
    auto first = library_.Raster(red, 100.0f);
    EXPECT_EQ(library_.rasterisations(), 1);
    EXPECT_EQ(first->width(), SpriteLibrary::BucketPixels(100.0f));
    // The sprite is twice as wide as high, and an odd width rounds the height up.
    EXPECT_EQ(first->height(), (first->width() + 1) / 2);
    EXPECT_EQ(library_.Raster(red, 100.0f), first);
    EXPECT_EQ(library_.Raster(red, 99.0f), first);  // the same bucket
    EXPECT_EQ(library_.rasterisations(), 1);
    // The repeat at 100 and the request for 99 are the two hits. The request for 300 then adds a
    // second raster beside the first instead of replacing it.
    EXPECT_EQ(library_.cacheHits(), 2);
    auto bigger = library_.Raster(red, 300.0f);
    EXPECT_NE(bigger, first);
    EXPECT_EQ(library_.rasterisations(), 2);
    EXPECT_EQ(library_.cachedRasters(), 2u);
    Color c = bigger->PixelAt(bigger->width() / 2, bigger->height() / 2);
    EXPECT_TRUE(render_test::Near(c, Color::Hex(0xff0000)));
    EXPECT_FLOAT_EQ(c.a, 1.0f);
}

TEST_F(SpriteLibraryTest, BucketsCoverEveryRequestWithinOneStep) {
    int previous = 0;
    // Growing by 7 percent a turn visits small and large sizes alike, up to beyond the maximum.
    for (float px = 1.0f; px < 5000.0f; px *= 1.07f) {
        int bucket = SpriteLibrary::BucketPixels(px);
        EXPECT_GE(bucket, previous);
        previous = bucket;
        if (px <= SpriteLibrary::kMaxRasterPixels) {
            // A bucket is never smaller than the request, so art is not stretched up, with a hair
            // of slack for float error. It is at most one step larger, plus one pixel for
            // rounding, unless the minimum size applies.
            EXPECT_GE(bucket, static_cast<int>(std::ceil(px - 1e-3f)));
            EXPECT_LE(bucket, std::max<float>(SpriteLibrary::kMinRasterPixels,
                                              px * SpriteLibrary::kBucketStep + 1.0f));
        } else {
            EXPECT_EQ(bucket, SpriteLibrary::kMaxRasterPixels);
        }
    }
}

TEST_F(SpriteLibraryTest, MissingOrBrokenArtLogsOneErrorNamingTheFileAndGivesThePlaceholder) {
    Write("broken.svg", "<svg xmlns='http://www.w3.org/2000/svg'><rect");
    Write("nosize.svg", "<svg xmlns='http://www.w3.org/2000/svg'></svg>");
    std::string manifest = Write("sprites.json", R"({
        "gone": {"file": "gone.svg", "size": [1, 1]},
        "broken": {"file": "broken.svg", "size": [1, 1]},
        "nosize": {"file": "nosize.svg", "size": [1, 1]}
    })");
    ASSERT_TRUE(library_.LoadManifest(manifest));
    for (const char* name : {"gone", "broken", "nosize"}) {
        // Asking three times shows that the failure is remembered: the placeholder comes back each
        // time, but the file is reported once.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(library_.Raster(library_.Find(name), 64.0f), SpriteLibrary::Placeholder())
                << name;
        }
        EXPECT_EQ(ErrorsContaining(std::string(name) + ".svg"), 1) << name;
    }
    EXPECT_EQ(library_.Raster(Sprite{}, 10.0f), SpriteLibrary::Placeholder());
    auto p = SpriteLibrary::Placeholder();
    EXPECT_TRUE(
        render_test::Near(p->PixelAt(p->width() / 2, p->height() / 2), Color::Hex(0xff00ff)));
}

TEST_F(SpriteLibraryTest, TransparentEdgesKeepTheArtsColourForFiltering) {
    // A red disc: the transparent corners must not be black, or filtering darkens the rim.
    Sprite disc = library_.AddSvg(render_test::Info("disc", {1, 1}),
                                  "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'>"
                                  "<circle cx='32' cy='32' r='20' fill='#ff0000'/></svg>");
    auto image = library_.Raster(disc, 64.0f);
    int w = image->width();
    // Looks two pixels above the top of the disc. In a raster 64 wide that is row 32 - 20 - 2 =
    // 10, where alpha is near zero but the colour must still be red.
    Color rim = image->PixelAt(w / 2, w / 2 - static_cast<int>(w * 20.0f / 64.0f) - 2);
    EXPECT_LT(rim.a, 0.05f);
    EXPECT_GT(rim.r, 0.9f);
    Color inside = image->PixelAt(w / 2, w / 2);
    EXPECT_TRUE(render_test::Near(inside, Color::Hex(0xff0000)));
}

TEST_F(SpriteLibraryTest, EveryShippedSpriteRasterisesWithoutError) {
    ASSERT_TRUE(library_.LoadManifest(std::string(PLUMORA_ASSET_DIR) + "/art/sprites.json"));
    // Without this, an empty manifest would pass the loop below without checking a single sprite.
    ASSERT_GT(library_.Names().size(), 30u);
    for (const std::string& name : library_.Names()) {
        auto image = library_.Raster(library_.Find(name), 48.0f);
        EXPECT_NE(image, SpriteLibrary::Placeholder()) << name;
    }
    EXPECT_EQ(ErrorsContaining(""), 0);
}

}  // namespace
}  // namespace engine
