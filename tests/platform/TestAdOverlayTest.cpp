/*
 * Drives the test advert overlay through local mediation and consent services and checks what it
 * draws, which presses it takes and which answers it sends back. The fixture plugs the services
 * into the engine and hands them to the overlay; each test that needs an advert or a form asks a
 * service for it, lets frames or seconds pass, then looks up the overlay's objects by name and
 * taps them. Presses travel back through the services, so results are read from the mediation
 * listener or the consent records. The last test only measures label contrast.
 */
#include "platform/TestAdOverlay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "platform/LocalServices.h"
#include "platform/adnetwork/LocalAdNetworkService.h"
#include "platform/consent/LocalConsentService.h"
#include "platform/mediation/LocalMediationService.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;
using platform::MediationAdFormat;
using platform::MediationViewAnchor;
using testing::ElementsAre;

// The mediation callbacks as "callback format", in order.
class Heard : public platform::IMediationListener {
public:
    void OnMediationInitialized() override {}
    void OnMediationCallback(platform::MediationCallback callback, MediationAdFormat format,
                             const platform::MediationAdInfo&) override {
        // The lock allows a callback and lines() to run on different threads.
        std::lock_guard lock(mutex_);
        // Yields lines such as "hidden interstitial" or "reward_received rewarded"; the tests
        // compare the whole string.
        lines_.push_back(std::string(platform::MediationCallbackName(callback)) + " " +
                         platform::MediationAdFormatName(format));
    }
    std::vector<std::string> lines() const {
        // The caller gets a copy made under the lock, so it can iterate while more callbacks
        // arrive.
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

class TestAdOverlayTest : public ui_testing::UiFixture {
protected:
    static constexpr auto kStepped = platform::LocalServiceThread::Mode::Stepped;

    TestAdOverlayTest()
        : services_(time_),
          mediation_(time_, kStepped),
          adNetwork_(time_, kStepped),
          consent_(time_, kStepped) {
        // Everything attached here is undone in reverse by the destructor. The engine holds the
        // address of services_, so a new service needs a line in both places.
        engine_.AddSystem(&services_);
        mediation_.AttachTo(services_);
        adNetwork_.AttachTo(services_);
        consent_.AttachTo(services_);
        mediation_.SetListener(&heard_);
        platform::TestAdOverlay::Create(&mediation_, &adNetwork_, &consent_);
    }
    ~TestAdOverlayTest() override {
        // Goes first because heard_ is the last member declared and so the first destroyed; no
        // callback may reach it after that.
        mediation_.SetListener(nullptr);
        consent_.DetachFrom(services_);
        adNetwork_.DetachFrom(services_);
        mediation_.DetachFrom(services_);
        // services_ dies before the inherited engine_, which must not keep a pointer to it.
        engine_.RemoveSystem(&services_);
    }

    static bool Active(const std::string& name) {
        // A missing object counts as inactive, as does one under an inactive parent, so false does
        // not tell hidden from never created.
        GameObject* go = GameObject::FindIncludingInactive(name);
        return go && go->activeInHierarchy();
    }
    // The object has to exist: the result of Find is dereferenced without a check.
    static Vec2 CentreOf(const std::string& name) {
        return RectTransform::Of(*GameObject::Find(name)).ScreenCenter();
    }
    static std::string TextOf(const std::string& name) {
        return GameObject::FindIncludingInactive(name)->GetComponent<engine::Text>()->text;
    }
    // Loads and shows one full-screen advert of the mediation stand-in.
    void ShowFullScreen(MediationAdFormat format) {
        mediation_.LoadAd(format, "u");
        // The advert has to be loaded before it can be shown, and 1.1 seconds covers the load
        // time.
        Seconds(1.1);
        mediation_.ShowAd(format, "u", "Skip_Level", "");
        Frames(2);
    }
    // Counts over the whole life of the fixture, so a test that shows several adverts must
    // subtract an earlier count.
    long CountHeard(const std::string& line) const {
        auto lines = heard_.lines();
        return std::count(lines.begin(), lines.end(), line);
    }

    platform::LocalServices services_;
    platform::LocalMediationService mediation_;
    platform::LocalAdNetworkService adNetwork_;
    platform::LocalConsentService consent_;
    Heard heard_;
};

// One point is tapped three times: with the card up, while it fades, and after it has gone. Only
// the last tap may count, and it also proves that the button can be reached there, so the earlier
// zeros are due to the card.
TEST_F(TestAdOverlayTest, ACardTakesEveryPressUntilItIsClosedAndClosesOnce) {
    int gameClicks = 0;
    MakeButton("gameButton", {540, 1500}, {600, 300})->onClick.AddListener([&] { ++gameClicks; });
    ShowFullScreen(MediationAdFormat::Interstitial);
    ASSERT_TRUE(Active("testAdCard"));
    EXPECT_EQ(TextOf("testAdPlacement"), "Placement: Skip_Level");
    EXPECT_EQ(TextOf("testAdCountdown"), "Closes in 5 seconds");

    Tap({540, 1500});
    EXPECT_EQ(gameClicks, 0) << "the game under the card got the press";

    Tap(CentreOf("testAdCloseButton"));
    // The close button goes at once, ahead of the fading card, so it cannot be pressed twice.
    EXPECT_FALSE(Active("testAdCloseButton"));
    // Fading out, the card still takes the presses meant for it.
    Tap({540, 1500});
    EXPECT_EQ(gameClicks, 0) << "a press just after the close reached the game";
    Seconds(platform::TestAdOverlay::kDismissSeconds + 0.05);
    EXPECT_FALSE(Active("testAdCard"));
    // The countdown began at 5 seconds, so a timed close still pending after the tap would fire in
    // this wait and add a second "hidden" line.
    Seconds(6.0);  // past the timed close
    EXPECT_EQ(CountHeard("hidden interstitial"), 1);

    Tap({540, 1500});
    EXPECT_EQ(gameClicks, 1);
}

TEST_F(TestAdOverlayTest, ARewardedCardEarnsOnlyWhenWatchedToTheEnd) {
    struct Case {
        bool closeEarly;
        long rewards;
        bool newsShown;
    };
    for (const Case& c : {Case{true, 0, false}, Case{false, 1, true}}) {
        SCOPED_TRACE(c.closeEarly ? "closed early" : "watched");
        // heard_ keeps the lines of the previous case, so only the difference belongs to this one.
        const long before = CountHeard("reward_received rewarded");
        ShowFullScreen(MediationAdFormat::Rewarded);
        EXPECT_EQ(TextOf("testAdCountdown"), "Reward in 5 seconds");
        Seconds(2.0);
        if (c.closeEarly) Tap(CentreOf("testAdCloseButton"));
        // Watched to the end, 2.0 + 3.1 = 5.1 seconds pass, just over the 5 of the countdown.
        // Closed early, the wait only covers the fade. A card that earned its reward is still up
        // here, showing the notice.
        Seconds(c.closeEarly ? platform::TestAdOverlay::kDismissSeconds + 0.05 : 3.1);
        EXPECT_EQ(CountHeard("reward_received rewarded") - before, c.rewards);
        EXPECT_EQ(Active("testAdCard"), c.newsShown);
        if (c.newsShown) {
            EXPECT_EQ(TextOf("testAdCountdown"), "Reward earned");
        }
        Seconds(platform::TestAdOverlay::kRewardNoticeSeconds + 0.1);
        EXPECT_FALSE(Active("testAdCard"));
    }
}

TEST_F(TestAdOverlayTest, ViewsSitAtTheirAnchorsWithTheirSizesAndColours) {
    struct Case {
        MediationAdFormat format;
        MediationViewAnchor anchor;
        float width;
        const char* name;
        engine::Rect bounds;  // screen px
    };
    // The screen is 1080 by 1920 px, with 3 px to each unit of view width. A banner 320 wide takes
    // 960 px, leaving (1080 - 960) / 2 = 60 at the left, and its 150 px height puts it at y = 1920
    // - 150 = 1770. The mrec at centre right starts at x = 1080 - 900 = 180 and y = (1920 - 750) /
    // 2 = 585.
    const Case cases[] = {
        {MediationAdFormat::Banner,
         MediationViewAnchor::BottomCenter,
         320,
         "testAdBanner",
         {60, 1770, 960, 150}},
        {MediationAdFormat::Banner,
         MediationViewAnchor::TopCenter,
         360,
         "testAdBanner",
         {0, 0, 1080, 150}},
        {MediationAdFormat::Mrec,
         MediationViewAnchor::CenterRight,
         0,
         "testAdMrec",
         {180, 585, 900, 750}},
        {MediationAdFormat::Mrec, MediationViewAnchor::TopLeft, 0, "testAdMrec", {0, 0, 900, 750}},
    };
    const engine::Color colour{0.2f, 0.4f, 0.6f, 1.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + platform::MediationViewAnchorName(c.anchor));
        mediation_.CreateView(c.format, "v", c.anchor);
        // A width of 0 in the table means that the view keeps its default width.
        if (c.width > 0) mediation_.SetViewWidth(c.format, "v", c.width);
        mediation_.SetViewBackgroundColor(c.format, "v", colour);
        mediation_.ShowView(c.format, "v");
        Frames(1);
        ASSERT_TRUE(Active(c.name)) << "a view shows before its advert loads";
        EXPECT_FALSE(Active(std::string(c.name) + "/creative"));
        Seconds(1.1);
        EXPECT_TRUE(Active(std::string(c.name) + "/creative"));
        engine::Rect bounds = RectTransform::Of(*GameObject::Find(c.name)).ScreenBounds();
        EXPECT_NEAR(bounds.x, c.bounds.x, 0.5f);
        EXPECT_NEAR(bounds.y, c.bounds.y, 0.5f);
        EXPECT_NEAR(bounds.width, c.bounds.width, 0.5f);
        EXPECT_NEAR(bounds.height, c.bounds.height, 0.5f);
        EXPECT_EQ(GameObject::Find(c.name)->GetComponent<engine::UiImage>()->color.b, colour.b);
        mediation_.HideView(c.format, "v");
        Frames(1);
        EXPECT_FALSE(Active(c.name));
        // Showing a hidden view again takes one frame, with no new load to wait for.
        mediation_.ShowView(c.format, "v");
        Frames(1);
        EXPECT_TRUE(Active(c.name));
        // The next case reuses the id "v" and often the same object name, so this view must be
        // gone first.
        mediation_.DestroyView(c.format, "v");
        Frames(1);
        EXPECT_FALSE(Active(c.name));
    }
}

TEST_F(TestAdOverlayTest, TheConsentFormIsAnsweredOnceByItsButtons) {
    platform::LocalConsentService::Outcome outcome;
    outcome.eea = true;
    // Left alone, the form would answer by itself after 3 seconds; the test has to press before
    // that.
    outcome.formSeconds = 3.0;
    consent_.SetOutcome(outcome);
    // Each call of the form's callback adds an entry, so a second answer would show up as a second
    // element.
    std::vector<std::string> answers;
    consent_.RequestConsentInfoUpdate({}, [&](std::optional<platform::ConsentError> e) {
        if (!e)
            consent_.LoadAndShowConsentFormIfRequired(
                [&](auto error) { answers.push_back(error ? "error" : "answered"); });
    });
    Seconds(1.0);
    ASSERT_TRUE(Active("consentForm"));
    EXPECT_TRUE(answers.empty());

    Tap(CentreOf("consentDeclineButton"));
    // The form was up by 1.0 second, so its own answer would fall due by 4.0; this wait runs to
    // about 5.0.
    Seconds(4.0);  // past the time the form would answer by itself
    EXPECT_THAT(answers, ElementsAre("answered"));
    EXPECT_FALSE(Active("consentForm"));
    // Declining is a completed answer too: adverts may be requested, and the refusal is kept in
    // the record.
    EXPECT_TRUE(consent_.CanRequestAds());
    EXPECT_EQ(consent_.Records().back().answer, "no_consent");
}

}  // namespace

