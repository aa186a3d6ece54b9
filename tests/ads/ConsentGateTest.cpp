/*
 * Drives ConsentGate against a local consent service that answers as the fixture's clock is
 * stepped, and checks which requests reach the service, how often the continuation runs and
 * whether the saved flag ends up set. The fixture installs its own service as the global
 * IConsentService, so what the gate asks lands in a record list that the tests read back. Start
 * plays one game start: it runs the gate, then lets time pass for the answers. Tests that loop
 * over cases install a new service per case and put the fixture's one back before the new one is
 * destroyed.
 */
#include "ads/ConsentGate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analytics/FirebaseManager.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "platform/InstalledService.h"
#include "platform/LocalAnalyticsStack.h"
#include "platform/LocalServices.h"
#include "platform/consent/LocalConsentService.h"
#include "startup/ZarvoData.h"
#include "startup/ZarvoMainThreadDispatcher.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace {

using platform::IConsentService;
using platform::InstalledService;
using platform::LocalConsentService;
using testing::ElementsAre;
using testing::IsEmpty;
using ZarvoFoundation::ZarvoData;

class ConsentGateTest : public testing_support::EngineFixture {
protected:
    ConsentGateTest()
        : services_(time_), consent_(time_, platform::LocalServiceThread::Mode::Stepped) {
        engine_.AddSystem(&services_);
        consent_.AttachTo(services_);
        // Install hands back the service that was there before; it is kept so that the destructor
        // can restore it.
        previous_ = InstalledService<IConsentService>::Install(&consent_);
        // Called only for its effect: the dispatcher has to exist before a gate runs, because the
        // flag is stored through it.
        ZarvoFoundation::ZarvoMainThreadDispatcher::Instance();
        // Lines logged during set-up must not count, since Errors reads the whole history.
        engine::Log::ClearHistory();
    }
    // The override and the installed service are global. Left in place, they would carry over into
    // the next test, the service as a pointer to a destroyed member.
    ~ConsentGateTest() override {
        engine::Application::SetReachabilityOverride(std::nullopt);
        InstalledService<IConsentService>::Install(previous_);
        consent_.DetachFrom(services_);
        engine_.RemoveSystem(&services_);
    }

    void Configure(const std::function<void(LocalConsentService::Outcome&)>& change) {
        auto outcome = consent_.outcome();
        change(outcome);
        consent_.SetOutcome(outcome);
    }

    // One start: runs the gate and the frames after it; counts the continuation's runs and
    // what the saved flag said while it ran.
    void Start(double seconds = 5.0) {
        // The gate stays in scope until the seconds below have passed, so the service's answers
        // arrive while it still exists.
        ConsentGate gate;
        gate.StartConsentProgress([this] {
            ++finished_;
            flagWhenFinished_.push_back(ZarvoData::PopupConsentShowed());
        });
        Seconds(seconds);
    }

    // Requests and answers in one ordered list. A record with an empty op is an answer and is
    // listed by its callback name, so a successful update reads "update", "update_done".
    std::vector<std::string> Ops() const {
        std::vector<std::string> out;
        for (const auto& r : consent_.Records())
            out.push_back(r.op.empty() ? r.callback : r.op);
        return out;
    }

    // Counts the error lines logged since the constructor cleared the history.
    size_t Errors() const {
        size_t n = 0;
        for (const auto& line : engine::Log::History())
            n += line.level == engine::LogLevel::Error ? 1 : 0;
        return n;
    }

    platform::LocalServices services_;
    LocalConsentService consent_;
    IConsentService* previous_ = nullptr;
    int finished_ = 0;
    std::vector<bool> flagWhenFinished_;
};

