// The real window, played as a player does: a virtual X server (Xvfb), the game in its window,
// OS-level mouse events (xdotool), and what the window shows read back from screenshots
// (ImageMagick) and from the game's log file. Skipped, with a message, where no X server can
// be started or a tool is missing.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The window's canvas is the 1080 x 1920 reference; the world view is 10.8 x 19.2 around the
// origin.
constexpr double kCanvasWidth = 1080.0;

std::string Output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        size_t n;
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            out.append(buffer.data(), n);
        pclose(pipe);
    }
    return out;
}

bool Have(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Starts a program with `env` added to the environment; its output goes to `log`.
pid_t Start(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const std::string& log) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    setpgid(0, 0);
    for (const std::string& e : env)
        putenv(const_cast<char*>(e.c_str()));
    if (FILE* f = std::fopen(log.c_str(), "w")) {
        dup2(fileno(f), 1);
        dup2(fileno(f), 2);
    }
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

// Ends a process started above: asked first, then made to.
void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

bool Alive(pid_t pid) {
    return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0;
}

// Waits up to `seconds` for `done`.
bool Within(double seconds, const std::function<bool()>& done) {
    const auto end = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (Clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return done();
}

struct Rgb {
    int r = 0, g = 0, b = 0;
    int sum() const { return r + g + b; }
};

class WindowPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "import", "convert"}) {
            if (!Have(tool)) GTEST_SKIP() << tool << " is not installed (./scripts/deps)";
        }
        if (!StartServer()) GTEST_SKIP() << "no X server could be started here";
        game_ = Start({PLUMORA_BINARY, "--data-dir", dir_.File("data"), "--window-size", "540x960"},
                      {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy"}, dir_.File("game.out"));
        std::string found;
        ASSERT_TRUE(Within(30, [&] {
            found = Output(X() + "xdotool search --onlyvisible --name '^Plumora$' 2>/dev/null");
            return !found.empty() || !Alive(game_);
        }));
        ASSERT_TRUE(Alive(game_)) << "the game ended: " << Output("cat " + dir_.File("game.out"));
        window_ = found.substr(0, found.find('\n'));
        std::istringstream geometry(Output(X() + "xdotool getwindowgeometry --shell " + window_));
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
        Stop(game_);
        Stop(server_);
        if (!displayNumber_.empty()) {
            fs::remove("/tmp/.X" + displayNumber_ + "-lock");
            fs::remove("/tmp/.X11-unix/X" + displayNumber_);
        }
    }

    // A display nobody uses, chosen now (the helpers' own :91 to :98 never).
    bool StartServer() {
        const int first = 200 + static_cast<int>(getpid() % 500);
        for (int n = first; n < first + 40; ++n) {
            const std::string number = std::to_string(n);
            if (fs::exists("/tmp/.X" + number + "-lock") ||
                fs::exists("/tmp/.X11-unix/X" + number)) {
                continue;
            }
            pid_t pid =
                Start({"Xvfb", ":" + number, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                      {}, dir_.File("xvfb.out"));
            bool up =
                Within(10, [&] { return fs::exists("/tmp/.X11-unix/X" + number) || !Alive(pid); });
            if (up && Alive(pid)) {
                server_ = pid;
                display_ = ":" + number;
                displayNumber_ = number;
                return true;
            }
            Stop(pid);
        }
        return false;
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
        Pause(0.1);
        Xdo("click 1");
    }
    // Presses at the first point, drags through the others, lets go at the last.
    void Drag(const nlohmann::json& points) const {
        auto at = [](const nlohmann::json& p) { return Canvas(p[0], p[1]); };
        auto [x0, y0] = at(points[0]);
        MoveTo(x0, y0);
        Pause(0.1);
        Xdo("mousedown 1");
        for (size_t i = 1; i < points.size(); ++i) {
            auto [xa, ya] = at(points[i - 1]);
            auto [xb, yb] = at(points[i]);
            for (int step = 1; step <= 20; ++step) {
                double t = step / 20.0;
                MoveTo(xa + (xb - xa) * t, ya + (yb - ya) * t);
                Pause(0.02);
            }
        }
        Pause(0.1);
        Xdo("mouseup 1");
    }
    static void Pause(double seconds) {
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
        std::string hex = Output("convert " + shot_ + " -format '%[hex:p{" + std::to_string(x) +
                                 "," + std::to_string(y) + "}]' info:");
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

    testing_support::TempDir dir_;
    pid_t server_ = -1, game_ = -1;
    std::string display_, displayNumber_, window_;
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
    const std::string placed = "Change game state: WAITDRAW";
    ASSERT_TRUE(LoggedMore(placed, 0, 30)) << "level 1 was not set up";

    // Behind the loading screen, the first launch asks for the language over level 1; OK
    // takes the language shown.
    ASSERT_TRUE(Within(30,
                       [&] {
                           Shoot();
                           return Blue(At(kOkX, kOkY));
                       }))
        << "no OK button where the language question has it: the window at " << left_ << "," << top_
        << " scale " << scale_ << ", colour " << At(kOkX, kOkY).r << " " << At(kOkX, kOkY).g << " "
        << At(kOkX, kOkY).b << " in " << shot_;
    Pause(0.5);
    Shoot();
    const Rgb dimmedSky = At(kSkyX, kSkyY);
    Click(kOkX, kOkY);
    Pause(1.0);
    Shoot();
    const Rgb sky = At(kSkyX, kSkyY);
    EXPECT_GT(sky.sum(), dimmedSky.sum() + 60) << "the question's dim cover stayed";
    EXPECT_TRUE(Blue(sky));

    // Level 1, won by dragging its recorded solution.
    std::ifstream file(std::string(PLUMORA_SOURCE_DIR) + "/tests/levels/solutions/level-1.json");
    nlohmann::json solution = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(solution.is_object());
    int loads = Logged(placed);
    Drag(solution["points"]);
    ASSERT_TRUE(LoggedMore("Change game state: WIN", 0, 20)) << "level 1 was not won";
    // The win panel counts its coins up; a tap goes on to level 2.
    ASSERT_TRUE(Within(20, [&] {
        Pause(1.5);
        Click(kAnywhereX, kAnywhereY);
        return LoggedMore(placed, loads, 1.0);
    })) << "level 2 was not set up";
    Pause(1.5);

    // A restart through its confirmation and an interstitial, closed by its close button,
    // which sits over the settings button: the settings must stay shut.
    loads = Logged(placed);
    Click(kRestartX, kRestartY);
    Pause(1.0);
    Click(kYesX, kYesY);
    Pause(1.5);
    Shoot();
    const Rgb backdrop = At(kAdBackdropX, kAdBackdropY);
    ASSERT_LT(backdrop.sum(), 200) << "no advert came up for the restart";
    Click(kAdCloseX, kAdCloseY);
    ASSERT_TRUE(LoggedMore(placed, loads, 10)) << "the level was not set up again";
    Pause(1.5);
    Shoot();
    EXPECT_GT(At(kSkyX, kSkyY).sum(), sky.sum() - 40) << "something opened under the advert";

    // The settings panel, opened and closed.
    Click(kSettingsX, kSettingsY);
    Pause(1.5);
    Shoot();
    EXPECT_LT(At(kSkyX, kSkyY).sum(), sky.sum() - 60) << "the settings panel did not open";
    Click(kSettingsCloseX, kSettingsCloseY);
    Pause(1.0);
    Shoot();
    EXPECT_GT(At(kSkyX, kSkyY).sum(), sky.sum() - 40) << "the settings panel did not close";
    EXPECT_TRUE(Alive(game_));
}

// F11 with no window manager about (Xvfb has none): the window covers the screen, and F11 again
// gives it back at its own size and place.
TEST_F(WindowPlayTest, F11FillsTheScreenAndGivesTheWindowBack) {
    auto geometry = [&] { return Output(X() + "xdotool getwindowgeometry " + window_); };
    const std::string windowed = geometry();
    ASSERT_NE(windowed.find("Geometry: 540x960"), std::string::npos) << windowed;
    MoveTo(540, 960);  // the keyboard follows the pointer without a window manager
    Xdo("key F11");
    EXPECT_TRUE(Within(5, [&] {
        const std::string now = geometry();
        return now.find("Position: 0,0") != std::string::npos &&
               now.find("Geometry: 1280x1024") != std::string::npos;
    })) << geometry();
    Xdo("key F11");
    EXPECT_TRUE(Within(5, [&] { return geometry() == windowed; })) << geometry();
    EXPECT_TRUE(Alive(game_));
}

}  // namespace
