/*
 * Runs a sprite library with a raster cache on a temporary folder and treats each new library as a
 * separate launch, so that only the files on disk carry over. A test draws a small badge for
 * enough frames to have its raster written, then starts another launch and looks at its
 * rasterisation and disk hit counts, the logged messages and the pixels. Damaged, blocked,
 * leftover and surplus files follow, and the picture must still match one made without a cache.
 * The log history outlives a single test, so the fixture clears it first.
 */
#include "engine/render/RasterCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/SpriteLibrary.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using render_test::ErrorsContaining;

// A picture with soft edges and several colours, so that a wrong or shifted raster shows.
const char* kArt =
    "<svg xmlns='http://www.w3.org/2000/svg' width='120' height='60' viewBox='0 0 120 60'>"
    "<rect width='120' height='60' rx='12' fill='#3070c0'/>"
    "<circle cx='40' cy='30' r='22' fill='#f0c020' opacity='0.7'/>"
    "<path d='M70,50 L110,10' stroke='#ffffff' stroke-width='6'/></svg>";

// A file that cannot be opened gives an empty string, because the stream iterator is then at its
// end from the start. Binary mode keeps line endings and other bytes as they are on disk.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the file
// can be read straight afterwards.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The dimensions are compared first, so the byte comparison runs only on images of equal size.
bool SamePixels(const Image& a, const Image& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::memcmp(a.pixels(), b.pixels(), a.byteSize()) == 0;
}

