/*
 * Finds the assets at run time. AssetDirectory prefers the installed tree beside the running
 * executable and falls back to the path compiled in. The installed answer is worked out on the
 * first call and kept, with an empty string meaning "not installed".
 */
#include "engine/app/AssetDirectory.h"

#include <filesystem>
#include <system_error>

#ifndef PLUMORA_ASSET_DIR
#error "the build defines PLUMORA_ASSET_DIR (the source tree's assets)"
#endif

namespace engine {
namespace {

// The installed assets, found once: the executable does not move while it runs.
const std::string& Installed() {
    static const std::string found = [] {
        // The error_code overloads report failure instead of throwing, so an unreadable
        // /proc/self/exe simply leads to the compiled-in path.
        std::error_code ec;
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec) return std::string();
        const std::string dir = InstalledAssetDirectory(exe.string());
        // The path alone proves nothing, as it can be built for any executable; a catalogue.json
        // inside it marks a real installation.
        return std::filesystem::exists(std::filesystem::path(dir) / "catalogue.json", ec)
                   ? dir
                   : std::string();
    }();
    return found;
}

}  // namespace

std::string InstalledAssetDirectory(const std::string& exePath) {
    // Two steps up, then down: /usr/bin/game gives /usr/bin, then /usr/share/plumora/assets.
    const std::filesystem::path bin = std::filesystem::path(exePath).parent_path();
    return (bin.parent_path() / "share" / "plumora" / "assets").string();
}

std::string AssetDirectory() {
    if (!Installed().empty()) return Installed();
    return PLUMORA_ASSET_DIR;
}

}  // namespace engine
