#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/LocalDateTime.h"

namespace engine {
class Object;
}

// The logging wrapper all of the system's own code logs through: each message goes to the
// engine console and, while an on-screen log panel (NotiManager) exists, to that panel with
// the local time and a colour mark.
class Debug {
public:
    // A suffix appended to every message.
    static std::string _hr;

    template <class T>
    static void Log(const T& message) {
        Write(Kind::Log, ToText(message));
    }
    template <class T>
    static void Log(const T& message, const engine::Object* /*context*/) {
        Write(Kind::Log, ToText(message));
    }
    template <class T>
    static void LogError(const T& message) {
        Write(Kind::Error, ToText(message));
    }
    template <class T>
    static void LogError(const T& message, const engine::Object* /*context*/) {
        Write(Kind::ErrorWithContext, ToText(message));
    }
    template <class T>
    static void LogWarning(const T& message) {
        Write(Kind::Warning, ToText(message));
    }
    template <class T>
    static void LogWarning(const T& message, const engine::Object* /*context*/) {
        Write(Kind::Warning, ToText(message));
    }

    enum class Kind { Log, Error, ErrorWithContext, Warning };
    // The line the on-screen panel shows for a message logged at `time`.
    static std::string PanelLine(Kind kind, const std::string& message,
                                 const engine::LocalDateTime& time);
    // "9:05:07 PM", or with the blank after the first colon "9: 05:07 PM".
    static std::string TwelveHourTime(const engine::LocalDateTime& time, bool blankAfterHour);

    // A value's own text form: strings as they are, booleans "True" / "False", numbers in
    // their shortest usual form.
    static std::string ToText(std::string_view s) { return std::string(s); }
    static std::string ToText(const std::string& s) { return s; }
    static std::string ToText(const char* s) { return s ? s : ""; }
    static std::string ToText(bool b) { return b ? "True" : "False"; }
    template <class T>
    static std::string ToText(const T& value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }

private:
    static void Write(Kind kind, const std::string& message);
};