class RasterCacheTest : public ::testing::Test {
protected:
    // The test's name keeps the folders of different tests apart, and one left by an earlier run
    // is removed first. A parameterised test has a slash in its name, which create_directories
    // turns into a nested folder. The cache folder is deliberately not made here: the cache has to
    // create it, and one test puts a file in its place.
    RasterCacheTest() {
        Log::ClearHistory();
        dir_ = fs::temp_directory_path() /
               ("plumora-raster-cache-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "art");
        WriteArt(kArt);
        WriteFile(dir_ / "art" / "sprites.json",
                  R"({"badge": {"file": "badge.svg", "size": [2.0, 1.0]}})");
    }
    ~RasterCacheTest() override { fs::remove_all(dir_); }

    void WriteArt(const std::string& svg) { WriteFile(dir_ / "art" / "badge.svg", svg); }
    fs::path CacheFolder() const { return dir_ / "cache"; }

    // A launch: a library of its own on the art folder, keeping rasters in the cache folder.
    std::unique_ptr<SpriteLibrary> Launch(uint64_t maxBytes = RasterCache::kDefaultMaxBytes) {
        auto library = std::make_unique<SpriteLibrary>();
        EXPECT_TRUE(library->LoadManifest((dir_ / "art" / "sprites.json").string()));
        // The library takes ownership of the cache, so nothing held in memory passes from one
        // launch to the next. The limit is a parameter so that one test can leave room for just a
        // few files.
        library->UseRasterCache(std::make_unique<RasterCache>(CacheFolder().string(), maxBytes));
        return library;
    }

    // The badge as it rasterises with no disk cache at all.
    std::shared_ptr<const Image> Fresh(float pixels = 100.0f) {
        SpriteLibrary library;
        EXPECT_TRUE(library.LoadManifest((dir_ / "art" / "sprites.json").string()));
        return library.Raster(library.Find("badge"), pixels);
    }

    // Draws the badge frame after frame until it has stayed on screen long enough to be kept,
    // then begins one more frame (which writes its file).
    std::shared_ptr<const Image> DrawUntilKept(SpriteLibrary& library, float pixels = 100.0f) {
        std::shared_ptr<const Image> image;
        // The inclusive bound makes one draw more than the stable count, so that many frames have
        // gone by since the first draw when the loop ends.
        for (int64_t i = 0; i <= SpriteLibrary::kDiskCacheStableFrames; ++i) {
            library.BeginFrame();
            image = library.Raster(library.Find("badge"), pixels);
        }
        library.BeginFrame();
        return image;
    }

    std::vector<fs::path> CacheFiles() const {
        std::vector<fs::path> files;
        // With an error code the iterator comes back empty instead of throwing when the folder is
        // missing or is really a file. The result is sorted because directory order is
        // unspecified.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(CacheFolder(), ec))
            files.push_back(e.path());
        std::sort(files.begin(), files.end());
        return files;
    }

    fs::path dir_;
};

TEST_F(RasterCacheTest, ALaterLaunchReadsTheRasterBackInsteadOfRasterising) {
    auto first = Launch();
    auto drawn = DrawUntilKept(*first);
    EXPECT_EQ(first->rasterisations(), 1);
    EXPECT_EQ(first->diskCacheHits(), 0);
    ASSERT_EQ(CacheFiles().size(), 1u);
    EXPECT_EQ(CacheFiles()[0].extension(), ".raster");

    auto later = Launch();
    auto read = DrawUntilKept(*later);
    // The new library has no raster in memory, so zero rasterisations means that the pixels came
    // from the file. A single hit over all those frames shows that the file is read once and then
    // reused from memory.
    EXPECT_EQ(later->rasterisations(), 0);
    EXPECT_EQ(later->diskCacheHits(), 1);
    EXPECT_TRUE(SamePixels(*read, *drawn));
    // Comparing with an uncached raster as well rules out that both launches merely agree on the
    // same wrong pixels.
    EXPECT_TRUE(SamePixels(*read, *Fresh()));
    // Another size is other pixels: rasterised, and kept beside the first.
    DrawUntilKept(*later, 300.0f);
    EXPECT_EQ(later->rasterisations(), 1);
    EXPECT_EQ(CacheFiles().size(), 2u);
    EXPECT_EQ(ErrorsContaining("Art cache"), 0);
}

TEST_F(RasterCacheTest, OnlyArtThatStaysOnScreenIsKeptAndNotBeforeItsFirstFrameIsShown) {
    auto library = Launch();
    library->BeginFrame();
    library->Raster(library->Find("badge"), 100.0f);
    library->BeginFrame();
    EXPECT_TRUE(CacheFiles().empty()) << "the first frame's art pays for no file";
    // A size the badge passes through (as it grows) for a frame, beside the size it stays at.
    library->Raster(library->Find("badge"), 300.0f);
    library->Raster(library->Find("badge"), 100.0f);
    // With the two frames above, this brings the 100 size to exactly kDiskCacheStableFrames drawn
    // frames, one short of what DrawUntilKept uses, so no file may exist yet. The four frames
    // after that take it over the threshold and through the write.
    for (int64_t i = 0; i < SpriteLibrary::kDiskCacheStableFrames - 2; ++i) {
        library->BeginFrame();
        library->Raster(library->Find("badge"), 100.0f);
    }
    EXPECT_TRUE(CacheFiles().empty());
    // No pending write means that the raster was not even queued, rather than queued and still
    // waiting for its file.
    EXPECT_EQ(library->rasterCache()->pendingWrites(), 0u);
    for (int i = 0; i < 4; ++i) {
        library->BeginFrame();
        library->Raster(library->Find("badge"), 100.0f);
    }
    ASSERT_EQ(CacheFiles().size(), 1u) << "only the size that stayed";
    auto later = Launch();
    auto stayed = DrawUntilKept(*later, 100.0f);
    EXPECT_EQ(later->diskCacheHits(), 1);
    EXPECT_TRUE(SamePixels(*stayed, *Fresh(100.0f)));
    DrawUntilKept(*later, 300.0f);
    // The 100 size came from disk, so the one rasterisation counted here belongs to the 300 size.
    EXPECT_EQ(later->rasterisations(), 1) << "the size passed through was not kept";
}

TEST_F(RasterCacheTest, ChangedArtIsRasterisedAfreshWithoutComplaint) {
    auto first = Launch();
    auto oldPicture = DrawUntilKept(*first);

    std::string changed = kArt;
    // The new colour has as many characters as the old one, so the art file keeps its length and
    // only its content tells the two apart.
    changed.replace(changed.find("#3070c0"), 7, "#c03030");
    WriteArt(changed);
    auto later = Launch();
    auto newPicture = DrawUntilKept(*later);
    EXPECT_EQ(later->rasterisations(), 1);
    EXPECT_EQ(later->diskCacheHits(), 0);
    // Makes sure the colour change is visible at all; otherwise the comparison with the fresh
    // raster could pass with the old picture.
    EXPECT_FALSE(SamePixels(*newPicture, *oldPicture));
    EXPECT_TRUE(SamePixels(*newPicture, *Fresh()));
    EXPECT_EQ(ErrorsContaining("Art cache"), 0);
}

// One way to spoil a cache file, with the start of the reason expected in the log after the file's
// path.
struct Damage {
    const char* name;
    std::function<std::string(const std::string&)> apply;  // the file's bytes -> damaged bytes
    const char* logged;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

class RasterCacheDamageTest : public RasterCacheTest,
                              public ::testing::WithParamInterface<Damage> {};

TEST_P(RasterCacheDamageTest, ABadFileIsLoggedOnceRemovedAndTheArtRasterisedAfresh) {
    auto first = Launch();
    DrawUntilKept(*first);
    ASSERT_EQ(CacheFiles().size(), 1u);
    const fs::path file = CacheFiles()[0];
    WriteFile(file, GetParam().apply(ReadFile(file)));

    auto later = Launch();
    // One frame is enough to meet the bad file but too few to write a new one. The direct lookup
    // further down therefore finds nothing and has nothing left to complain about, and only the
    // later DrawUntilKept puts a good file in place.
    later->BeginFrame();
    auto picture = later->Raster(later->Find("badge"), 100.0f);
    EXPECT_TRUE(SamePixels(*picture, *Fresh())) << "never a wrong picture";
    EXPECT_EQ(later->rasterisations(), 1);
    EXPECT_EQ(later->diskCacheHits(), 0);
    EXPECT_EQ(ErrorsContaining("Art cache " + file.string() + ": " + GetParam().logged), 1);
    // The first count checks path and reason, this one that no other cache error came with it.
    EXPECT_EQ(ErrorsContaining("Art cache"), 1);
    // Asked again in the same launch: no second error.
    EXPECT_EQ(later->rasterCache()->Find(ReadFile(dir_ / "art" / "badge.svg"), picture->width(),
                                         picture->height()),
              nullptr);
    EXPECT_EQ(ErrorsContaining("Art cache"), 1);
    DrawUntilKept(*later);

    // The fresh raster replaced the bad file, which the next launch reads as it should.
    auto next = Launch();
    auto again = DrawUntilKept(*next);
    EXPECT_EQ(next->diskCacheHits(), 1);
    EXPECT_TRUE(SamePixels(*again, *picture));
    EXPECT_EQ(ErrorsContaining("Art cache"), 1);
}

// Overwrites four bytes in the machine's own byte order. The string is taken by value, so the
// caller's bytes stay as they were, and offset + 4 must not pass its end.
std::string WithWord(std::string bytes, size_t offset, uint32_t value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
    return bytes;
}

// Files that are too short are expected to be called truncated, and those with extra bytes, a
// wrong beginning or a changed pixel damaged. A file of the right length with another word at byte
// 8, 12 or 24 counts as stale. The replaced beginning is six bytes for six, so that case differs
// in content and not in length. The case names become part of the test names, so they must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Files, RasterCacheDamageTest,
    ::testing::Values(
        Damage{"Empty", [](const std::string&) { return std::string(); }, "truncated"},
        Damage{"CutInItsHeader", [](const std::string& b) { return b.substr(0, 20); }, "truncated"},
        Damage{"CutInItsPixels", [](const std::string& b) { return b.substr(0, b.size() / 2); },
               "truncated"},
        Damage{"LongerThanItsPixels", [](const std::string& b) { return b + "extra"; }, "damaged"},
        Damage{"NotARasterFile", [](const std::string& b) { return "GIF89a" + b.substr(6); },
               "damaged"},
        Damage{"APixelChanged",
               [](const std::string& b) {
                   std::string d = b;
                   // Flipping a bit always changes the byte, whatever its value, where writing a
                   // fixed value might happen to match.
                   d[d.size() - 100] = static_cast<char>(d[d.size() - 100] ^ 0x10);
                   return d;
               },
               "damaged"},
        Damage{"AnOlderFormat", [](const std::string& b) { return WithWord(b, 8, 0); }, "stale"},
        Damage{"MadeForAnotherSize", [](const std::string& b) { return WithWord(b, 12, 99); },
               "stale"},
        Damage{"MadeForOtherArt", [](const std::string& b) { return WithWord(b, 24, 0x12345678); },
               "stale"}),
    [](const ::testing::TestParamInfo<Damage>& info) { return info.param.name; });

TEST_F(RasterCacheTest, SomethingElseInTheFilesPlaceIsLoggedAndTheArtStillDrawn) {
    auto first = Launch();
    DrawUntilKept(*first);
    const fs::path file = CacheFiles()[0];
    fs::remove(file);
    // A folder with the file's name exists but cannot be read as a file. The single error expected
    // below, over many frames, shows that the failure is not reported again on each draw.
    fs::create_directory(file);

    auto later = Launch();
    auto picture = DrawUntilKept(*later);
    EXPECT_TRUE(SamePixels(*picture, *Fresh()));
    EXPECT_EQ(ErrorsContaining("Art cache " + file.string()), 1);
}

TEST_F(RasterCacheTest, AFolderThatCannotBeWrittenCostsOneWarningAndNothingElse) {
    fs::create_directories(dir_);
    // A plain file at this path keeps the folder from being created. Two sizes are then drawn
    // until they would be kept, so a warning for each raster would be counted twice. The last
    // check makes sure that the cache did not delete or overwrite what stood in its way.
    WriteFile(CacheFolder(), "a file where the folder should be");
    auto library = Launch();
    auto picture = DrawUntilKept(*library);
    DrawUntilKept(*library, 300.0f);
    EXPECT_TRUE(SamePixels(*picture, *Fresh()));
    int warnings = 0;
    for (const auto& line : Log::History()) {
        if (line.level == LogLevel::Warning && line.text.find("Art cache") != std::string::npos) {
            ++warnings;
        }
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(ErrorsContaining("Art cache"), 0);
    EXPECT_EQ(ReadFile(CacheFolder()), "a file where the folder should be");
}

TEST_F(RasterCacheTest, TheFolderStaysUnderItsLimitLettingTheLongestUnusedGo) {
    // Three sizes, each in a bucket of its own, so each a file of its own.
    auto library = Launch();
    std::vector<fs::path> written;
    for (float pixels : {130.0f, 170.0f, 220.0f}) {
        DrawUntilKept(*library, pixels);
        // The listing is sorted by name and says nothing about age, so the file not yet in the
        // list is taken as the one just written. This makes written[0] the 130 size, written[1]
        // the 170 and written[2] the 220.
        for (const auto& f : CacheFiles()) {
            if (std::find(written.begin(), written.end(), f) == written.end()) written.push_back(f);
        }
    }
    ASSERT_EQ(written.size(), 3u);
    uint64_t three = 0;
    for (const auto& f : written)
        three += fs::file_size(f);
    // The first was used just now, the other two long ago, the second longest.
    const auto now = fs::file_time_type::clock::now();
    // The times are set by hand because the files were written within moments of each other. Age
    // decides who goes, so written[1] at 48 hours must leave before written[2] at 24, although it
    // was written earlier in the list only by chance of size.
    fs::last_write_time(written[0], now);
    fs::last_write_time(written[1], now - std::chrono::hours(48));
    fs::last_write_time(written[2], now - std::chrono::hours(24));

    // Room for those three only: a fourth (smaller) raster pushes out the longest unused.
    auto later = Launch(three + 16);
    DrawUntilKept(*later, 100.0f);
    uint64_t total = 0;
    for (const auto& f : CacheFiles())
        total += fs::file_size(f);
    EXPECT_LE(total, three + 16);
    EXPECT_TRUE(fs::exists(written[0]));
    EXPECT_FALSE(fs::exists(written[1]));
    EXPECT_TRUE(fs::exists(written[2]));
    // Dropping one file is enough, since the 100 raster needs less room than the 170 one gives up;
    // a second removal would leave two files.
    EXPECT_EQ(CacheFiles().size(), 3u);
    EXPECT_EQ(ErrorsContaining("Art cache"), 0);
}

TEST_F(RasterCacheTest, AWriteCutShortLeavesNothingThatIsRead) {
    auto first = Launch();
    DrawUntilKept(*first);
    const fs::path file = CacheFiles()[0];
    // What a launch that ended mid-write leaves: only the temporary file, never the real name.
    fs::rename(file, fs::path(file.string() + ".tmp4242"));
    auto later = Launch();
    auto picture = DrawUntilKept(*later);
    EXPECT_EQ(later->rasterisations(), 1);
    EXPECT_TRUE(SamePixels(*picture, *Fresh()));
    auto files = CacheFiles();
    ASSERT_EQ(files.size(), 1u) << "the leftover is cleared away when the folder is next written";
    // Art and size are the same as before, so the new file gets the same name again and the
    // temporary one must be gone.
    EXPECT_EQ(files[0], file);
    EXPECT_EQ(ErrorsContaining("Art cache"), 0);
}

TEST_F(RasterCacheTest, TheDigestTellsApartWhatDiffersByOneBitOrOneByteOfLength) {
    std::vector<uint8_t> bytes(1000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7);
    const uint64_t base = RasterCache::Digest(bytes.data(), bytes.size());
    EXPECT_EQ(RasterCache::Digest(bytes.data(), bytes.size()), base);
    // Covers the first and last byte and two between, so that neither end of the data can be left
    // out of the digest.
    for (size_t at : {size_t{0}, size_t{31}, size_t{500}, size_t{999}}) {
        auto changed = bytes;
        changed[at] ^= 1;
        EXPECT_NE(RasterCache::Digest(changed.data(), changed.size()), base) << at;
    }
    EXPECT_NE(RasterCache::Digest(bytes.data(), bytes.size() - 1), base);
    // Here the contents are the same zeros throughout, so only the length can make the digests
    // differ.
    std::vector<uint8_t> zeros(64, 0);
    EXPECT_NE(RasterCache::Digest(zeros.data(), 64), RasterCache::Digest(zeros.data(), 63));
}

}  // namespace
}  // namespace engine
