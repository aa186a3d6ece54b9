#pragma once

#include <functional>
#include <istream>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <ostream>
#include <string>

class GameApp;

// Plays the real game without a window: one JSON command per line in, one JSON answer per
// line out. Nothing advances unless a command says so.
class HeadlessDriver {
public:
    // A command fills `answer` (its fields beside "ok") or returns false with `error` set.
    using Command = std::function<bool(const nlohmann::json& request, nlohmann::json& answer,
                                       std::string& error)>;

    // The most one command may simulate, in seconds of real time (36,000 frames): a typo or a
    // runaway loop answers within seconds instead of hanging its caller.
    static constexpr double kMaxCommandSeconds = 600;
    // The longest line read as a command; the rest of a longer line is skipped.
    static constexpr size_t kMaxLineBytes = 8u << 20;
    // How deep arrays and objects may nest in a command.
    static constexpr int kMaxNesting = 64;

    explicit HeadlessDriver(GameApp& app);

    void AddCommand(const std::string& name, Command command);
    void AddQuery(const std::string& what, Command query);

    // Reads until end of input, "quit" or "kill". Returns the process exit code.
    int Run(std::istream& in, std::ostream& out);
    // Answers one line (exposed for tests).
    std::string Handle(const std::string& line);

    // Advances n frames of 1/60 s.
    void Frames(long long n);

private:
    void AddBuiltins();
    std::string Answer(const std::string& line);

    GameApp& app_;
    std::map<std::string, Command> commands_;
    std::map<std::string, Command> queries_;
    bool quit_ = false;
};
