/*
 * Runs MaxAdsMediation over a local mediation service and checks three things: the requests it
 * makes to the service, the events it raises to the game, and the reports it sends to analytics
 * and to the measurement partner. Each show starts from a request, and stepping the clock brings
 * the service's answers back through the adapter. The waits therefore matter: about a second for a
 * load, and several more for a full-screen advert to run and close.
 */
#include "ads/MaxAdsMediation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "platform/mediation/LocalMediationService.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace {

using platform::LocalMediationService;
using platform::MediationAdFormat;
using platform::MediationViewAnchor;
using testing::ElementsAre;

// The adapter over the local stand-in, stepped with the analytics and measurement stand-ins.
class MaxAdsMediationTest : public testing_support::AnalyticsFixture {
protected:
    MaxAdsMediationTest() : mediation_(time_, Mode::Stepped), adapter_(&mediation_) {
        // Attached before Init, so that the service is already being stepped when the adapter
        // first talks to it.
        mediation_.AttachTo(services_);
        adapter_.Init();
    }
    ~MaxAdsMediationTest() override { mediation_.DetachFrom(services_); }

    // "op:detail" of every view request of a format, in order.
    std::vector<std::string> ViewOps(MediationAdFormat format) const {
        // Answers and other formats are skipped, which leaves what the adapter asked for. A
        // request without detail is listed by its name alone, such as "show", and one with detail
        // as "width:320".
        std::vector<std::string> out;
        for (const auto& r : mediation_.Records()) {
            if (r.isCallback || r.format != platform::MediationAdFormatName(format)) continue;
            out.push_back(r.detail.empty() ? r.what : r.what + ":" + r.detail);
        }
        return out;
    }

    // Declared before the adapter, which holds a pointer to it: members are built in this order
    // and destroyed in reverse, so the service outlives its user.
    LocalMediationService mediation_;
    MaxAdsMediation adapter_;
};

TEST_F(MaxAdsMediationTest, OnlyTopPutsTheBannerAtTheTopAndAMoveRecreatesItOnce) {
    adapter_.ShowBanner(BannerPosition::Top);
    adapter_.ShowBanner(BannerPosition::Bottom);
    adapter_.ShowBanner(BannerPosition::Bottom);
    adapter_.ShowBanner(BannerPosition::Center, true);
    // Top creates the view, Bottom destroys and recreates it, and the repeated Bottom only shows
    // it. The last call recreates it once more, although Center has the same bottom anchor.
    EXPECT_THAT(
        ViewOps(MediationAdFormat::Banner),
        ElementsAre("create:top_center", "width:320", "color:0,0,0,0", "show", "destroy",
                    "create:bottom_center", "width:320", "color:0,0,0,0", "show", "show", "destroy",
                    "create:bottom_center", "width:320", "color:0,0,0,0", "show"));
    // The position that was asked for is kept, not the anchor it was mapped to.
    EXPECT_EQ(adapter_.CurrentBannerPosition(), BannerPosition::Center);
    // A banner knows two anchors only: Top goes to the top, and the other positions tried here,
    // even TopLeft, go to the bottom.
    const std::vector<std::pair<BannerPosition, MediationViewAnchor>> banner = {
        {BannerPosition::Top, MediationViewAnchor::TopCenter},
        {BannerPosition::TopLeft, MediationViewAnchor::BottomCenter},
        {BannerPosition::CenterRight, MediationViewAnchor::BottomCenter},
        {BannerPosition::Bottom, MediationViewAnchor::BottomCenter}};
    for (auto [position, anchor] : banner)
        EXPECT_EQ(MaxAdsMediation::BannerAnchor(position), anchor);
}

