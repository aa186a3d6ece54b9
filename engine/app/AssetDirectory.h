#pragma once

#include <string>

namespace engine {

// Where the game's assets are: for an installed game, share/plumora/assets beside the
// executable's bin directory (the layout `cmake --install` and the package make, whatever the
// prefix); else the source tree the build was made from (PLUMORA_ASSET_DIR at compile time),
// so a build runs from its build directory. (The readers of translations and settings also
// honour the environment variable PLUMORA_ASSET_DIR before this.)
std::string AssetDirectory();

// The installed location for the executable at `exePath`, without checking it exists.
std::string InstalledAssetDirectory(const std::string& exePath);

}  // namespace engine
