#pragma once

#include <atomic>

#include "engine/core/TimeSource.h"

namespace engine {

// Real and wall time that move only when told to. Readable from any thread (the local
// services step against it), advanced from the main thread.
class VirtualTimeSource : public TimeSource {
public:
    // `localStart` is the wall time at real time 0; `utcOffsetMinutes` relates it to UTC.
    explicit VirtualTimeSource(LocalDateTime localStart, int utcOffsetMinutes = 0);

    void Advance(double seconds);

    double RealSeconds() const override;
    LocalDateTime LocalNow() const override;
    int64_t UnixMillis() const override;

private:
    int64_t startLocalMillis_;
    int utcOffsetMinutes_;
    std::atomic<int64_t> elapsedMicros_{0};
};

}  // namespace engine
