#pragma once

#include "engine/core/LocalDateTime.h"

namespace engine {

// Where the engine's clock gets real time and wall time from: the OS in a window, a virtual
// clock that only the driver advances in headless runs.
class TimeSource {
public:
    virtual ~TimeSource() = default;
    // Seconds of real time since the source started; never goes back.
    virtual double RealSeconds() const = 0;
    // The local wall time now.
    virtual LocalDateTime LocalNow() const = 0;
    // Milliseconds since 1970-01-01 UTC now.
    virtual int64_t UnixMillis() const = 0;
};

}  // namespace engine
