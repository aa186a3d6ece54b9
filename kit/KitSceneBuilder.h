#pragma once

#include <string>

namespace engine {
class SceneManager;
}

namespace Kestrin {
class AdManager;
}
class Advertisements;

// Builds, in code, the scene that carries the service kit: the root Kestrin3rdLib with its
// starter MasterLib and child libraries (FireBaseManager, AdManager), the Observer, the
// main-thread queue AppMainThread, the consent gate, the direct advert facade Advertisements,
// the LoadingManager's bar and the LoadingScreen, with the force-update prompt, the no-internet
// notice and the hidden debug log. Objects are named after the fields and classes that hold
// them. The kit's units and SDK key are build settings, read from the asset
// "kit/kit_settings.json".
class KitSceneBuilder {
public:
    static constexpr int kSceneIndex = 11;
    static constexpr const char* kSceneName = "Kit";

    static void RegisterScene(engine::SceneManager& scenes);
    // Makes the scene's objects in the scene being loaded.
    static void Build(const std::string& settingsFile = DefaultSettingsFile());

    // Fields "MaxSdkKey" (86 letters, digits and "_"), "BannerAdUnitID", "MrecAdUnitID",
    // "InterstitialAdUnitID", "RewardedAdUnitID" (16 lower-case hexadecimal digits each),
    // "OpenAdUnitIDs" (a list of such units), "TestBannerUnit", "ProductionBannerUnit" and
    // "AppOpenUnit" (the direct ad network's units). A missing file or a bad field is logged
    // with the file and field and leaves that setting empty (its adverts are not loaded).
    static void ReadSettings(const std::string& settingsFile, Kestrin::AdManager& ads,
                             Advertisements& direct);
    static std::string DefaultSettingsFile();
};
