// The real game in its window, closed while the advert services are answering: the services
// run free on their own threads against real time there (unlike headless runs, where the
// driver steps them), so an answer can come at any moment of the closing. SDL's offscreen
// "dummy" video driver gives a real window without an X server; the game closes on SIGTERM as
// on the window's close button (SDL turns both into the same quit event).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::ProcessAlive;
using testing_support::StartProcess;
using testing_support::StopProcess;
using testing_support::WaitForExit;
using testing_support::Within;

// Every load fails at once and the banner and MREC views ask again every millisecond, so the
// mediation service answers about two thousand times a second; the interstitial and rewarded
// retries wait on the main thread meanwhile, through the main-thread dispatcher.
constexpr const char* kAnsweringAds =
    R"({"banner":{"fill":false,"load_seconds":0.001,"refresh_seconds":0.001},)"
    R"("mrec":{"fill":false,"load_seconds":0.001,"refresh_seconds":0.001},)"
    R"("interstitial":{"fill":false,"load_seconds":0},)"
    R"("rewarded":{"fill":false,"load_seconds":0},)"
    R"("app_open":{"fill":false,"load_seconds":0}})";

// What the game logs when something reaches it from a service after it began closing.
const std::vector<std::string> kLateAnswerMarks = {
    "while the game closes",
    "ZarvoMainThreadDispatcher: asked for from another thread",
};
// What a sanitizer build prints about a fault.
const std::vector<std::string> kSanitizerMarks = {"ERROR: AddressSanitizer",
                                                  "WARNING: ThreadSanitizer", "runtime error:"};

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of `text` that hold one of `marks`.
std::string LinesWith(const std::string& text, const std::vector<std::string>& marks) {
    std::istringstream in(text);
    std::string found;
    for (std::string line; std::getline(in, line);) {
        for (const std::string& mark : marks) {
            if (line.find(mark) != std::string::npos) {
                found += line + "\n";
                break;
            }
        }
    }
    return found;
}

struct Launch {
    std::string dataDir;
    std::string output;
    pid_t pid = -1;
};

TEST(WindowQuitTest, ClosingTheWindowWhileTheAdvertServiceAnswersEndsCleanly) {
    testing_support::TempDir dir;
    // Three windows at a time, two rounds; each closes a little later after its level came up,
    // so the closings meet the answers at different points.
    constexpr int kRounds = 2;
    constexpr int kWindowsPerRound = 3;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<Launch> launches(kWindowsPerRound);
        for (int i = 0; i < kWindowsPerRound; ++i) {
            Launch& launch = launches[i];
            const std::string name = std::to_string(round) + "-" + std::to_string(i);
            launch.dataDir = dir.File("data-" + name);
            launch.output = dir.File("out-" + name + ".txt");
            launch.pid =
                StartProcess({PLUMORA_BINARY, "--data-dir", launch.dataDir, "--ads", kAnsweringAds},
                             {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, launch.output);
        }
        for (int i = 0; i < kWindowsPerRound; ++i) {
            Launch& launch = launches[i];
            SCOPED_TRACE("window " + std::to_string(round) + "-" + std::to_string(i));
            // Level 1 in place: the loading screen is over and the banner is up and asking.
            const bool placed = Within(60, [&] {
                return Read(launch.dataDir + "/plumora.log").find("Change game state: WAITDRAW") !=
                           std::string::npos ||
                       !ProcessAlive(launch.pid);
            });
            const std::string output = Read(launch.output);
            if (output.find("the window cannot be opened") != std::string::npos) {
                for (Launch& other : launches)
                    StopProcess(other.pid);
                GTEST_SKIP() << "SDL cannot open a window here, not even offscreen: " << output;
            }
            ASSERT_TRUE(placed && ProcessAlive(launch.pid))
                << "level 1 did not come up in the window: " << output;
            std::this_thread::sleep_for(
                std::chrono::milliseconds((round * kWindowsPerRound + i) * 60));
            ASSERT_EQ(kill(launch.pid, SIGTERM), 0);
        }
        for (int i = 0; i < kWindowsPerRound; ++i) {
            Launch& launch = launches[i];
            SCOPED_TRACE("window " + std::to_string(round) + "-" + std::to_string(i));
            const int status = WaitForExit(launch.pid, 60);
            if (status == -1) StopProcess(launch.pid);
            const std::string log = Read(launch.dataDir + "/plumora.log");
            const std::string output = Read(launch.output);
            ASSERT_NE(status, -1) << "the game did not end within a minute of the close";
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "the game did not exit cleanly (status " << status << "): " << output;
            EXPECT_EQ(LinesWith(log, kLateAnswerMarks), "")
                << "a service answer reached the game after it began closing";
            EXPECT_EQ(LinesWith(output, kSanitizerMarks), "") << output;
        }
    }
}

// A window with no display to show it on: SDL would fall back to its offscreen driver and the
// game play on unseen, with its sound. It ends at once, saying why.
TEST(WindowQuitTest, WithNoDisplayTheGameEndsSayingSo) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        if (entry.path().filename().string().rfind("card", 0) == 0) {
            GTEST_SKIP() << "this machine has a display device SDL could draw on without X";
        }
    }
    testing_support::TempDir dir;
    const std::string output = dir.File("out.txt");
    const pid_t pid = StartProcess(
        {PLUMORA_BINARY, "--data-dir", dir.File("data")},
        {"SDL_VIDEODRIVER=", "DISPLAY=:999999", "WAYLAND_DISPLAY=", "SDL_AUDIODRIVER=dummy"},
        output);
    const int status = WaitForExit(pid, 30);
    if (status == -1) StopProcess(pid);
    ASSERT_NE(status, -1) << "the game played on without a display: " << Read(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_NE(Read(output).find("Window: no display to show it on (DISPLAY is :999999"),
              std::string::npos)
        << Read(output);
    EXPECT_NE(Read(output).find("the window cannot be opened"), std::string::npos);
}

}  // namespace