TEST_F(ConsentGateTest, FreshInstallOutsideTheEeaAsksOnceAndNeverAgain) {
    Start();
    EXPECT_EQ(finished_, 1);
    EXPECT_THAT(Ops(),
                ElementsAre("update", "update_done", "load_and_show_form", "form_not_required"));
    // The form step was requested, yet it ended in "form_not_required" without showing anything.
    EXPECT_EQ(consent_.formsShown(), 0);
    // Stored through the dispatcher, so a frame after the continuation ran.
    EXPECT_THAT(flagWhenFinished_, ElementsAre(false));
    EXPECT_TRUE(ZarvoData::PopupConsentShowed());
    EXPECT_EQ(Errors(), 0u);

    Start();
    EXPECT_EQ(finished_, 2);
    // Still the four records of the first start: the second one ran its continuation without
    // asking the service.
    EXPECT_EQ(consent_.Records().size(), 4u);
}

TEST_F(ConsentGateTest, FreshInstallWithoutNetworkGoesOnAndAsksAgainNextStart) {
    engine::Application::SetReachabilityOverride(false);
    Start();
    EXPECT_EQ(finished_, 1);
    // After a failed update the form step is not requested at all.
    EXPECT_THAT(Ops(), ElementsAre("update", "update_failed"));
    EXPECT_FALSE(ZarvoData::PopupConsentShowed());
    EXPECT_EQ(Errors(), 1u);

    engine::Application::SetReachabilityOverride(std::nullopt);
    Start();
    EXPECT_EQ(finished_, 2);
    // Records pile up over both starts, so the first two entries belong to the failed one and the
    // last four to the retry.
    EXPECT_THAT(Ops(), ElementsAre("update", "update_failed", "update", "update_done",
                                   "load_and_show_form", "form_not_required"));
    EXPECT_TRUE(ZarvoData::PopupConsentShowed());
}

TEST_F(ConsentGateTest, EachOutcomeFinishesExactlyOnceAndOnlyAnErrorFreePassIsRemembered) {
    struct Case {
        const char* name;
        bool eea;
        bool fails;
        bool formFails;
        int forms;
        bool remembered;
    };
    // A form that fails still lets the game go on, but it leaves the flag unset just as a failed
    // update does.
    const Case cases[] = {
        {"form in the EEA", true, false, false, 1, true},
        {"service error", true, true, false, 0, false},
        {"form fails", true, false, true, 0, false},
    };
    for (const Case& c : cases) {
        // The previous case may have set the flag, and with it set the gate would skip the
        // service.
        ZarvoData::SetPopupConsentShowed(false);
        finished_ = 0;
        // A new service per case starts with no forms shown, so the count can be compared directly
        // with the table.
        LocalConsentService fresh(time_, platform::LocalServiceThread::Mode::Stepped);
        fresh.AttachTo(services_);
        InstalledService<IConsentService>::Install(&fresh);
        auto outcome = fresh.outcome();
        outcome.eea = c.eea;
        outcome.fails = c.fails;
        outcome.formFails = c.formFails;
        fresh.SetOutcome(outcome);
        Start(10.0);
        EXPECT_EQ(finished_, 1) << c.name;
        EXPECT_EQ(fresh.formsShown(), c.forms) << c.name;
        EXPECT_EQ(ZarvoData::PopupConsentShowed(), c.remembered) << c.name;
        // Has to happen before the end of the loop body, where fresh is destroyed and the
        // installed pointer would dangle.
        InstalledService<IConsentService>::Install(&consent_);
        fresh.DetachFrom(services_);
    }
}

