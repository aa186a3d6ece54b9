// The real window, played as a player does: a virtual X server (Xvfb), the game in its window,
// OS-level mouse events (xdotool), and what the window shows read back from screenshots
// (ImageMagick) and from the game's log file. Skipped, with a message, where no X server can
// be started or a tool is missing.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/VirtualDisplay.h"

namespace {

using testing_support::CommandOutput;
using testing_support::HaveTool;
using testing_support::ProcessAlive;
using testing_support::StartProcess;
using testing_support::StopProcess;
using testing_support::Within;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The window's canvas is the 1080 x 1920 reference; the world view is 10.8 x 19.2 around the
// origin.
constexpr double kCanvasWidth = 1080.0;

struct Rgb {
    int r = 0, g = 0, b = 0;
    int sum() const { return r + g + b; }
};

class WindowPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "import", "convert"}) {
            if (!HaveTool(tool)) GTEST_SKIP() << tool << " is not installed (./scripts/deps)";
        }
        server_ = std::make_unique<testing_support::VirtualDisplay>(dir_.File("xvfb.out"));
        if (!server_->ok()) GTEST_SKIP() << "no X server could be started here: " << server_->why();
        display_ = server_->name();
        // The restart's advert stays up until its close button is pressed, however slowly the
        // game runs (under a sanitizer, on a loaded machine). Finding no X server, SDL would
        // quietly open the window offscreen and the game play on unseen; held to X, it ends
        // and says why.
        game_ =
            StartProcess({PLUMORA_BINARY, "--data-dir", dir_.File("data"), "--window-size",
                          "540x960", "--ads", R"({"interstitial":{"watch_seconds":600}})"},
                         {"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"},
                         dir_.File("game.out"));
        std::string found;
        // The first frame can take long on a machine busy with the rest of the suite.
        ASSERT_TRUE(Within(90,
                           [&] {
                               found = CommandOutput(
                                   X() +
                                   "xdotool search --onlyvisible --name '^Plumora$' 2>/dev/null");
                               return !found.empty() || !ProcessAlive(game_);
                           }))
            << "no game window on " << display_ << " (its server "
            << (server_->alive() ? "runs" : "has ended") << "); the game said: " << Said("game.out")
            << "; the server said: " << Said("xvfb.out");
        ASSERT_TRUE(ProcessAlive(game_))
            << "the game ended: " << Said("game.out") << "; the server said: " << Said("xvfb.out");
        window_ = found.substr(0, found.find('\n'));
        std::istringstream geometry(
            CommandOutput(X() + "xdotool getwindowgeometry --shell " + window_));
        for (std::string line; std::getline(geometry, line);) {
            auto at = line.find('=');
            if (at == std::string::npos) continue;
            int value = std::atoi(line.c_str() + at + 1);
            std::string key = line.substr(0, at);
            if (key == "X") left_ = value;
            if (key == "Y") top_ = value;
            if (key == "WIDTH") scale_ = value / kCanvasWidth;
        }
        ASSERT_GT(scale_, 0.0);
    }
    void TearDown() override {
        if (getenv("PLUMORA_KEEP_SHOTS") && !shot_.empty())
            fs::copy_file(shot_, "/tmp/window-play-last.png", fs::copy_options::overwrite_existing);
        StopProcess(game_);
        server_.reset();
    }

    // What a program the test started wrote to its file in the test's directory.
    std::string Said(const std::string& file) const {
        return CommandOutput("cat " + dir_.File(file));
    }
    std::string X() const { return "DISPLAY=" + display_ + " "; }

    // Canvas pixels to the screen, and world units to canvas pixels.
    std::pair<int, int> Screen(double cx, double cy) const {
        return {left_ + static_cast<int>(cx * scale_), top_ + static_cast<int>(cy * scale_)};
    }
    static std::pair<double, double> Canvas(double x, double y) {
        return {(x + 5.4) * 100.0, (9.6 - y) * 100.0};
    }
    void Xdo(const std::string& args) const {
        ASSERT_EQ(std::system((X() + "xdotool " + args).c_str()), 0) << args;
    }
    void MoveTo(double cx, double cy) const {
        auto [x, y] = Screen(cx, cy);
        Xdo("mousemove " + std::to_string(x) + " " + std::to_string(y));
    }
    void Click(double cx, double cy) const {
        MoveTo(cx, cy);
        Pace(0.1);
        Xdo("click 1");
    }
    // Presses at the first point, drags through the others, lets go at the last.
    void Drag(const nlohmann::json& points) const {
        auto at = [](const nlohmann::json& p) { return Canvas(p[0], p[1]); };
        auto [x0, y0] = at(points[0]);
        MoveTo(x0, y0);
        Pace(0.1);
        Xdo("mousedown 1");
        for (size_t i = 1; i < points.size(); ++i) {
            auto [xa, ya] = at(points[i - 1]);
            auto [xb, yb] = at(points[i]);
            for (int step = 1; step <= 20; ++step) {
                double t = step / 20.0;
                MoveTo(xa + (xb - xa) * t, ya + (yb - ya) * t);
                Pace(0.02);
            }
        }
        Pace(0.1);
        Xdo("mouseup 1");
    }
    // Spacing between the OS events of one gesture, as a hand gives them; never a wait for
    // the game (those poll for what they wait for, with a deadline).
    static void Pace(double seconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(seconds * 1000)));
    }

    // A screenshot of the whole screen, and the colour at a canvas point of the last one.
    void Shoot() {
        const std::string file = dir_.File("shot-" + std::to_string(++shots_) + ".png");
        ASSERT_EQ(std::system((X() + "import -window root " + file).c_str()), 0);
        shot_ = file;
    }
    Rgb At(double cx, double cy) const {
        auto [x, y] = Screen(cx, cy);
        std::string hex = CommandOutput("convert " + shot_ + " -format '%[hex:p{" +
                                        std::to_string(x) + "," + std::to_string(y) + "}]' info:");
        Rgb c;
        if (hex.size() >= 6) {
            c.r = std::stoi(hex.substr(0, 2), nullptr, 16);
            c.g = std::stoi(hex.substr(2, 2), nullptr, 16);
            c.b = std::stoi(hex.substr(4, 2), nullptr, 16);
        }
        return c;
    }

    // How often the game's log holds this line so far.
    int Logged(const std::string& text) const {
        std::ifstream in(dir_.File("data") + "/plumora.log");
        int n = 0;
        for (std::string line; std::getline(in, line);)
            n += line.find(text) != std::string::npos;
        return n;
    }
    bool LoggedMore(const std::string& text, int before, double seconds) const {
        return Within(seconds, [&] { return Logged(text) > before; });
    }
    // Button presses the game reported to the local analytics service (its file is written as
    // each event arrives).
    int Pressed(const std::string& button) const {
        std::ifstream in(dir_.File("data") + "/analytics_events.jsonl");
        int n = 0;
        for (std::string line; std::getline(in, line);)
            n += line.find("\"value\":\"" + button + "\"") != std::string::npos;
        return n;
    }
    bool PressedWithin(const std::string& button, double seconds) const {
        return Within(seconds, [&] { return Pressed(button) > 0; });
    }
    // Screenshots until one shows `done`.
    bool ShowsWithin(double seconds, const std::function<bool()>& done) {
        return Within(seconds, [&] {
            Shoot();
            return done();
        });
    }
    // Screenshots until two in a row agree at these canvas points: whatever was growing or
    // fading there has come to rest (a panel's buttons work once it has grown).
    bool SettledWithin(double seconds, const std::vector<std::pair<double, double>>& points) {
        std::vector<int> last;
        return Within(seconds, [&] {
            Shoot();
            std::vector<int> now;
            for (auto [x, y] : points) {
                Rgb c = At(x, y);
                now.insert(now.end(), {c.r, c.g, c.b});
            }
            const bool same = now == last;
            last = now;
            return same;
        });
    }

    testing_support::TempDir dir_;
    std::unique_ptr<testing_support::VirtualDisplay> server_;
    pid_t game_ = -1;
    std::string display_, window_;
    int left_ = 0, top_ = 0;
    double scale_ = 0.0;
    int shots_ = 0;
    std::string shot_;
};

