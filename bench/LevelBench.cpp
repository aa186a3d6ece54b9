// Levels played through the real game binary in headless mode, timed on the wall clock:
// - BM_LevelAttempt/level-N (and bonus-B), one for every recorded solution: the winning stroke
//   and the drive to the goal, reported as simulated game seconds per wall-clock second
//   ("sim_per_wall") and as the attempt's wall time over the time Box2D spent stepping in it
//   ("engine_per_box2d": 1 would be raw Box2D stepping the same world) and the speed Box2D's
//   steps alone would allow ("sim_per_box2d"); start-up is not timed;
// - BM_LevelLoad/N: from load_level to the level object being in the scene.
// - BM_HeadlessStart: a first launch, from starting the binary on a fresh data directory to
//   level 1 waiting for its line (the loading screen's 440 virtual frames included).
// The binary sits beside this benchmark (both are built into the build directory's root).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

namespace fs = std::filesystem;

// The headless game over two pipes, on a data directory of its own that goes with it.
class HeadlessGame {
public:
    HeadlessGame() {
        dir_ = fs::temp_directory_path() / ("plumora-bench-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        std::string binary =
            (fs::read_symlink("/proc/self/exe").parent_path() / "plumora").string();
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 2);
            for (int fd : {in[0], in[1], out[0], out[1]})
                close(fd);
            std::string dataDir = dir_.string();
            execl(binary.c_str(), binary.c_str(), "--headless", "--data-dir", dataDir.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        toChild_ = in[1];
        fromChild_ = out[0];
        signal(SIGPIPE, SIG_IGN);
    }
    ~HeadlessGame() {
        if (toChild_ >= 0) close(toChild_);
        if (fromChild_ >= 0) close(fromChild_);
        if (pid_ > 0) {
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // One command and its answer (null when the game has gone).
    json Send(const json& command) {
        std::string line = command.dump() + "\n";
        if (write(toChild_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return {};
        for (;;) {
            size_t nl = buffer_.find('\n');
            if (nl != std::string::npos) {
                json answer = json::parse(buffer_.substr(0, nl), nullptr, false);
                buffer_.erase(0, nl + 1);
                return answer;
            }
            char chunk[4096];
            ssize_t n = read(fromChild_, chunk, sizeof chunk);
            if (n <= 0) return {};
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }
    // Waits for the first level, closing the language choice of a first launch.
    bool Start() {
        if (!Until("WAITDRAW", 30)) return false;
        json popup = Send({{"cmd", "query"}, {"what", "object"}, {"name", "languagePopup"}});
        if (popup.value("active", false)) Send({{"cmd", "tap"}, {"object", "buttonClosePopUp"}});
        return true;
    }
    bool Until(const std::string& state, double timeout) {
        return Send({{"cmd", "until"}, {"state", state}, {"timeout", timeout}}).value("met", false);
    }
    // Sets level `level` up and waits for it: one frame removes the old level object (which may
    // carry the same name), then the new one comes once the asset store has delivered it.
    bool Load(int level) { return Load({{"cmd", "load_level"}, {"level", level}}); }
    bool Load(const json& command) {
        return Send(command).value("ok", false) &&
               Send({{"cmd", "frames"}, {"n", 1}}).value("ok", false) && Until("WAITDRAW", 10);
    }

private:
    fs::path dir_;
    int pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string buffer_;
};

// A recorded solution and the load_level command that sets its level up.
struct Solution {
    std::string name;  // "level-3", "bonus-1"
    json load;
    json recorded;
};

std::vector<Solution> Solutions() {
    static const std::regex pattern(R"((level|bonus)-([1-9][0-9]*)\.json)");
    const fs::path dir = fs::path(PLUMORA_ASSET_DIR) / ".." / "tests" / "levels" / "solutions";
    std::vector<Solution> found;
    std::error_code missing;
    for (const auto& entry : fs::directory_iterator(dir, missing)) {
        std::smatch m;
        std::string file = entry.path().filename().string();
        if (!std::regex_match(file, m, pattern)) continue;
        std::ifstream in(entry.path());
        Solution solution;
        solution.name = file.substr(0, file.size() - 5);
        solution.recorded = json::parse(in, nullptr, false);
        const bool bonus = m[1] == "bonus";
        const int number = std::stoi(m[2]);
        solution.load = {{"cmd", "load_level"}, {"level", bonus ? number * 10 : number}};
        if (bonus) solution.load["bonus"] = true;
        found.push_back(std::move(solution));
    }
    // Levels in their order, then the bonus levels.
    auto key = [](const Solution& s) {
        return std::make_pair(s.load.contains("bonus"), s.load["level"].get<int>());
    };
    std::sort(found.begin(), found.end(),
              [&](const Solution& a, const Solution& b) { return key(a) < key(b); });
    return found;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double BoxSeconds(HeadlessGame& game) {
    return game.Send({{"cmd", "query"}, {"what", "physics"}}).value("stepSeconds", 0.0);
}

void LevelAttempt(benchmark::State& state, const Solution& solution) {
    if (!solution.recorded.is_object() || !solution.recorded.contains("points")) {
        state.SkipWithError("the solution file does not read");
        return;
    }
    const double strokeSeconds = solution.recorded.value("seconds", 0.5);
    double simulated = 0, wall = 0, stepping = 0;
    for (auto _ : state) {
        // A launch of its own each time: after a win the game waits for the player to move on.
        HeadlessGame game;
        if (!game.Start() || !game.Load(solution.load)) {
            state.SkipWithError("the game did not start or the level did not load");
            return;
        }
        const double boxBefore = BoxSeconds(game);
        auto start = std::chrono::steady_clock::now();
        game.Send({{"cmd", "stroke"},
                   {"points", solution.recorded["points"]},
                   {"seconds", strokeSeconds}});
        json won = game.Send({{"cmd", "until"}, {"state", "WIN"}, {"timeout", 15}});
        double elapsed = Seconds(std::chrono::steady_clock::now() - start);
        if (!won.value("met", false)) {
            state.SkipWithError("the recorded solution did not win");
            return;
        }
        stepping += BoxSeconds(game) - boxBefore;
        state.SetIterationTime(elapsed);
        simulated += strokeSeconds + won.value("seconds", 0.0);
        wall += elapsed;
    }
    state.counters["sim_per_wall"] = wall > 0 ? simulated / wall : 0;
    state.counters["engine_per_box2d"] = stepping > 0 ? wall / stepping : 0;
    // The attempt's speed if the engine around Box2D cost nothing: the limit of sim_per_wall.
    state.counters["sim_per_box2d"] = stepping > 0 ? simulated / stepping : 0;
}

// Registered at start-up: a level added to the game gets its benchmark with its solution.
const bool kAttemptsRegistered = [] {
    for (Solution& solution : Solutions()) {
        std::string name = "BM_LevelAttempt/" + solution.name;
        benchmark::RegisterBenchmark(name.c_str(), LevelAttempt, std::move(solution))
            ->Iterations(5)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

void BM_LevelLoad(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    HeadlessGame game;
    if (!game.Start()) {
        state.SkipWithError("the game did not start");
        return;
    }
    const int other = level == 1 ? 2 : 1;
    for (auto _ : state) {
        if (!game.Load(other)) {
            state.SkipWithError("the level did not load");
            return;
        }
        auto start = std::chrono::steady_clock::now();
        bool loaded = game.Load(level);
        state.SetIterationTime(Seconds(std::chrono::steady_clock::now() - start));
        if (!loaded) {
            state.SkipWithError("the level did not load");
            return;
        }
    }
}
BENCHMARK(BM_LevelLoad)->Arg(1)->Arg(3)->Arg(11)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HeadlessStart(benchmark::State& state) {
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        HeadlessGame game;
        bool started = game.Until("WAITDRAW", 30);
        state.SetIterationTime(Seconds(std::chrono::steady_clock::now() - start));
        if (!started) {
            state.SkipWithError("the game did not reach its first level");
            return;
        }
    }
}
BENCHMARK(BM_HeadlessStart)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

// A frame of the draw screen with nothing moving: what a still level costs, per frame.
void BM_IdleFrame(benchmark::State& state) {
    constexpr int kFrames = 6000;
    HeadlessGame game;
    if (!game.Start() || !game.Load(3)) {
        state.SkipWithError("the game did not start or the level did not load");
        return;
    }
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        game.Send({{"cmd", "frames"}, {"n", kFrames}});
        state.SetIterationTime(Seconds(std::chrono::steady_clock::now() - start) / kFrames);
    }
}
BENCHMARK(BM_IdleFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
