/*
 * Turns each message into a console entry and, while a NotiManager exists, into a time-stamped
 * panel line. The header's templates reduce a call to a kind and a string; Write logs it to the
 * console first and then hands it to the panel in the form PanelLine builds. The static suffix _hr
 * is added separately on each of the two paths.
 */
#include "tools/Debug.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SystemTimeSource.h"
#include "tools/NotiManager.h"

std::string Debug::_hr;

std::string Debug::TwelveHourTime(const engine::LocalDateTime& time, bool blankAfterHour) {
    // 21 % 12 gives 9, while 0 and 12 both give 0, which a twelve-hour clock shows as 12.
    int hour = time.hour % 12;
    if (hour == 0) hour = 12;
    char buf[32];
    std::snprintf(buf, sizeof buf, blankAfterHour ? "%d: %02d:%02d %s" : "%d:%02d:%02d %s", hour,
                  time.minute, time.second, time.hour < 12 ? "AM" : "PM");
    return buf;
}

std::string Debug::PanelLine(Kind kind, const std::string& message,
                             const engine::LocalDateTime& time) {
    // The blanks in two of the patterns and before two closing tags are what testers have
    // always seen on the device; tools that scrape the panel match them.
    const char* open = "";
    const char* close = "";
    bool blankAfterHour = false;
    switch (kind) {
        case Kind::Log:
            break;
        case Kind::Error:
            open = "<color=red>";
            close = "</color>";
            break;
        case Kind::ErrorWithContext:
            open = "<color=red>";
            close = " </color>";
            blankAfterHour = true;
            break;
        case Kind::Warning:
            open = "<color=yellow>";
            close = " </color>";
            blankAfterHour = true;
            break;
    }
    std::string line(open);
    line.append("[").append(TwelveHourTime(time, blankAfterHour)).append("] ");
    // The suffix goes before the closing tag, so it takes the line's colour.
    line.append(message).append(_hr).append(close);
    return line;
}

void Debug::Write(Kind kind, const std::string& message) {
    std::string text = message + _hr;
    switch (kind) {
        case Kind::Log:
            engine::Log::Info(text);
            break;
        case Kind::Error:
        case Kind::ErrorWithContext:
            engine::Log::Error(text);
            break;
        case Kind::Warning:
            engine::Log::Warning(text);
            break;
    }
    NotiManager* panel = NotiManager::Instant();
    if (!panel) return;
    // A message can be logged while no engine runs; the host's clock then gives the time.
    engine::Engine* running = engine::Engine::TryGet();
    engine::LocalDateTime now =
        running ? running->clock().LocalNow() : engine::SystemTimeSource::HostLocalNow();
    // Takes message rather than text, because PanelLine adds the suffix itself and it would
    // otherwise appear twice.
    panel->Log(PanelLine(kind, message, now));
}