namespace {

// WCAG relative luminance and contrast of two colours.
double Luminance(engine::Color c) {
    // Undoes the sRGB curve for a channel from 0 to 1: linear near black, a power curve above. 1.0
    // gives 1.0, so white has luminance 1.
    auto channel = [](float v) {
        return v <= 0.03928f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
double Contrast(engine::Color a, engine::Color b) {
    double la = Luminance(a), lb = Luminance(b);
    // The lighter colour goes on top, so the argument order does not matter and the ratio is at
    // least 1. Black on white gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

TEST_F(TestAdOverlayTest, TheConsentFormsDeclineLabelCanBeReadOnItsLightGreyPill) {
    // No form has been requested here, so the lookup must include inactive objects.
    GameObject* button = GameObject::FindIncludingInactive("consentDeclineButton");
    ASSERT_TRUE(button);
    auto* label = button->GetComponentInChildren<engine::Text>(true);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text, "Do not consent");
    // Against the pill's darkest grey (assets/art/src/ui.py), at least the 4.5 : 1 of body text.
    EXPECT_GE(Contrast(label->color, engine::Color::Hex(0xc3c9d6)), 4.5);
    // The lighter grey is the easier check. The darkest one has a luminance of about 0.58, on
    // which even white reaches only about 1.7 : 1, so the label has to be dark.
    EXPECT_GE(Contrast(label->color, engine::Color::Hex(0xf2f4f8)), 4.5);
}
