#pragma once

#include <memory>
#include <string>

#include "startup/ZarvoGameAppSettings.h"

namespace ZarvoFoundation {

// Finds the app settings asset by its name, "ZarvoGameAppSettings", among the application's
// resources (assets/settings/ZarvoGameAppSettings.json under the asset directory) and keeps it
// for the run. Safe to call from any thread.
class ZarvoGameAppSettingsLoader {
public:
    ZarvoGameAppSettingsLoader() = delete;

    // The settings, loaded on first use and again on later uses while none is held; null when
    // the asset is missing or unreadable (logged once per run: every build must ship it).
    static std::shared_ptr<const ZarvoGameAppSettings> AppSettings();
    // Loads the asset now, replacing what is held.
    static void LoadAppSettings();
    static void Init() { LoadAppSettings(); }
    // Forgets the held settings, so the next use loads the asset again (tests).
    static void Unload();

    // The file the resource "ZarvoGameAppSettings" is read from: the asset directory (the
    // environment variable PLUMORA_ASSET_DIR when set, else the build's) + "/settings/" + name.
    static std::string AssetFile();
};

}  // namespace ZarvoFoundation
