/*
 * Checks how the app settings are loaded from a JSON asset, cached and reported on when something
 * is wrong. Each test either uses the shipped asset or writes its own into a temporary directory
 * and points PLUMORA_ASSET_DIR at it, then asks the loader for the settings and inspects the log.
 * The loader's cache, the environment variable and the log are shared by the whole process, so the
 * fixture resets them around each test. Errors must name the asset, and the field where one is at
 * fault, but must not reveal a value.
 */
#include "startup/ZarvoGameAppSettingsLoader.h"

#include <stdlib.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

using ZarvoFoundation::ZarvoGameAppSettings;
using ZarvoFoundation::ZarvoGameAppSettingsLoader;

namespace {

class ZarvoGameAppSettingsLoaderTest : public ::testing::Test {
protected:
    ZarvoGameAppSettingsLoaderTest() {
        // Copied into a string because the pointer from getenv may stop being valid once setenv
        // changes the variable. The optional keeps an unset variable apart from one set to empty
        // text.
        if (const char* set = getenv("PLUMORA_ASSET_DIR")) previousAssetDir_ = set;
        // Loaded settings stay cached, so an earlier test's asset would otherwise be returned
        // here.
        ZarvoGameAppSettingsLoader::Unload();
        engine::Log::ClearHistory();
    }
    ~ZarvoGameAppSettingsLoaderTest() override {
        if (previousAssetDir_) {
            setenv("PLUMORA_ASSET_DIR", previousAssetDir_->c_str(), 1);
        } else {
            unsetenv("PLUMORA_ASSET_DIR");
        }
        // Drops the settings read from this test's directory, so the next user of the loader reads
        // the asset afresh.
        ZarvoGameAppSettingsLoader::Unload();
    }

    // Points the resources at a directory of this test holding `text` as the settings asset.
    void UseAsset(const std::optional<std::string>& text) {
        // Does nothing when the directory already exists, so a test may call this repeatedly. With
        // no text the directory is made but the file is not, which gives the missing-asset case.
        std::filesystem::create_directories(dir_.path() / "settings");
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the loader opens it.
        if (text) std::ofstream(dir_.File("settings/ZarvoGameAppSettings.json")) << *text;
        setenv("PLUMORA_ASSET_DIR", dir_.path().c_str(), 1);
    }

    static std::vector<engine::LogLine> Errors() {
        std::vector<engine::LogLine> out;
        for (auto& line : engine::Log::History()) {
            if (line.level == engine::LogLevel::Error) out.push_back(line);
        }
        return out;
    }

    testing_support::TempDir dir_;
    std::optional<std::string> previousAssetDir_;
};

// ordered_json keeps the fields in file order, where plain json would sort them by name and defeat
// the order check. A failed parse gives a discarded value instead of throwing, which the is_object
// check then catches.
nlohmann::ordered_json ShippedAsset() {
    std::ifstream in(std::string(PLUMORA_SOURCE_DIR) +
                     "/assets/settings/ZarvoGameAppSettings.json");
    return nlohmann::ordered_json::parse(in, nullptr, false);
}

TEST_F(ZarvoGameAppSettingsLoaderTest, TheShippedAssetHasEveryFieldInOrder) {
    nlohmann::ordered_json asset = ShippedAsset();
    ASSERT_TRUE(asset.is_object());
    std::vector<std::string> names;
    for (auto& [name, value] : asset.items())
        names.push_back(name);
    std::vector<std::string> expected;
    for (const auto& field : ZarvoGameAppSettings::Fields())
        expected.push_back(field.name);
    EXPECT_EQ(names, expected);
    // Adding or removing a field means changing the asset, the Fields table and this count
    // together.
    EXPECT_EQ(expected.size(), 47u);
}

TEST_F(ZarvoGameAppSettingsLoaderTest, LoadsEveryFieldOfTheShippedAssetAndLogsNoValue) {
    unsetenv("PLUMORA_ASSET_DIR");
    auto settings = ZarvoGameAppSettingsLoader::AppSettings();
    ASSERT_NE(settings, nullptr);
    for (const auto& field : ZarvoGameAppSettings::Fields()) {
        // Each field holds one of several kinds of member pointer, and visit calls the lambda with
        // the kind it has. The branch must be if constexpr because a bool has no empty(), while
        // the strings and lists do.
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(settings.get()->*member)>;
                if constexpr (std::is_same_v<T, bool>) {
                    EXPECT_TRUE(settings.get()->*member) << field.name;
                } else {
                    EXPECT_FALSE((settings.get()->*member).empty()) << field.name;
                }
            },
            field.member);
    }
    EXPECT_EQ(settings->AndroidAdmobAppOpenWaterFall.size(), 2u);
    // Compares pointers, so a second load giving equal contents would still fail.
    EXPECT_EQ(ZarvoGameAppSettingsLoader::AppSettings(), settings) << "loaded once";

    nlohmann::ordered_json asset = ShippedAsset();
    for (const auto& line : engine::Log::History()) {
        for (auto& [name, value] : asset.items()) {
            if (value.is_string()) {
                EXPECT_EQ(line.text.find(value.get<std::string>()), std::string::npos) << name;
            }
        }
    }
}

