/*
 * Drives a LocalConsentService on a virtual clock through its two steps: an info update, then a
 * form step that is asked for when the update gave no error. The service runs in stepped mode and
 * is attached to a LocalServices, so answers come as the test advances the clock and calls Update
 * with the new time. The first test also goes through the JSON functions that change the
 * configured outcome and list the service's records. The second walks a table of region, failures
 * and form answers and compares the data use consent that results.
 */
#include "platform/consent/LocalConsentService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/VirtualTimeSource.h"
#include "platform/LocalServices.h"
#include "platform/consent/LocalConsentDriver.h"

namespace {

using platform::ConsentError;
using platform::LocalConsentService;
using testing::ElementsAre;

// Member order matters: time_ is built first because the other two are given it, and service_ is
// destroyed before both.
class LocalConsentServiceTest : public ::testing::Test {
protected:
    LocalConsentServiceTest()
        : time_(engine::LocalDateTime{2026, 12, 23, 9, 0, 0, 0}),
          services_(time_),
          service_(time_, platform::LocalServiceThread::Mode::Stepped) {
        service_.AttachTo(services_);
    }
    // The destructor body runs while both members are still alive, so services_ is not left
    // holding a service that has gone.
    ~LocalConsentServiceTest() override { service_.DetachFrom(services_); }

    // The clock moves first, so that Update works with the new time and not with that of the step
    // before.
    void Advance(double seconds) {
        time_.Advance(seconds);
        services_.Update(time_.RealSeconds());
    }

    // Update then form step; the answers as "ok" / the error code, in order.
    std::vector<std::string> Pass() {
        // The callbacks write into this local through a reference, so both answers must come
        // before Pass returns; the ten half-second steps below give them 5 s.
        std::vector<std::string> answers;
        auto note = [&answers](std::optional<ConsentError> e) {
            answers.push_back(e ? std::to_string(e->code) : "ok");
        };
        service_.RequestConsentInfoUpdate({}, [&, note](std::optional<ConsentError> e) {
            note(e);
            // A failed update ends the pass here, so it yields one entry, while a good one yields
            // two.
            if (!e) service_.LoadAndShowConsentFormIfRequired(note);
        });
        for (int i = 0; i < 10; ++i)
            Advance(0.5);
        return answers;
    }

    engine::VirtualTimeSource time_;
    platform::LocalServices services_;
    LocalConsentService service_;
};

TEST_F(LocalConsentServiceTest, AnswersOnTheMainThreadAsConfigured) {
    EXPECT_FALSE(service_.CanRequestAds());  // nothing known yet
    EXPECT_THAT(Pass(), ElementsAre("ok", "ok"));
    EXPECT_TRUE(service_.CanRequestAds());
    // The form step answers "ok" even when no form was needed, so the count tells the two
    // situations apart.
    EXPECT_EQ(service_.formsShown(), 0);

    using nlohmann::json;
    json answer;
    std::string error;
    ASSERT_TRUE(platform::ApplyConsentCommand(
        service_, json::parse(R"({"cmd":"consent","config":{"eea":true,"fails":false}})"), answer,
        error));
    EXPECT_THAT(Pass(), ElementsAre("ok", "ok"));
    // Nobody calls AnswerForm here: the form answers itself under the outcome in use.
    EXPECT_EQ(service_.formsShown(), 1);
    EXPECT_TRUE(service_.CanRequestAds());

    // This command has no "cmd" key and is still accepted.
    ASSERT_TRUE(platform::ApplyConsentCommand(service_, json::parse(R"({"config":{"fails":true}})"),
                                              answer, error));
    EXPECT_THAT(Pass(), ElementsAre(std::to_string(ConsentError::kInternalError)));

    // "fails" is valid here but "eea" is not; the command is taken whole or not at all, so "fails"
    // must stay true from the command before.
    EXPECT_FALSE(platform::ApplyConsentCommand(
        service_, json::parse(R"({"config":{"fails":false,"eea":"yes"}})"), answer, error));
    EXPECT_NE(error.find("config.eea"), std::string::npos);
    EXPECT_TRUE(service_.outcome().fails);

    // The records span the three passes above: the first pass's update comes first, the failed
    // update of the last pass comes last.
    json ads = json::array();
    platform::AppendConsentRecords(service_, ads);
    ASSERT_FALSE(ads.empty());
    EXPECT_EQ(ads[0]["service"], "consent");
    EXPECT_EQ(ads[0]["op"], "update");
    EXPECT_EQ(ads[0]["format"], "consent");
    EXPECT_EQ(ads[1]["callback"], "update_done");
    EXPECT_EQ(ads.back()["callback"], "update_failed");
}

TEST_F(LocalConsentServiceTest, TheUsersDataUseChoiceFollowsTheRegionAndTheFormsAnswer) {
    using platform::DataUseConsent;
    // fails stops the update, formFails only the form after it. That decides the result in the
    // EEA: a failed form leaves Denied, a failed update leaves Unknown.
    struct Case {
        const char* name;
        bool eea;
        bool fails;
        bool formFails;
        // The user's answer on the form; nothing: the form is left unanswered.
        std::optional<bool> answer;
        DataUseConsent expected;
    };
    const Case cases[] = {
        {"outside the EEA", false, false, false, std::nullopt, DataUseConsent::Granted},
        {"consent on the form", true, false, false, true, DataUseConsent::Granted},
        {"refused on the form", true, false, false, false, DataUseConsent::Denied},
        {"form on screen, unanswered", true, false, false, std::nullopt, DataUseConsent::Denied},
        {"form failed to load", true, false, true, std::nullopt, DataUseConsent::Denied},
        {"update failed", true, true, false, std::nullopt, DataUseConsent::Unknown},
    };
    for (const Case& c : cases) {
        LocalConsentService fresh(time_, platform::LocalServiceThread::Mode::Stepped);
        fresh.AttachTo(services_);
        EXPECT_EQ(fresh.GetDataUseConsent(), DataUseConsent::Unknown) << c.name;
        // Reads the outcome, changes it and sets it back, so that fields outside the table keep
        // their defaults.
        auto outcome = fresh.outcome();
        outcome.eea = c.eea;
        outcome.fails = c.fails;
        outcome.formFails = c.formFails;
        // With a form that answered itself, the unanswered row could not be tested.
        outcome.formAnswersItself = false;
        fresh.SetOutcome(outcome);
        fresh.RequestConsentInfoUpdate({}, [&fresh](std::optional<ConsentError> e) {
            if (!e) fresh.LoadAndShowConsentFormIfRequired([](std::optional<ConsentError>) {});
        });
        for (int i = 0; i < 4; ++i)
            Advance(0.5);
        // AnswerForm returning true shows that the four steps above were enough to bring the form
        // up.
        if (c.answer) {
            EXPECT_TRUE(fresh.AnswerForm(*c.answer)) << c.name;
            Advance(0.5);
        }
        EXPECT_EQ(fresh.GetDataUseConsent(), c.expected) << c.name;
        // services_ outlives this round's service, so it must let go of it before the loop body
        // ends.
        fresh.DetachFrom(services_);
    }
}

}  // namespace
