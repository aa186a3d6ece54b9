/*
 * Puts banner and MREC components on game objects and checks the exact order of calls that reach a
 * fake ads adapter, along with the appearances the mediation controller still holds. Remote
 * configuration is served before components are created, because the value of "mrec_enabled"
 * decides which of the two ads an object shows. Objects come from prefab JSON when the parsing of
 * fields matters, and from code otherwise. The controller and its adapter factory are static
 * state, so the fixture resets them before each test and clears the factory afterwards.
 */
#include "ads/impl/BaseShowHideBannerController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ads/impl/RegisterAdsComponents.h"
#include "ads/impl/ShowHideBannerController.h"
#include "ads/impl/ShowHideMRECAdsController.h"
#include "analytics/RemoteConfigManager.h"
#include "engine/assets/DataPrefab.h"
#include "engine/core/GameObject.h"
#include "startup/ZarvoData.h"
#include "tests/analytics/AnalyticsFixture.h"
#include "tests/support/FakeAdsMediation.h"

namespace {

using engine::GameObject;
using testing::ElementsAre;
using testing::HasSubstr;
using testing_support::FakeAdsMediation;

// Banner and MREC components over the mediation controller on a fake adapter, with remote
// "mrec_enabled" served as the test says (the default when not given).
class BaseShowHideBannerControllerTest : public testing_support::AnalyticsFixture {
protected:
    // The fake has to be installed before Instance() brings the controller up, or the controller
    // would start on another adapter. The calls recorded during start-up are dropped so that a
    // test sees only those it causes itself.
    BaseShowHideBannerControllerTest() {
        RegisterAdsComponents();
        AdsMediationController::ResetStaticsForTests();
        FakeAdsMediation::InstallInto(fake_);
        AdsMediationController::Instance();
        Frames(1);
        fake_->calls.clear();
    }
    ~BaseShowHideBannerControllerTest() override {
        // The factory is static and would otherwise stay set after this fixture, and the fake_
        // member handed to InstallInto, are gone.
        AdsMediationController::SetAdapterFactory(nullptr);
    }

    // With nullopt the remote service is left unconfigured and the built-in default applies. The
    // configuration has to be set before StartAnalytics(), which leads to the fetch. The
    // dependency check takes 0.5 s and the fetch 0.1 s, so the two one-second waits leave ample
    // room for both.
    void ServeRemote(std::optional<bool> mrecEnabled) {
        if (mrecEnabled) {
            remote().SetConfig(
                {.values = platform::RemoteConfigValues{{"mrec_enabled", *mrecEnabled}},
                 .fetch = platform::LocalRemoteConfigService::FetchOutcome::Success,
                 .fetchSeconds = 0.1});
        }
        RemoteConfigManager::InitializeRemoteConfig();
        StartAnalytics();
        Seconds(1.0);
    }

    GameObject* Instantiate(const std::string& json) {
        auto prefab = engine::DataPrefab::Parse(json, "banner-test.json");
        // An ASSERT cannot be used in a function that returns a value, so a parse failure is
        // recorded here and the null result stops the caller at its own ASSERT_NE.
        EXPECT_NE(prefab, nullptr);
        return prefab ? GameObject::Instantiate(*prefab) : nullptr;
    }

    // An object built in code, enabled once its component is set up.
    GameObject* Banner(const std::string& name, BannerPosition position) {
        GameObject* go = GameObject::Create(name);
        // Enabling is what asks for the banner, so _position must be set while the object is
        // inactive; otherwise the request would go out with the default position.
        go->SetActive(false);
        go->AddComponent<ShowHideBannerController>()->_position = position;
        go->SetActive(true);
        return go;
    }

    AdsMediationController& mediation() { return AdsMediationController::Instance(); }