TEST_F(ZarvoGameAppSettingsLoaderTest, AMissingAssetLeavesTheSettingsEmptyWithOneError) {
    UseAsset(std::nullopt);
    EXPECT_EQ(ZarvoGameAppSettingsLoader::AppSettings(), nullptr);
    // The second request finds nothing either, but must not log the error again.
    EXPECT_EQ(ZarvoGameAppSettingsLoader::AppSettings(), nullptr);
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find(ZarvoGameAppSettingsLoader::AssetFile()), std::string::npos);

    // Still looked for on each use: once it is there, it is found.
    UseAsset(R"({"AppsFlyerDevKey": "FAKE_KEY_1"})");
    auto settings = ZarvoGameAppSettingsLoader::AppSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->AppsFlyerDevKey, "FAKE_KEY_1");
}

TEST_F(ZarvoGameAppSettingsLoaderTest, AFieldOfTheWrongFormIsLeftEmptyWithAnErrorNamingIt) {
    // A number stands where text belongs, a list holds one entry that is not text, and text stands
    // where a bool belongs. The list is rejected whole, so its valid first entry is dropped too.
    UseAsset(R"({
        "AppsFlyerDevKey": 1234567,
        "AndroidAdmobAppOpenWaterFall": ["FAKE_UNIT_1", 7],
        "AdaptiveBannerEnabled": "SECRET_YES",
        "MaxSdkKey": "FAKE_SDK_KEY_2",
        "IOSAdmobAppOpenWaterFall": ["FAKE_UNIT_2", "FAKE_UNIT_3"]
    })");
    auto settings = ZarvoGameAppSettingsLoader::AppSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->AppsFlyerDevKey, "");
    EXPECT_TRUE(settings->AndroidAdmobAppOpenWaterFall.empty());
    EXPECT_FALSE(settings->AdaptiveBannerEnabled);
    EXPECT_EQ(settings->MaxSdkKey, "FAKE_SDK_KEY_2");
    EXPECT_EQ(settings->IOSAdmobAppOpenWaterFall,
              (std::vector<std::string>{"FAKE_UNIT_2", "FAKE_UNIT_3"}));
    EXPECT_EQ(settings->AndroidMaxBannerAdUnit, "") << "absent fields stay empty";

    auto errors = Errors();
    ASSERT_EQ(errors.size(), 3u);
    // The errors are expected in this order. The count asserted above keeps the index within this
    // array.
    const char* named[] = {"AppsFlyerDevKey", "AndroidAdmobAppOpenWaterFall",
                           "AdaptiveBannerEnabled"};
    for (size_t i = 0; i < errors.size(); ++i) {
        EXPECT_NE(errors[i].text.find(ZarvoGameAppSettingsLoader::AssetFile()), std::string::npos);
        EXPECT_NE(errors[i].text.find(named[i]), std::string::npos) << errors[i].text;
    }
    for (const auto& line : engine::Log::History()) {
        // Covers a value that loaded correctly as well as the rejected ones.
        for (const char* value : {"1234567", "FAKE_UNIT_1", "SECRET_YES", "FAKE_SDK_KEY_2"}) {
            EXPECT_EQ(line.text.find(value), std::string::npos) << line.text;
        }
    }
}

TEST_F(ZarvoGameAppSettingsLoaderTest, AnUnreadableAssetIsNotLoadedAndItsTextIsNotLogged) {
    // The first text breaks off inside a string and does not parse; the second is valid JSON but
    // an array instead of an object.
    for (const char* text : {R"({"MaxSdkKey": "FAKE_SECRET_3)", R"(["FAKE_SECRET_3"])"}) {
        engine::Log::ClearHistory();
        UseAsset(std::string(text));
        // This load and the AppSettings call after it must log one error between them, and the
        // second text must be reported anew.
        ZarvoGameAppSettingsLoader::LoadAppSettings();
        EXPECT_EQ(ZarvoGameAppSettingsLoader::AppSettings(), nullptr) << text;
        auto errors = Errors();
        ASSERT_EQ(errors.size(), 1u) << text;
        EXPECT_NE(errors[0].text.find(ZarvoGameAppSettingsLoader::AssetFile()), std::string::npos);
        // The JSON library's parse errors quote the last token read, so passing such a message on
        // would put the value in the log.
        EXPECT_EQ(errors[0].text.find("FAKE_SECRET_3"), std::string::npos) << errors[0].text;
    }
}

}  // namespace
