/*
 * Checks the component that talks to the advert network directly: banner loading with its growing
 * retry waits, the life of an app-open advert, and the conditions that hold a banner back. The
 * fixture creates the component with its unit ids; tests then trigger a load, let simulated
 * seconds pass and compare the component's flags with the requests the local network recorded. A
 * load takes about a second to be answered, and the times used here include that.
 */
#include "kit/Advertisements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "kit/AdManager.h"
#include "kit/common.h"
#include "tests/kit/KitFixture.h"

namespace {

using platform::LocalAdNetworkService;

class AdvertisementsTest : public kit_testing::KitFixture {
protected:
    AdvertisementsTest() {
        engine::GameObject* object = engine::GameObject::Create("Advertisements");
        // Kept inactive while the ids are set, so that start-up on activation finds them; in test
        // mode the banner unit is then taken from testBannerUnit.
        object->SetActive(false);
        direct_ = object->AddComponent<Advertisements>();
        direct_->testBannerUnit = "local-test-banner";
        direct_->productionBannerUnit = "local-banner-43b026c48bbf33fe";
        direct_->adUnitAppOpen = "local-app-open";
        object->SetActive(true);
        Frames(1);
    }

    void BannerFills(bool fill) {
        LocalAdNetworkService::BannerOutcome outcome = network_.bannerOutcome();
        outcome.fill = fill;
        network_.SetBannerOutcome(outcome);
    }

    Advertisements* direct_ = nullptr;
};

TEST_F(AdvertisementsTest, ByDefaultTheBannerComesFromTheNetworksTestUnit) {
    EXPECT_TRUE(direct_->is_test);
    EXPECT_EQ("local-test-banner", direct_->adUnitBannerCollapsive);
    direct_->ShowBanner();
    Seconds(1.5);
    EXPECT_TRUE(direct_->_bannerShowing);
    const auto views = network_.BannerViews();
    ASSERT_EQ(1u, views.size());
    EXPECT_EQ("local-test-banner", views[0].unit);
    EXPECT_TRUE(views[0].visible);
    bool collapsible = false;
    for (const auto& r : network_.Records())
        collapsible |= r.op == "load" && r.detail == "collapsible=bottom,max_ad_content_rating=1";
    EXPECT_TRUE(collapsible);
    // The impression's two revenue reports.
    EXPECT_EQ(1u, Events("ad_impression").size());
    ASSERT_EQ(1u, Events("ad_revenue_sdk").size());
    EXPECT_EQ("collapsible", Events("ad_revenue_sdk")[0].parameters[2].stringValue());
}

// The banner's failures are never forgotten: after a success the waits go on growing.
TEST_F(AdvertisementsTest, TheBannerBackOffIsNotResetByASuccess) {
    BannerFills(false);
    direct_->RequestBannerCollapsiveAd();
    // Loads start at 0, 3, 8, 17 and 34 s, and the first four fail after 1 s each. At 34.5 s the
    // fifth is under way, so the switch to fill below decides that one.
    Seconds(1 + 2 + 1 + 4 + 1 + 8 + 1 + 16 + 0.5);
    EXPECT_EQ(4, direct_->bannerRetryAttempt);
    BannerFills(true);
    Seconds(1.0);
    EXPECT_TRUE(direct_->_bannerShowing);
    EXPECT_EQ(4, direct_->bannerRetryAttempt);

    BannerFills(false);
    direct_->ManuallyLoadBanner();
    // Counting goes on from 4: the manual load fails at 1 s (then waits 32), the next at 34 s
    // (then waits 64) and the third at 99 s, which makes 7.
    Seconds(1 + 32 + 1 + 64 + 1.5);
    EXPECT_EQ(7, direct_->bannerRetryAttempt);
    std::vector<double> gaps = Gaps(NetworkRequests("load", "banner"));
    ASSERT_GE(gaps.size(), 6u);
    // Only the first four and the last two gaps are compared, which leaves out the one between the
    // successful load and the manual one.
    EXPECT_EQ((std::vector<double>{3, 5, 9, 17}),
              std::vector<double>(gaps.begin(), gaps.begin() + 4));
    EXPECT_EQ((std::vector<double>{33, 65}), std::vector<double>(gaps.end() - 2, gaps.end()));
    EXPECT_TRUE(Logged("Banner ad failed to load with error: No fill."));
}

TEST_F(AdvertisementsTest, AnAppOpenAdvertLoadedFourHoursAgoIsNoLongerAvailable) {
    direct_->RequestAndLoadAppOpenAd();
    Seconds(1.5);
    EXPECT_TRUE(Logged("App Open ad loaded. Please background the app and return."));
    EXPECT_TRUE(direct_->IsAppOpenAdAvailable());
    // The advert is about half a second old here. The limit is 14400 s: after 14395 more it still
    // counts, after another 10 it does not.
    time_.Advance(4 * 3600.0 - 5.0);
    EXPECT_TRUE(direct_->IsAppOpenAdAvailable());
    time_.Advance(10.0);
    EXPECT_FALSE(direct_->IsAppOpenAdAvailable());
}

TEST_F(AdvertisementsTest, AClosedAppOpenAdvertLoadsTheNextOneASecondLater) {
    direct_->RequestAndLoadAppOpenAd();
    Seconds(1.5);
    direct_->ShowAppOpenAd();
    Seconds(6.0);
    EXPECT_TRUE(Logged("App open ad closed."));
    // Covers the one-second pause after closing and the one-second load.
    Seconds(2.5);
    EXPECT_EQ(2u, NetworkRequests("load", "app_open").size());
    EXPECT_TRUE(direct_->IsAppOpenAdAvailable());
    EXPECT_EQ(1u, Events("ad_impression").size());
}

TEST_F(AdvertisementsTest, AfterTheBannerExpandedAnotherCollapsibleOneWaitsThirtySeconds) {
    direct_->ShowBanner();
    Seconds(1.5);
    ASSERT_TRUE(network_.ExpandBanner());
    Frames(2);
    EXPECT_TRUE(direct_->collap_showed);
    EXPECT_FALSE(direct_->canShowCollap);
    ASSERT_TRUE(network_.CollapseBanner());
    Frames(2);
    EXPECT_TRUE(Logged("Banner ad closed."));
    EXPECT_FALSE(direct_->_bannerShowing);
    const size_t loads = NetworkRequests("load", "banner").size();
    // Held back while canShowCollap is false, so the number of loads does not move.
    direct_->showCollapBannerWithOption();
    EXPECT_EQ(loads, NetworkRequests("load", "banner").size());
    Seconds(30.5);
    EXPECT_TRUE(direct_->canShowCollap);
    direct_->showCollapBannerWithOption();
    EXPECT_EQ(loads + 1, NetworkRequests("load", "banner").size());
}

TEST_F(AdvertisementsTest, NoBannerIsAskedForWhileLevelsWithoutAdvertsRemain) {
    // Set on shared state and not on the component; a count above zero holds back even the
    // creation of a banner view.
    Ultility::common::level_more_not_Ads = 2;
    direct_->ShowBanner();
    Seconds(1.5);
    EXPECT_TRUE(NetworkRequests("create", "banner").empty());
}

TEST_F(AdvertisementsTest, TheInterstitialPathShowsNothingAsTheKitLeavesIt) {
    // Raising this flag by hand is not enough to get a show request out.
    direct_->can_show_inter = true;
    direct_->ShowInterstitialAd();
    Seconds(1.0);
    EXPECT_TRUE(MediationRequests("show", "interstitial").empty());
}

}  // namespace
