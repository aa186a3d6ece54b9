// The window tests' own X server: the number it is given is nobody else's, it serves clients the
// moment it is handed out, and it is given back at the end. Skipped where Xvfb or xdotool is
// missing.
#include "tests/support/ChildProcess.h"
#include "tests/support/VirtualDisplay.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

using testing_support::CommandOutput;
using testing_support::HaveTool;
using testing_support::VirtualDisplay;

bool Exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

long LockedBy(int n) {
    std::ifstream in(VirtualDisplay::LockPath(n));
    long pid = -1;
    in >> pid;
    return pid;
}

// A process id that is surely no one's now: a child that has ended.
pid_t GonePid() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

class VirtualDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool"}) {
            if (!HaveTool(tool)) GTEST_SKIP() << tool << " is not installed (./scripts/deps)";
        }
    }
    void TearDown() override {
        for (const std::string& path : planted_)
            unlink(path.c_str());
    }

    // A lock on display `n` as a server holding it would leave, taken out again at the end;
    // false when `n` is someone's already.
    bool PlantLock(int n, pid_t pid) {
        if (Exists(VirtualDisplay::LockPath(n)) || Exists(VirtualDisplay::SocketPath(n)))
            return false;
        std::ofstream(VirtualDisplay::LockPath(n))
            << std::string(10 - std::to_string(pid).size(), ' ') << pid << "\n";
        planted_.push_back(VirtualDisplay::LockPath(n));
        return true;
    }
    // What a client of the display learns of its screen ("1280 1024"), asked with nothing
    // waited for since the display was handed out.
    static std::string ScreenOf(const VirtualDisplay& display) {
        return CommandOutput("DISPLAY=" + display.name() + " xdotool getdisplaygeometry 2>&1");
    }

    testing_support::TempDir dir_;
    std::vector<std::string> planted_;
};

TEST_F(VirtualDisplayTest, HandsOutADisplayThatServesAtOnceAndGivesItBack) {
    int number = -1;
    {
        VirtualDisplay display(dir_.File("xvfb.out"), "1024x768x24");
        ASSERT_TRUE(display.ok()) << display.why();
        number = display.number();
        EXPECT_EQ(ScreenOf(display), "1024 768\n");
        EXPECT_EQ(LockedBy(number), display.pid()) << "the lock names the server";
        EXPECT_TRUE(Exists(VirtualDisplay::SocketPath(number)));
    }
    EXPECT_FALSE(Exists(VirtualDisplay::LockPath(number)));
    EXPECT_FALSE(Exists(VirtualDisplay::SocketPath(number)));
}

TEST_F(VirtualDisplayTest, DisplaysAliveTogetherHaveNumbersOfTheirOwn) {
    std::vector<std::unique_ptr<VirtualDisplay>> displays;
    for (int i = 0; i < 3; ++i) {
        displays.push_back(
            std::make_unique<VirtualDisplay>(dir_.File("xvfb-" + std::to_string(i) + ".out")));
        ASSERT_TRUE(displays.back()->ok()) << displays.back()->why();
        for (int j = 0; j < i; ++j)
            EXPECT_NE(displays[j]->number(), displays.back()->number());
        EXPECT_EQ(ScreenOf(*displays.back()), "1280 1024\n");
    }
}

// A lock whose holder lives, and one whose holder has gone (what a killed server leaves): the
// number is passed over either way, and the lock left as it was.
TEST_F(VirtualDisplayTest, PassesOverANumberThatIsLocked) {
    const int first = VirtualDisplay::FirstChoice();
    for (const pid_t holder : {getpid(), GonePid()}) {
        SCOPED_TRACE("lock held by " + std::to_string(holder));
        if (!PlantLock(first, holder)) GTEST_SKIP() << ":" << first << " is in use here already";
        VirtualDisplay display(dir_.File("xvfb.out"));
        ASSERT_TRUE(display.ok()) << display.why();
        EXPECT_NE(display.number(), first);
        EXPECT_EQ(LockedBy(first), holder);
        unlink(VirtualDisplay::LockPath(first).c_str());
        planted_.clear();
    }
}

// A server can listen on a number's sockets without any lock or socket file (one started
// without a lock whose files were deleted, or one in another container that shares the
// machine's abstract sockets): a client asking for the number reaches that server, so it is
// not handed out.
TEST_F(VirtualDisplayTest, PassesOverANumberWhereAServerListensWithoutALock) {
    const int first = VirtualDisplay::FirstChoice();
    if (Exists(VirtualDisplay::LockPath(first)) || Exists(VirtualDisplay::SocketPath(first)))
        GTEST_SKIP() << ":" << first << " is in use here already";
    // What clients on Linux try first: the socket of that name in the abstract namespace.
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = VirtualDisplay::SocketPath(first);
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const socklen_t length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0) {
        close(listener);
        GTEST_SKIP() << ":" << first << " is in use here already";
    }
    ASSERT_EQ(listen(listener, 4), 0);

    VirtualDisplay display(dir_.File("xvfb.out"));
    close(listener);
    ASSERT_TRUE(display.ok()) << display.why();
    EXPECT_NE(display.number(), first);
    EXPECT_FALSE(Exists(VirtualDisplay::LockPath(first))) << "the lock was not given back";
    EXPECT_EQ(ScreenOf(display), "1280 1024\n");
}

}  // namespace
