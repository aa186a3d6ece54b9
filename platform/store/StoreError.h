#pragma once

#include <string>

namespace platform {

// Why a store request failed.
struct StoreError {
    // The store cannot be reached.
    static constexpr int kNetworkError = 1;
    // The store answered but would not serve the request (no review quota, say).
    static constexpr int kUnavailable = 2;
    // The player cancelled the update.
    static constexpr int kUpdateCancelled = 3;
    // The store refused the update (a desktop build updates through its package).
    static constexpr int kUpdateRefused = 4;

    int code = 0;
    std::string message;

    // "Store error 4: ..." - how the error reads in the log.
    std::string ToText() const { return "Store error " + std::to_string(code) + ": " + message; }
};

}  // namespace platform
