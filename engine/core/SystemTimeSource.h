#pragma once

#include <chrono>

#include "engine/core/TimeSource.h"

namespace engine {

// The operating system's monotonic and wall clocks.
class SystemTimeSource : public TimeSource {
public:
    SystemTimeSource();
    double RealSeconds() const override;
    LocalDateTime LocalNow() const override;
    int64_t UnixMillis() const override;

    // The host's offset of local time from UTC, in minutes, now.
    static int LocalUtcOffsetMinutes();
    static LocalDateTime HostLocalNow();

private:
    std::chrono::steady_clock::time_point start_;
};

}  // namespace engine
