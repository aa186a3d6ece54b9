#pragma once

#include <string>

namespace platform {

// What the store says about an update of the installed application.
struct AppUpdateInfo {
    // The version the store offers ("1.3.0"); empty when it offers none.
    std::string availableVersion;
    // An update is available for this installation.
    bool updateAvailable = false;
    // The store allows the immediate (full-screen, blocking) kind of update.
    bool immediateAllowed = false;
};

}  // namespace platform
