#pragma once

#include <string>
#include <vector>

namespace platform {

// The targeting sent with a load. A default request carries nothing.
struct AdRequest {
    // Free keywords for targeting; none by default.
    std::vector<std::string> keywords;
};

}  // namespace platform
