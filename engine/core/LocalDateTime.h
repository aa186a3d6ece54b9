#pragma once

#include <cstdint>
#include <string>

namespace engine {

// A local calendar time to the millisecond.
struct LocalDateTime {
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59
    int millisecond = 0;

    // Days since 1970-01-01 of this calendar date (proleptic Gregorian).
    int64_t DaysSinceEpoch() const;
    // Milliseconds since 1970-01-01 00:00 of this local time, counted as if it were UTC.
    int64_t MillisSinceEpoch() const;
    static LocalDateTime FromMillisSinceEpoch(int64_t millis);
    // "2026-12-23T09:00:00" (seconds and the T part optional); false when malformed.
    static bool Parse(const std::string& text, LocalDateTime& out);
    std::string ToIso() const;
};

}  // namespace engine
