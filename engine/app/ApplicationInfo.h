#pragma once

#include <string>

namespace engine {

// What the build says about the application.
struct ApplicationInfo {
    // The version text, "major.minor.patch" (the PLUMORA_VERSION compile definition).
    std::string version;
    // The package identifier the stores and services know the application by
    // (the PLUMORA_APP_IDENTIFIER compile definition when the build gives one).
    std::string identifier;

    // The values of this build.
    static ApplicationInfo FromBuild();
};

}  // namespace engine