TEST_F(MaxAdsMediationTest, TheMrecIsCreatedAndAnchoredAtItsMappedPosition) {
    // Unlike the banner, the mrec has an anchor for each of the nine positions. A value outside
    // the enum, such as 42, falls back to center_right.
    const std::vector<std::pair<BannerPosition, const char*>> cases = {
        {BannerPosition::Top, "top_center"},
        {BannerPosition::Bottom, "bottom_center"},
        {BannerPosition::Center, "centered"},
        {BannerPosition::TopLeft, "top_left"},
        {BannerPosition::TopRight, "top_right"},
        {BannerPosition::BottomLeft, "bottom_left"},
        {BannerPosition::BottomRight, "bottom_right"},
        {BannerPosition::CenterLeft, "center_left"},
        {BannerPosition::CenterRight, "center_right"},
        {static_cast<BannerPosition>(42), "center_right"},
    };
    for (auto [position, anchor] : cases) {
        SCOPED_TRACE(anchor);
        // The records keep growing, so the number of earlier operations is cut off the front to
        // leave this call's own.
        const size_t before = ViewOps(MediationAdFormat::Mrec).size();
        adapter_.ShowMrec(position);
        std::vector<std::string> ops = ViewOps(MediationAdFormat::Mrec);
        ops.erase(ops.begin(), ops.begin() + static_cast<long>(before));
        // The first case has no earlier view to destroy, while the later ones do; removing the
        // entry lets one expectation serve both.
        if (!ops.empty() && ops.front() == "destroy") ops.erase(ops.begin());
        EXPECT_THAT(ops, ElementsAre(std::string("create:") + anchor,
                                     std::string("anchor:") + anchor, "show"));
    }
    adapter_.ShowMrec(BannerPosition::CenterRight);  // the same position: only shown
    EXPECT_EQ(ViewOps(MediationAdFormat::Mrec).back(), "show");
}

TEST_F(MaxAdsMediationTest, AnMrecRevenueReportSendsNoImpressionEventToThePartner) {
    StartAnalytics();
    adapter_.ShowMrec(BannerPosition::Center);
    Seconds(1.5);  // the view loads, is shown and earns
    std::vector<std::string> calls;
    // Both kinds of report go into one list, so an unwanted event would show up next to the
    // revenue entry.
    for (const auto& report : measurement().Reports()) {
        calls.push_back(report.kind == platform::LocalMeasurementService::Report::Kind::AdRevenue
                            ? "revenue:" + report.network
                            : "event:" + report.name);
    }
    // One revenue report and no event: other formats add an impressions event here, the mrec does
    // not.
    EXPECT_THAT(calls, ElementsAre("revenue:LocalTest"));
    EXPECT_THAT(EventNames(), ElementsAre("mrec_show_success", "ad_impression"));
    const auto events = analytics().ReceivedEvents();
    const BaseAdsMediation::Parameters show = {{"ad_platform", "AppLovin"},
                                               {"placement", "default"}};
    EXPECT_EQ(events[0].parameters, show);
    // The impression has an empty placement although the show event says "default": the two take
    // their placement from different sources.
    const BaseAdsMediation::Parameters impression = {{"ad_platform", "AppLovin"},
                                                     {"ad_source", "LocalTest"},
                                                     {"ad_unit_name", adapter_.MaxMrecAdUnit()},
                                                     {"ad_format", "MREC"},
                                                     {"value", 0.001},
                                                     {"currency", "USD"},
                                                     {"placement", ""}};
    EXPECT_EQ(events[1].parameters, impression);
}

