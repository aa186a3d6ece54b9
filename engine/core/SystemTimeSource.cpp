/*
 * Measures elapsed time on the steady clock from the moment of construction and reads dates from
 * the system clock. Changing the host's clock therefore moves LocalNow() and UnixMillis() but
 * leaves RealSeconds() running evenly.
 */
#include "engine/core/SystemTimeSource.h"

#include <ctime>

namespace engine {

SystemTimeSource::SystemTimeSource() : start_(std::chrono::steady_clock::now()) {}

double SystemTimeSource::RealSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

int64_t SystemTimeSource::UnixMillis() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

LocalDateTime SystemTimeSource::LocalNow() const {
    return HostLocalNow();
}

LocalDateTime SystemTimeSource::HostLocalNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    LocalDateTime out;
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    out.year = tm.tm_year + 1900;
    out.month = tm.tm_mon + 1;
    out.day = tm.tm_mday;
    out.hour = tm.tm_hour;
    out.minute = tm.tm_min;
    out.second = tm.tm_sec;
    // tm stops at whole seconds; the rest comes from the same `now`, so 1234567 ms gives 567.
    out.millisecond =
        static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return out;
}

int SystemTimeSource::LocalUtcOffsetMinutes() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm_gmtoff is in seconds east of UTC: 19800 gives 330.
    return static_cast<int>(tm.tm_gmtoff / 60);
}

}  // namespace engine
