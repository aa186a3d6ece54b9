/*
 * Checks the saved consent and ad flags and the settings that come from remote config. The flags
 * are integers in the preferences, with defaults when their keys are absent; the remote values are
 * read after remote config is initialized but with nothing fetched. The fixture resets the
 * analytics singleton around each test so that no state passes between them.
 */
#include "startup/ZarvoData.h"

#include "analytics/FirebaseManager.h"
#include "analytics/RemoteConfigManager.h"
#include "engine/app/Application.h"
#include "engine/save/PlayerPrefs.h"
#include "tests/support/EngineFixture.h"

using engine::PlayerPrefs;
using ZarvoFoundation::ZarvoData;

namespace {

class ZarvoDataTest : public testing_support::EngineFixture {
protected:
    ZarvoDataTest() { FirebaseManager::ResetInstanceForTests(); }
    // Runs before the base fixture is torn down, so the engine still exists during the reset.
    ~ZarvoDataTest() override { FirebaseManager::ResetInstanceForTests(); }
};

TEST_F(ZarvoDataTest, AFreshInstallMayShowAdsAndHasNotShownTheConsentPopup) {
    EXPECT_TRUE(ZarvoData::EligibleToShowAds());
    EXPECT_FALSE(ZarvoData::PopupConsentShowed());
    // Must follow both reads above. SDKPlayerPrefs::GetBoolean, by contrast, saves its default on
    // the first read.
    EXPECT_TRUE(PlayerPrefs::All().empty()) << "reading a flag stores nothing";
}

TEST_F(ZarvoDataTest, FlagsAreSavedAsOneAndZero) {
    ZarvoData::SetEligibleToShowAds(false);
    ZarvoData::SetPopupConsentShowed(true);
    EXPECT_EQ(PlayerPrefs::GetInt("zarvo_eligible_to_show_ads", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("zarvo_consent_popup_showed", -1), 1);
    EXPECT_FALSE(ZarvoData::EligibleToShowAds());
    EXPECT_TRUE(ZarvoData::PopupConsentShowed());
}

TEST_F(ZarvoDataTest, RemoteValuesGiveTheDefaultsBeforeAnyFetch) {
    RemoteConfigManager::InitializeRemoteConfig();
    EXPECT_TRUE(ZarvoData::CollapsibleBannerEnabled());
    EXPECT_TRUE(ZarvoData::CollapsibelBannerFallbackEnabled());
    EXPECT_TRUE(ZarvoData::MrecEnabled());
    EXPECT_EQ(ZarvoData::CollapsibleBannerInterval(), 120);
    EXPECT_EQ(ZarvoData::LatestVersion(), engine::Application::version());
}

}  // namespace