TEST_F(MaxAdsMediationTest, ARewardedShowReportsTheLocalPlacementAndTheServicesImpression) {
    StartAnalytics();
    std::vector<std::string> heard;
    adapter_.OnRewardedLoaded.Add(
        [&](const std::string& network) { heard.push_back("loaded:" + network); });
    adapter_.OnRewardedSuccess.Add([&] { heard.push_back("success"); });
    adapter_.OnRewardedClosed.Add([&] { heard.push_back("closed"); });
    adapter_.LoadRewardedAds();
    // Loading takes about a second of stepped time, so the advert is ready just after it.
    Seconds(1.1);
    ASSERT_TRUE(adapter_.IsRewardedAdsAvailable());
    adapter_.ShowRewardedAds("Skip_Level");
    Seconds(5.5);
    // The reward comes before the close, and listeners hear them in that order.
    EXPECT_THAT(heard, ElementsAre("loaded:LocalTest", "success", "closed"));
    // For a rewarded advert the impression is reported before the show; for an interstitial it is
    // the other way round.
    EXPECT_THAT(EventNames(), ElementsAre("ad_impression", "rewarded_show_success"));
    const auto events = analytics().ReceivedEvents();
    // Index 6 is the placement, the last of the seven impression parameters; in the show event it
    // is index 1.
    EXPECT_EQ(events[0].parameters[6].stringValue(), "");  // the service was given none
    EXPECT_EQ(events[1].parameters[1].stringValue(), "Skip_Level");
    std::vector<std::string> partner;
    // A revenue report has no event name, which is how the two kinds are told apart here.
    for (const auto& report : measurement().Reports())
        partner.push_back(report.name.empty() ? "revenue" : report.name);
    EXPECT_THAT(partner, ElementsAre("revenue", "rewarded_impressions"));
}

TEST_F(MaxAdsMediationTest, AnInterstitialShowReportsItsPlacementAndEndsInOneCloseOrFailure) {
    StartAnalytics();
    int closed = 0;
    int failed = 0;
    adapter_.OnInterstitialClosed.Add([&] { ++closed; });
    adapter_.OnInterstitialDisplayFailed.Add([&] { ++failed; });
    adapter_.ShowInterstitial("Restart");  // nothing loaded: the service says it cannot
    // The refusal is an answer from the service too, so it arrives only once frames have run.
    Frames(2);
    EXPECT_EQ(failed, 1);
    adapter_.LoadInterstitial();
    Seconds(1.1);
    adapter_.ShowInterstitial("Shop_Open");
    Seconds(5.5);
    EXPECT_EQ(closed, 1);
    // Still the failure of the first attempt; the show that closed normally added none.
    EXPECT_EQ(failed, 1);
    // One pair of events for two shows: the failed one was not reported.
    EXPECT_THAT(EventNames(), ElementsAre("inter_show_success", "ad_impression"));
    EXPECT_EQ(analytics().ReceivedEvents()[0].parameters[1].stringValue(), "Shop_Open");
    // Here the impression carries the placement as well, in contrast to the rewarded advert.
    EXPECT_EQ(analytics().ReceivedEvents()[1].parameters[6].stringValue(), "Shop_Open");
}

// The service is stopped before the game closes; should an answer still come (a service that
// outlived its stop), it goes no further than the adapter, which says so.
TEST_F(MaxAdsMediationTest, AnswersAfterTheGameBeganClosingGoNoFurther) {
    int loaded = 0;
    int failed = 0;
    adapter_.OnInterstitialLoaded.Add([&](const std::string&) { ++loaded; });
    adapter_.OnInterstitialLoadFailed.Add([&] { ++failed; });
    adapter_.LoadInterstitial();
    Seconds(1.1);
    // Proves that the handler works while the game runs, so that the unchanged count further down
    // means something.
    ASSERT_EQ(loaded, 1);

    LocalMediationService::Outcome noFill;
    noFill.fill = false;
    mediation_.SetOutcome(MediationAdFormat::Interstitial, noFill);
    // Requested before the shutdown begins, so that its answer, a failure for want of fill, falls
    // into the closing phase.
    adapter_.LoadInterstitial();
    // Only lines from the closing phase should be counted below.
    engine::Log::ClearHistory();
    engine_.BeginShutdown();
    Seconds(1.1);

    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(failed, 0);
    int said = 0;
    for (const auto& line : engine::Log::History()) {
        // The comparison adds 1 for a matching line and 0 otherwise; level and full text must both
        // match.
        said += line.level == engine::LogLevel::Error &&
                line.text ==
                    "MaxAdsMediation: the mediation service answered (load_failed) "
                    "while the game closes; ignored";
    }
    EXPECT_EQ(said, 1);
}

}  // namespace