// Where things are on the 1080 x 1920 canvas.
constexpr double kOkX = 430, kOkY = 1378;           // the language question's OK
constexpr double kSkyX = 120, kSkyY = 330;          // open sky below the restart button
constexpr double kRestartX = 120, kRestartY = 130;  // top bar
constexpr double kSettingsX = 960, kSettingsY = 130;
constexpr double kYesX = 340, kYesY = 1180;         // the restart question
constexpr double kAdCloseX = 970, kAdCloseY = 110;  // over the settings button
constexpr double kAdBackdropX = 540, kAdBackdropY = 1750;
constexpr double kSettingsCloseX = 978, kSettingsCloseY = 410;
constexpr double kAnywhereX = 540, kAnywhereY = 1650;

bool Blue(const Rgb& c) {
    return c.b > 150 && c.b > c.r + 60;
}

TEST_F(WindowPlayTest, APlayerAnswersWinsRestartsThroughAnAdvertAndUsesTheSettings) {
    // Every wait below polls the window or the game's files for what it waits for, with a
    // deadline far beyond what it takes (a sanitizer build on a loaded machine is slow).
    constexpr double kDeadline = 90;
    const std::string placed = "Change game state: WAITDRAW";
    ASSERT_TRUE(LoggedMore(placed, 0, kDeadline)) << "level 1 was not set up";

    // Behind the loading screen, the first launch asks for the language over level 1; OK
    // takes the language shown.
    ASSERT_TRUE(ShowsWithin(kDeadline, [&] { return Blue(At(kOkX, kOkY)); }))
        << "no OK button where the language question has it: the window at " << left_ << "," << top_
        << " scale " << scale_ << ", colour " << At(kOkX, kOkY).r << " " << At(kOkX, kOkY).g << " "
        << At(kOkX, kOkY).b << " in " << shot_;
    ASSERT_TRUE(SettledWithin(kDeadline, {{kOkX, kOkY}, {kSkyX, kSkyY}}))
        << "the language question did not come to rest";
    const Rgb dimmedSky = At(kSkyX, kSkyY);
    Click(kOkX, kOkY);
    EXPECT_TRUE(ShowsWithin(kDeadline, [&] {
        return At(kSkyX, kSkyY).sum() > dimmedSky.sum() + 60;
    })) << "the question's dim cover stayed";
    ASSERT_TRUE(SettledWithin(kDeadline, {{kSkyX, kSkyY}}));
    const Rgb sky = At(kSkyX, kSkyY);
    EXPECT_TRUE(Blue(sky));

    // Level 1, won by dragging its recorded solution.
    std::ifstream file(std::string(PLUMORA_SOURCE_DIR) + "/tests/levels/solutions/level-1.json");
    nlohmann::json solution = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(solution.is_object());
    int loads = Logged(placed);
    Drag(solution["points"]);
    ASSERT_TRUE(LoggedMore("Change game state: WIN", 0, kDeadline)) << "level 1 was not won";
    // The win panel counts its coins up; a tap once it is ready goes on to level 2.
    ASSERT_TRUE(Within(kDeadline, [&] {
        Click(kAnywhereX, kAnywhereY);
        return LoggedMore(placed, loads, 2.0);
    })) << "level 2 was not set up";
    // The win panel has gone: the sky is clear again, and still.
    ASSERT_TRUE(ShowsWithin(kDeadline, [&] { return At(kSkyX, kSkyY).sum() > sky.sum() - 40; }))
        << "the win panel stayed";
    ASSERT_TRUE(SettledWithin(kDeadline, {{kSkyX, kSkyY}, {kYesX, kYesY}}));

    // A restart through its confirmation and an interstitial, closed by its close button,
    // which sits over the settings button: the settings must stay shut.
    loads = Logged(placed);
    Click(kRestartX, kRestartY);
    ASSERT_TRUE(PressedWithin("button_restart", kDeadline)) << "the restart button took no press";
    const Rgb behindYes = At(kYesX, kYesY);
    ASSERT_TRUE(ShowsWithin(kDeadline, [&] {
        const Rgb yes = At(kYesX, kYesY);
        return std::abs(yes.sum() - behindYes.sum()) > 60;
    })) << "the restart question did not come up";
    ASSERT_TRUE(SettledWithin(kDeadline, {{kYesX, kYesY}})) << "the restart question kept moving";
    Click(kYesX, kYesY);
    ASSERT_TRUE(ShowsWithin(kDeadline, [&] { return At(kAdBackdropX, kAdBackdropY).sum() < 200; }))
        << "no advert came up for the restart";
    ASSERT_TRUE(SettledWithin(kDeadline, {{kAdCloseX, kAdCloseY}}));
    EXPECT_EQ(Logged(placed), loads) << "the level was set up again before the advert closed";
    Click(kAdCloseX, kAdCloseY);
    // The advert stays up ten minutes by itself: only its close button can have closed it.
    ASSERT_TRUE(LoggedMore(placed, loads, kDeadline)) << "the level was not set up again";
    ASSERT_TRUE(ShowsWithin(kDeadline, [&] { return At(kSkyX, kSkyY).sum() > sky.sum() - 40; }))
        << "something opened under the advert, or the advert stayed";
    EXPECT_EQ(Pressed("button_setting"), 0)
        << "the press that closed the advert opened the settings";

    // The settings panel, opened and closed.
    Click(kSettingsX, kSettingsY);
    ASSERT_TRUE(PressedWithin("button_setting", kDeadline)) << "the settings button took no press";
    ASSERT_TRUE(ShowsWithin(kDeadline, [&] { return At(kSkyX, kSkyY).sum() < sky.sum() - 60; }))
        << "the settings panel did not open";
    ASSERT_TRUE(SettledWithin(kDeadline, {{kSkyX, kSkyY}, {kSettingsCloseX, kSettingsCloseY}}));
    Click(kSettingsCloseX, kSettingsCloseY);
    ASSERT_TRUE(PressedWithin("button_close_setting", kDeadline))
        << "the settings panel's close took no press";
    EXPECT_TRUE(ShowsWithin(kDeadline, [&] { return At(kSkyX, kSkyY).sum() > sky.sum() - 40; }))
        << "the settings panel did not close";
    EXPECT_TRUE(ProcessAlive(game_));
}

// F11 with no window manager about (Xvfb has none): the window covers the screen, and F11 again
// gives it back at its own size and place.
TEST_F(WindowPlayTest, F11FillsTheScreenAndGivesTheWindowBack) {
    auto geometry = [&] { return CommandOutput(X() + "xdotool getwindowgeometry " + window_); };
    const std::string windowed = geometry();
    ASSERT_NE(windowed.find("Geometry: 540x960"), std::string::npos) << windowed;
    MoveTo(540, 960);  // the keyboard follows the pointer without a window manager
    Xdo("key F11");
    // A loaded machine (the whole suite at once) can take seconds to hand the key over.
    EXPECT_TRUE(Within(30, [&] {
        const std::string now = geometry();
        return now.find("Position: 0,0") != std::string::npos &&
               now.find("Geometry: 1280x1024") != std::string::npos;
    })) << geometry();
    Xdo("key F11");
    EXPECT_TRUE(Within(30, [&] { return geometry() == windowed; })) << geometry();
    EXPECT_TRUE(ProcessAlive(game_));
}

}  // namespace
