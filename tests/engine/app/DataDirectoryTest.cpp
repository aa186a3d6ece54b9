/*
 * Checks which data directory is chosen and that it is created for its owner alone. A directory
 * from the command line comes first, then XDG_DATA_HOME, then the default below HOME. The tests
 * set the environment to point into a temporary directory before they call Resolve, which reads it
 * at that moment.
 */
#include "engine/app/DataDirectory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "tests/engine/app/ScopedEnv.h"
#include "tests/support/TempDir.h"

using engine::DataDirectory;
using testing_support::TempDir;

namespace {

// Drops the file type bits, so a private directory compares as plain 0700. If stat fails, the
// zeroed struct gives 0 along with a recorded failure.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

TEST(DataDirectoryTest, UsesXdgDataHomeAndCreatesMissingParentsPrivately) {
    TempDir tmp;
    ScopedEnv xdg("XDG_DATA_HOME", tmp.File("a/b").c_str());
    DataDirectory::Result r = DataDirectory::Resolve();
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.path, tmp.File("a/b/plumora"));
    EXPECT_EQ(ModeOf(r.path), 0700u);
    EXPECT_EQ(ModeOf(tmp.File("a")), 0700u);
    EXPECT_TRUE(DataDirectory::Resolve().ok()) << "an existing directory is fine";
}

TEST(DataDirectoryTest, FallsBackToHomeWhenXdgDataHomeIsUnsetOrRelative) {
    TempDir tmp;
    ScopedEnv home("HOME", tmp.path().c_str());
    // The cast gives the list one element type, which a bare nullptr beside string literals would
    // prevent.
    for (const char* xdgValue : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        SCOPED_TRACE(xdgValue ? xdgValue : "(unset)");
        ScopedEnv xdg("XDG_DATA_HOME", xdgValue);
        DataDirectory::Result r = DataDirectory::Resolve();
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.path, tmp.File(".local/share/plumora"));
        EXPECT_EQ(ModeOf(r.path), 0700u);
    }
}

TEST(DataDirectoryTest, CommandLineDirectoryWins) {
    TempDir tmp;
    ScopedEnv xdg("XDG_DATA_HOME", tmp.File("xdg").c_str());
    // A directory given this way is used as it is: the trailing slash goes and no plumora folder
    // is added.
    DataDirectory::Result r = DataDirectory::Resolve(tmp.File("cli/"));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.path, tmp.File("cli"));
    EXPECT_EQ(ModeOf(r.path), 0700u);
}

TEST(DataDirectoryTest, UnusableDirectoryIsAnErrorResultAndLogged) {
    TempDir tmp;
    // The unnamed stream closes at the end of the statement, so the file exists before Resolve
    // runs.
    std::ofstream(tmp.File("file")) << "not a directory";
    ScopedEnv xdg("XDG_DATA_HOME", tmp.File("file").c_str());
    engine::Log::ClearHistory();
    DataDirectory::Result r = DataDirectory::Resolve();
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.path.empty());
    auto log = engine::Log::History();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].level, engine::LogLevel::Error);
    EXPECT_NE(log[0].text.find(tmp.File("file")), std::string::npos) << log[0].text;
}

}  // namespace