TEST_F(ConsentGateTest, TheUsersChoiceReachesTheAnalyticsServiceBeforeStartUpGoesOn) {
    using platform::AnalyticsConsent;
    struct Case {
        const char* name;
        bool eea;
        bool fails;
        bool formFails;
        // The user's answer on the form; nothing: it answers itself (with consent).
        std::optional<bool> answer;
        // What the analytics service was told; nothing: no consent call.
        std::optional<AnalyticsConsent> told;
    };
    // A form that cannot be loaded counts as a refusal, All(false), whereas a failed update leads
    // to no consent call at all. Only the refusal case answers by hand.
    const Case cases[] = {
        {"outside the EEA", false, false, false, std::nullopt, AnalyticsConsent::All(true)},
        {"consent on the form", true, false, false, std::nullopt, AnalyticsConsent::All(true)},
        {"refused on the form", true, false, false, false, AnalyticsConsent::All(false)},
        {"form fails to load", true, false, true, std::nullopt, AnalyticsConsent::All(false)},
        {"service error", true, true, false, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        ZarvoData::SetPopupConsentShowed(false);
        testing_support::TempDir dir;
        // Drops the instance left by earlier work, so that Initialize below sets up a new one with
        // this case's stack in place.
        FirebaseManager::ResetInstanceForTests();
        platform::LocalAnalyticsStack stack(dir.path().string(), time_,
                                            platform::LocalServiceThread::Mode::Stepped, services_);
        FirebaseManager::Instance().Initialize();
        // Gives the stepped analytics service time to start before the gate has something to tell
        // it.
        Seconds(1.0);
        LocalConsentService fresh(time_, platform::LocalServiceThread::Mode::Stepped);
        fresh.AttachTo(services_);
        InstalledService<IConsentService>::Install(&fresh);
        auto outcome = fresh.outcome();
        outcome.eea = c.eea;
        outcome.fails = c.fails;
        outcome.formFails = c.formFails;
        // The form waits for AnswerForm only where the table holds an answer; otherwise it would
        // stay open and the continuation would not come.
        outcome.formAnswersItself = !c.answer.has_value();
        fresh.SetOutcome(outcome);

        std::optional<AnalyticsConsent> toldWhenFinished;
        bool finished = false;
        ConsentGate gate;
        gate.StartConsentProgress([&] {
            finished = true;
            // Read inside the continuation, since a check after the wait alone could not tell
            // whether the consent call came before or after start-up went on.
            toldWhenFinished = stack.analytics().consent();
        });
        // The form must be up before it can be answered; the three seconds after the answer let
        // the result travel back.
        Seconds(1.0);
        if (c.answer) fresh.AnswerForm(*c.answer);
        Seconds(3.0);
        EXPECT_TRUE(finished) << c.name;
        EXPECT_EQ(toldWhenFinished, c.told) << c.name;
        EXPECT_EQ(stack.analytics().consent(), c.told) << c.name;

        // A later start skips the service and leaves the analytics service's setting alone.
        if (ZarvoData::PopupConsentShowed()) {
            // A value set by hand shows whether the later start repeats the old answer: in the
            // refusal case that would turn All(true) back into All(false).
            stack.analytics().SetConsent(AnalyticsConsent::All(true));
            Start();
            EXPECT_EQ(stack.analytics().consent(), AnalyticsConsent::All(true)) << c.name;
        }
        InstalledService<IConsentService>::Install(&consent_);
        fresh.DetachFrom(services_);
        // The manager is reset while this case's stack still exists; the stack goes at the end of
        // the loop body.
        FirebaseManager::ResetInstanceForTests();
    }
}

TEST_F(ConsentGateTest, NotEligibleOrNoServiceSkipsTheService) {
    ZarvoData::SetEligibleToShowAds(false);
    Start();
    EXPECT_EQ(finished_, 1);
    ZarvoData::SetEligibleToShowAds(true);
    // With a null service installed the gate has nobody to ask, and the continuation must run all
    // the same.
    InstalledService<IConsentService>::Install(nullptr);
    Start();
    EXPECT_EQ(finished_, 2);
    // The fixture's service was still installed during the first start, so the empty list shows
    // that an ineligible player causes no request.
    EXPECT_THAT(consent_.Records(), IsEmpty());
    // Skipping is not remembered as consent, so a later eligible start can still ask.
    EXPECT_FALSE(ZarvoData::PopupConsentShowed());
}

}  // namespace
