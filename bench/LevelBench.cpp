// Levels played through the real game binary in headless mode, timed on the wall clock:
// - BM_LevelAttempt/N: the recorded winning stroke and the drive to the goal, reported as
//   simulated game seconds per wall-clock second ("sim_per_wall"); start-up is not timed;
// - BM_LevelLoad/N: from load_level to the level object being in the scene.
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
    bool Load(int level) {
        return Send({{"cmd", "load_level"}, {"level", level}}).value("ok", false) &&
               Send({{"cmd", "frames"}, {"n", 1}}).value("ok", false) &&
               Send({{"cmd", "until"},
                     {"object", "Level " + std::to_string(level)},
                     {"timeout", 10}})
                   .value("met", false) &&
               Until("WAITDRAW", 10);
    }

private:
    fs::path dir_;
    int pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string buffer_;
};

json Solution(int level) {
    std::ifstream in(std::string(PLUMORA_ASSET_DIR) + "/../tests/levels/solutions/level-" +
                     std::to_string(level) + ".json");
    return json::parse(in, nullptr, false);
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void BM_LevelAttempt(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    json solution = Solution(level);
    if (solution.is_discarded()) {
        state.SkipWithError("no solution file");
        return;
    }
    const double strokeSeconds = solution.value("seconds", 0.5);
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        // A launch of its own each time: after a win the game waits for the player to move on.
        HeadlessGame game;
        if (!game.Start() || !game.Load(level)) {
            state.SkipWithError("the game did not start or the level did not load");
            return;
        }
        auto start = std::chrono::steady_clock::now();
        game.Send({{"cmd", "stroke"}, {"points", solution["points"]}, {"seconds", strokeSeconds}});
        json won = game.Send({{"cmd", "until"}, {"state", "WIN"}, {"timeout", 15}});
        double elapsed = Seconds(std::chrono::steady_clock::now() - start);
        if (!won.value("met", false)) {
            state.SkipWithError("the recorded solution did not win");
            return;
        }
        state.SetIterationTime(elapsed);
        simulated += strokeSeconds + won.value("seconds", 0.0);
        wall += elapsed;
    }
    state.counters["sim_per_wall"] = wall > 0 ? simulated / wall : 0;
}
BENCHMARK(BM_LevelAttempt)
    ->DenseRange(1, 12)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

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
