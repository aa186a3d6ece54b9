/*
 * Derives real, local and UTC time from one count of elapsed microseconds, so they move together.
 */
#include "engine/core/VirtualTimeSource.h"

#include <cmath>

namespace engine {

VirtualTimeSource::VirtualTimeSource(LocalDateTime localStart, int utcOffsetMinutes)
    : startLocalMillis_(localStart.MillisSinceEpoch()), utcOffsetMinutes_(utcOffsetMinutes) {}

void VirtualTimeSource::Advance(double seconds) {
    // Rounded to whole microseconds; zero, negative and NaN steps leave the time alone.
    if (seconds > 0) elapsedMicros_ += static_cast<int64_t>(std::llround(seconds * 1e6));
}

double VirtualTimeSource::RealSeconds() const {
    return elapsedMicros_.load() / 1e6;
}

LocalDateTime VirtualTimeSource::LocalNow() const {
    return LocalDateTime::FromMillisSinceEpoch(startLocalMillis_ + elapsedMicros_.load() / 1000);
}

int64_t VirtualTimeSource::UnixMillis() const {
    // Local time minus the offset: 120 minutes puts UTC 7200000 ms behind.
    return startLocalMillis_ + elapsedMicros_.load() / 1000 - utcOffsetMinutes_ * 60000LL;
}

}  // namespace engine
