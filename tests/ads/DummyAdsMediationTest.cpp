/*
 * Checks the mediation adapter that does nothing: handlers on its events share one counter, its
 * operations are called in turn, and the counter must stay at zero while the availability queries
 * answer false. The second test pins the parameters that go with a show.
 */
#include "ads/DummyAdsMediation.h"

#include <gtest/gtest.h>

namespace {

TEST(DummyAdsMediationTest, NothingIsAvailableAndNoOperationRaisesAnEvent) {
    DummyAdsMediation dummy;
    int raised = 0;
    auto count = [&] { ++raised; };
    auto countNamed = [&](const std::string&) { ++raised; };
    // The two loaded events carry a string, so they need a handler of their own and cannot join
    // the list of argument-free events below.
    dummy.OnInterstitialLoaded.Add(countNamed);
    dummy.OnRewardedLoaded.Add(countNamed);
    // An event missing from this list could be raised without the counter noticing, so a new one
    // has to be added here.
    for (engine::Event<>* e :
         {&dummy.OnInterstitialLoadFailed, &dummy.OnInterstitialDisplayFailed,
          &dummy.OnInterstitialClosed, &dummy.OnRewardedLoadFailed, &dummy.OnRewardedDisplayFailed,
          &dummy.OnRewardedClosed, &dummy.OnRewardedSuccess, &dummy.OnRewardedInterstitialLoaded,
          &dummy.OnRewardedInterstitialLoadFailed, &dummy.OnRewardedInterstitialDisplayFailed,
          &dummy.OnRewardedInterstitialClosed, &dummy.OnRewardedInterstitialSuccess,
          &dummy.OnBannerLoaded, &dummy.OnBannerLoadFailed, &dummy.OnMrecLoaded}) {
        e->Add(count);
    }

    dummy.Init();
    dummy.InitInterstitial();
    dummy.LoadInterstitial();
    dummy.ShowInterstitial("Restart");
    dummy.InitRewardedAds();
    dummy.LoadRewardedAds();
    dummy.ShowRewardedAds("Skip_Level");
    dummy.InitRewardedInterstitialAds();
    dummy.LoadRewardedInterstitial();
    dummy.ShowRewardedInterstitial("x");
    dummy.ShowBanner(BannerPosition::Bottom);
    dummy.ShowBanner(BannerPosition::Top, true);
    dummy.HideBanner();
    dummy.DestroyBanner();
    dummy.ShowMrec(BannerPosition::Center);
    dummy.HideMrec();

    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(dummy.IsInterstitialAvailable());
    EXPECT_FALSE(dummy.IsRewardedAdsAvailable());
    EXPECT_FALSE(dummy.IsRewardedInterstitialAvailable());
    EXPECT_EQ(dummy.AdPlatform(), "dummy");
    // Top is also the position of the last ShowBanner call; the ShowMrec at Center after it does
    // not count as a banner position.
    EXPECT_EQ(dummy.CurrentBannerPosition(), BannerPosition::Top);
}

TEST(DummyAdsMediationTest, ShowParametersAreThePlatformAndThePlacementUnchanged) {
    DummyAdsMediation dummy;
    // An empty placement is kept as a parameter with an empty value; it is not left out.
    const BaseAdsMediation::Parameters expected = {{"ad_platform", "dummy"}, {"placement", ""}};
    EXPECT_EQ(dummy.GatherAdShowParameters(""), expected);
    // The placement comes second, after the platform, and callers that index the list rely on that
    // order.
    EXPECT_EQ(dummy.GatherAdShowParameters("Shop_Open")[1].stringValue(), "Shop_Open");
}

}  // namespace
