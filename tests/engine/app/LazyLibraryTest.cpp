#include "engine/app/LazyLibrary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "tests/support/DriverProcess.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::DriverProcess;

// Whether a library whose file name begins with `prefix` is mapped into process `pid`.
bool Maps(int pid, const std::string& prefix) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);) {
        const size_t slash = line.rfind('/');
        if (slash != std::string::npos && line.compare(slash + 1, prefix.size(), prefix) == 0)
            return true;
    }
    return false;
}

TEST(LazyLibraryTest, OpensOnTheFirstLookUpAndFindsTheLibrarysOwnFunction) {
    engine::LazyLibrary library("libm.so.6");
    EXPECT_FALSE(library.opened());
    auto cosine = library.Resolve<double (*)(double)>("cos");
    EXPECT_TRUE(library.opened());
    EXPECT_EQ(cosine(0.5), std::cos(0.5));
}

TEST(LazyLibraryDeathTest, AMissingLibraryOrFunctionEndsTheProgramNamingIt) {
    // The test program has threads of its own (the sanitizers' too): re-run, not fork alone.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(engine::LazyLibrary("libplumora-missing.so.1").Symbol("anything"),
                testing::ExitedWithCode(127), "libplumora-missing.so.1");
    EXPECT_EXIT(engine::LazyLibrary("libm.so.6").Symbol("plumora_no_such_function"),
                testing::ExitedWithCode(127), "libm.so.6 has no function plumora_no_such_function");
}

// The point of it: a headless game that never draws loads none of the window's libraries; the
// first screenshot opens them.
TEST(LazyLibraryDriverTest, AHeadlessStartLoadsNoWindowLibraryUntilItDrawsAScreenshot) {
    testing_support::TempDir dir;
    DriverProcess game(dir.path().string());
    ASSERT_EQ(game.Send({{"cmd", "until"}, {"state", "WAITDRAW"}, {"timeout", 30}})["met"], true);
    ASSERT_TRUE(Maps(game.pid(), "libbox2d"));  // the reading of the maps works
    for (const char* library : {"libSDL2", "librsvg", "libcairo", "libglib"}) {
        EXPECT_FALSE(Maps(game.pid(), library)) << library;
    }
    const std::string shot = (dir.path() / "shot.png").string();
    ASSERT_EQ(game.Send({{"cmd", "screenshot"}, {"path", shot}})["ok"], true);
    for (const char* library : {"libSDL2-2.0", "libSDL2_ttf", "librsvg", "libcairo"}) {
        EXPECT_TRUE(Maps(game.pid(), library)) << library;
    }
}

}  // namespace
