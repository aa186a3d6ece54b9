/*
 * Fans each console line out to standard error, an optional file, an in-memory history and the
 * registered listeners. All of them sit in one LogState behind one mutex, which the other methods
 * lock too. Write stores the line under that lock and calls listeners from a copy after releasing
 * it.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <map>

#include "engine/core/HistoryRing.h"

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    bool echo = true;
    HistoryRing<LogLine> history;
    std::map<int, Log::Listener> listeners;
    int nextListenerId = 1;
};

LogState& State() {
    // Built on first use, so code that logs during static initialisation elsewhere finds it ready.
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text)};
    std::vector<Listener> listeners;
    {
        LogState& s = State();
        std::lock_guard lock(s.mutex);
        if (s.echo) {
            std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), line.text.c_str());
        }
        if (s.file.is_open()) {
            s.file << '[' << LogLevelName(level) << "] " << line.text << '\n';
            // Flushed per line, so earlier messages are not left in the stream's buffer if the
            // process dies.
            s.file.flush();
        }
        s.history.Push(line);
        for (auto& [id, listener] : s.listeners)
            listeners.push_back(listener);
    }
    // Listeners run outside the lock so that they may log themselves.
    for (auto& listener : listeners)
        listener(line);
}

bool Log::SetFile(const std::string& path) {
    LogState& s = State();
    {
        std::lock_guard lock(s.mutex);
        // Opening a stream that is still open fails, so the previous file is closed first.
        if (s.file.is_open()) s.file.close();
        if (path.empty()) return true;
        s.file.open(path, std::ios::app);
        if (s.file.is_open()) return true;
    }
    // Logged outside the inner block because Write locks the same non-recursive mutex.
    Error("Log file " + path + ": cannot be opened for writing");
    return false;
}

void Log::SetEchoToStderr(bool echo) {
    std::lock_guard lock(State().mutex);
    State().echo = echo;
}

std::vector<LogLine> Log::History() {
    std::lock_guard lock(State().mutex);
    return State().history.ToVector();
}

size_t Log::HistoryDropped() {
    std::lock_guard lock(State().mutex);
    return State().history.dropped();
}

void Log::ClearHistory() {
    std::lock_guard lock(State().mutex);
    State().history.Clear();
}

int Log::AddListener(Listener listener) {
    std::lock_guard lock(State().mutex);
    // Ids count up and are not reused, so a stale id does not remove a newer listener.
    int id = State().nextListenerId++;
    State().listeners[id] = std::move(listener);
    return id;
}

void Log::RemoveListener(int id) {
    std::lock_guard lock(State().mutex);
    State().listeners.erase(id);
}

}  // namespace engine
