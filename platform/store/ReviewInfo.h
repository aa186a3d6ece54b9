#pragma once

#include <cstdint>

namespace platform {

// The store's permission to launch one review flow; obtained ahead of time, used once.
struct ReviewInfo {
    uint64_t id = 0;
};

}  // namespace platform
