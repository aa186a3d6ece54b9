#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);  // "info", "warning", "error"

// One line the engine console received.
struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

// The engine console. Lines go to standard error, to an optional log file, and to an in-memory
// history the headless driver reports. Safe to call from any thread.
class Log {
public:
    static void Write(LogLevel level, std::string_view text);
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    // Appends every line from now on to this file (empty path: no file). Returns false, with a
    // logged error, when the file cannot be opened.
    static bool SetFile(const std::string& path);
    // Whether lines are echoed to standard error (on by default).
    static void SetEchoToStderr(bool echo);

    // The latest lines, oldest first (kept in memory for the driver and for tests; only the
    // newest HistoryRing::kDefaultCapacity, the log file has them all).
    static std::vector<LogLine> History();
    // How many older lines the history no longer holds.
    static size_t HistoryDropped();
    static void ClearHistory();

    // Observers see every line; the returned id removes it again.
    using Listener = std::function<void(const LogLine&)>;
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
};

}  // namespace engine
