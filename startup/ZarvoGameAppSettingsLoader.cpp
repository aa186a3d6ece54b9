#include "startup/ZarvoGameAppSettingsLoader.h"
#include "engine/app/AssetDirectory.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <type_traits>

#include "startup/ZarvoGameConstants.h"
#include "tools/Debug.h"

namespace ZarvoFoundation {
namespace {

// The settings carry service keys: messages name the file and the field, never a value (not
// even a fragment of the text around a syntax error).

std::mutex gMutex;
std::shared_ptr<const ZarvoGameAppSettings> appSettings;
bool gFailureReported = false;

std::string ResourcesDirectory() {
    const char* fromEnv = std::getenv("PLUMORA_ASSET_DIR");
    std::string assets = fromEnv && *fromEnv ? fromEnv : engine::AssetDirectory();
    return assets + "/settings/";
}

const char* ExpectedForm(const ZarvoGameAppSettings::Field& field) {
    switch (field.member.index()) {
        case 0:
            return "text";
        case 1:
            return "a list of text";
        default:
            return "true or false";
    }
}

bool IsTextList(const nlohmann::json& value) {
    if (!value.is_array()) return false;
    for (const auto& item : value) {
        if (!item.is_string()) return false;
    }
    return true;
}

// Copies one field when its value has the field's form; false (field left empty) otherwise.
bool ReadField(const nlohmann::json& value, const ZarvoGameAppSettings::Field& field,
               ZarvoGameAppSettings& into) {
    return std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(into.*member)>;
            if constexpr (std::is_same_v<T, std::string>) {
                if (!value.is_string()) return false;
            } else if constexpr (std::is_same_v<T, bool>) {
                if (!value.is_boolean()) return false;
            } else {
                if (!IsTextList(value)) return false;
            }
            into.*member = value.get<T>();
            return true;
        },
        field.member);
}

// Null when the file is missing or is not a JSON object, with one logged error when `report`.
std::shared_ptr<const ZarvoGameAppSettings> ReadAsset(const std::string& file, bool report) {
    auto fail = [&](const std::string& problem) {
        if (report) Debug::LogError("App settings " + file + problem);
        return nullptr;
    };
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail(" not found: every service key and advert unit id is empty");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        return fail(" is not valid JSON (at byte " + std::to_string(e.byte) + "): not loaded");
    }
    if (!root.is_object()) return fail(" must hold a JSON object: not loaded");
    auto settings = std::make_shared<ZarvoGameAppSettings>();
    for (const auto& field : ZarvoGameAppSettings::Fields()) {
        auto it = root.find(field.name);
        if (it == root.end()) continue;
        if (!ReadField(*it, field, *settings)) {
            Debug::LogError("App settings " + file + ": field " + field.name + " must be " +
                            ExpectedForm(field) + "; it is left empty");
        }
    }
    return settings;
}

}  // namespace

std::string ZarvoGameAppSettingsLoader::AssetFile() {
    return ResourcesDirectory() + ZarvoGameConstants::ZARVOGAME_APP_SETTINGS_NAME + ".json";
}

std::shared_ptr<const ZarvoGameAppSettings> ZarvoGameAppSettingsLoader::AppSettings() {
    std::lock_guard lock(gMutex);
    if (!appSettings) {
        // Readers look again on every use while none is held; one error line per run is
        // enough to tell the build is broken.
        appSettings = ReadAsset(AssetFile(), !gFailureReported);
        if (!appSettings) gFailureReported = true;
    }
    return appSettings;
}

void ZarvoGameAppSettingsLoader::LoadAppSettings() {
    std::lock_guard lock(gMutex);
    appSettings = ReadAsset(AssetFile(), true);
    gFailureReported = !appSettings;
}

void ZarvoGameAppSettingsLoader::Unload() {
    std::lock_guard lock(gMutex);
    appSettings.reset();
    gFailureReported = false;
}

}  // namespace ZarvoFoundation