    FakeAdsMediation* fake_ = nullptr;
};

class BannerStandsInForMrecTest : public BaseShowHideBannerControllerTest,
                                  public testing::WithParamInterface<bool> {};

// With MREC on, the first component shows at CenterRight ("mrec:8") and the banner component hides
// its banner. With MREC off, the first hides and the banner takes over although its _showOnEnabled
// is false: "banner:1c" is position Bottom with the collapsible mark.
TEST_P(BannerStandsInForMrecTest, OnlyOneOfBannerAndMrecShowsOnAnObjectCarryingBoth) {
    const bool mrecEnabled = GetParam();
    ServeRemote(mrecEnabled);
    ASSERT_EQ(ZarvoFoundation::ZarvoData::MrecEnabled(), mrecEnabled);
    fake_->calls.clear();

    GameObject* go = Instantiate(R"({"name": "winBanner", "components": [
        {"type": "ShowHideMRECAdsController", "_showOnEnabled": true, "_position": "CenterRight"},
        {"type": "ShowHideBannerController", "_showOnEnabled": false, "_position": "Bottom",
         "_showCollapsible": true}]})");
    ASSERT_NE(go, nullptr);
    if (mrecEnabled) {
        EXPECT_THAT(fake_->calls, ElementsAre("mrec:8", "hide_banner"));
    } else {
        EXPECT_THAT(fake_->calls, ElementsAre("hide_mrec", "banner:1c"));
    }

    fake_->calls.clear();
    go->SetActive(false);
    // Disabling hides both kinds, whichever was showing, and neither list of appearances keeps an
    // entry for the object.
    EXPECT_THAT(fake_->calls, ElementsAre("hide_mrec", "hide_banner"));
    EXPECT_TRUE(mediation().bannerAppearances().empty());
    EXPECT_TRUE(mediation().mrecAppearances().empty());
}

INSTANTIATE_TEST_SUITE_P(MrecEnabled, BannerStandsInForMrecTest, testing::Bool());

// Appearances stack up: Top gives "banner:0", Bottom on top of it "banner:1", and disabling the
// upper object shows "banner:0" again. ForceHideBanner() then empties the whole list, including
// the entry of loadingBanner, even though it is called on the other, disabled object's component.
TEST_F(BaseShowHideBannerControllerTest, DisablingTheTopBannerObjectBringsBackTheOneBelow) {
    ServeRemote(std::nullopt);
    Banner("loadingBanner", BannerPosition::Top);
    GameObject* win = Banner("winBanner", BannerPosition::Bottom);
    win->SetActive(false);
    ASSERT_EQ(mediation().bannerAppearances().size(), 1u);
    EXPECT_EQ(mediation().bannerAppearances().back().ownerObject.get()->name(), "loadingBanner");
    win->GetComponent<ShowHideBannerController>()->ForceHideBanner();
    EXPECT_THAT(fake_->calls, ElementsAre("banner:0", "banner:1", "banner:0", "hide_banner"));
    EXPECT_TRUE(mediation().bannerAppearances().empty());
}

TEST_F(BaseShowHideBannerControllerTest, AnUnknownPositionIsReportedAndTheDefaultUsed) {
    ServeRemote(std::nullopt);
    // Clearing here leaves only the errors that Instantiate() causes, so exactly one line can be
    // expected below.
    engine::Log::ClearHistory();
    GameObject* go = Instantiate(R"({"name": "b", "components": [
        {"type": "ShowHideBannerController", "_position": "Middle"}]})");
    ASSERT_NE(go, nullptr);
    EXPECT_THAT(fake_->calls, ElementsAre("banner:1"));
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_THAT(ErrorLines()[0], HasSubstr("banner-test.json"));
    EXPECT_THAT(ErrorLines()[0], HasSubstr("_position"));
}

// The disabled component must not bring the controller back while hiding its banner. The check
// searches for the object instead of calling mediation(), since Instance() is itself what brings a
// controller up.
TEST_F(BaseShowHideBannerControllerTest, ABannerDisabledAfterItsControllerWentMakesNoNewOne) {
    ServeRemote(std::nullopt);
    GameObject* go = Banner("b", BannerPosition::Top);
    GameObject::Destroy(&mediation().gameObject());
    Frames(1);
    go->SetActive(false);
    EXPECT_EQ(GameObject::FindObjectOfType<AdsMediationController>(true), nullptr);
}

}  // namespace
