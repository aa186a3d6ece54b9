// What the play and test scripts ask the build for, run against a stand-in cmake that only
// records its arguments.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a temporary project tree holding copies of the real scripts beside stub tools, so
// running a script builds nothing. What the script asked for is read back from calls.txt.
class BuildScriptsTest : public ::testing::Test {
protected:
    BuildScriptsTest() {
        const fs::path source = PLUMORA_SOURCE_DIR;
        fs::create_directories(root() / "scripts");
        // The scripts are started by path, so they need their execute permission, which copy_file
        // carries over with the contents.
        for (const char* script : {"play", "test", "build"}) {
            fs::copy_file(source / "scripts" / script, root() / "scripts" / script);
        }
        // Everything is installed and configured already; the game exits at once.
        Write("scripts/deps", "#!/usr/bin/env bash\nexit 0\n");
        fs::create_directories(root() / "build");
        Write("build/build.ninja", "");
        Write("build/plumora", "#!/usr/bin/env bash\nexit 0\n");
        fs::create_directories(root() / "bin");
        // In the stub, $0 is its own path and $* its arguments. Appending keeps successive calls
        // in the order they were made.
        const std::string record = "echo \"$0 $*\" >> " + (root() / "calls.txt").string() + "\n";
        Write("bin/cmake", "#!/usr/bin/env bash\n" + record);
        Write("bin/ctest", "#!/usr/bin/env bash\n" + record);
    }

    fs::path root() const { return dir_.path(); }
    // The parent directory must exist already, because ofstream creates none. The added owner
    // permissions make the stubs executable.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root() / name) << text;
        fs::permissions(root() / name, fs::perms::owner_all, fs::perm_options::add);
    }
    // Runs the script and answers the cmake and ctest calls it made, one per line.
    std::vector<std::string> Run(const std::string& script) {
        // Putting bin first lets the stubs hide the real cmake and ctest, while the rest of PATH
        // still supplies bash and the usual tools.
        const std::string command = "PATH=" + (root() / "bin").string() + ":$PATH " +
                                    (root() / "scripts" / script).string() + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << script;
        std::ifstream in(root() / "calls.txt");
        std::vector<std::string> calls;
        for (std::string line; std::getline(in, line);) {
            // Cuts the tool's path off at the first space: "/x/bin/cmake --build build" becomes
            // "--build build". Callers therefore tell cmake from ctest by position.
            calls.push_back(line.substr(line.find(' ') + 1));
        }
        return calls;
    }

    testing_support::TempDir dir_;
};

TEST_F(BuildScriptsTest, PlayBuildsTheGameAlone) {
    std::vector<std::string> calls = Run("play");
    ASSERT_EQ(calls.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(calls[0].rfind("--build build ", 0), 0u) << calls[0];
    EXPECT_NE(calls[0].find("--target plumora"), std::string::npos) << calls[0];
    // Searches again from one past the first --target. Finding nothing proves that plumora is the
    // sole target.
    EXPECT_EQ(calls[0].find("--target", calls[0].find("--target") + 1), std::string::npos)
        << calls[0];
}

TEST_F(BuildScriptsTest, TestStillBuildsEverythingBeforeRunningTheTests) {
    std::vector<std::string> calls = Run("test");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].rfind("--build build ", 0), 0u) << calls[0];
    // Without a --target the build tool makes its default targets, which is how the tests
    // themselves get built.
    EXPECT_EQ(calls[0].find("--target"), std::string::npos) << calls[0];
    EXPECT_NE(calls[1].find("--output-on-failure"), std::string::npos) << calls[1];
}

}  // namespace
