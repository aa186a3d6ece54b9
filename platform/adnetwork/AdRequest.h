#pragma once

#include <map>
#include <string>
#include <vector>

namespace platform {

// The targeting sent with a load. A default request carries nothing.
struct AdRequest {
    // Free keywords for targeting; none by default.
    std::vector<std::string> keywords;
    // Network-specific extras by name ("collapsible" = "bottom" asks for a collapsible banner);
    // none by default.
    std::map<std::string, std::string> extras;
};

}  // namespace platform
