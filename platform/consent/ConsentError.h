#pragma once

#include <string>

namespace platform {

// Why the consent service could not update its information or show its form.
struct ConsentError {
    // The information could not be fetched: no connection.
    static constexpr int kNetworkError = 2;
    // The service itself failed (a bad answer, a form that would not load).
    static constexpr int kInternalError = 1;

    int code = 0;
    std::string message;

    // "Consent error 2: Network error." — how the error object reads in the log.
    std::string ToText() const { return "Consent error " + std::to_string(code) + ": " + message; }
};

}  // namespace platform
