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

    GameApp& app_;
    std::map<std::string, Command> commands_;
    std::map<std::string, Command> queries_;
    bool quit_ = false;
};
