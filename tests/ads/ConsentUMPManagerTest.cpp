/*
 * Checks the order in which UMPManager runs its three actions around the consent form: pause,
 * resume and the final callback. Init starts one pass and lets five seconds go by, while Mark tags
 * the pause and resume steps with how far the service's records had got at that moment. The
 * records and the form count grow over a whole test, so each pass is measured from where the
 * previous one ended.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ads/UMPManager.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "platform/InstalledService.h"
#include "platform/LocalServices.h"
#include "platform/consent/LocalConsentService.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::IConsentService;
using platform::InstalledService;
using platform::LocalConsentService;
using testing::ElementsAre;

class ConsentUMPManagerTest : public testing_support::EngineFixture {
protected:
    ConsentUMPManagerTest()
        : services_(time_), consent_(time_, platform::LocalServiceThread::Mode::Stepped) {
        engine_.AddSystem(&services_);
        consent_.AttachTo(services_);
        previous_ = InstalledService<IConsentService>::Install(&consent_);
        manager_ = engine::GameObject::Create("UMPManager")->AddComponent<UMPManager>();
    }
    ~ConsentUMPManagerTest() override {
        engine::Application::SetReachabilityOverride(std::nullopt);
        InstalledService<IConsentService>::Install(previous_);
        consent_.DetachFrom(services_);
        engine_.RemoveSystem(&services_);
    }

    // Runs InitUMP; each action notes itself and whether the form step had been asked for /
    // had answered at that moment.
    void Init() {
        // Taken before InitUMP, so that Mark does not mistake an earlier pass's form step for this
        // one's.
        from_ = consent_.Records().size();
        manager_->InitUMP([this] { steps_.push_back("callback"); },
                          [this] { steps_.push_back(Mark("pause")); },
                          [this] { steps_.push_back(Mark("resume")); });
        Seconds(5.0);
    }

    // Adds a suffix for what the records show at the moment of the call: "resume+asked+answered"
    // means the form step had been requested and had ended. A bare "pause" means that neither had
    // happened yet.
    std::string Mark(const std::string& step) const {
        bool asked = false;
        bool answered = false;
        const auto records = consent_.Records();
        for (size_t i = from_; i < records.size(); ++i) {
            const auto& r = records[i];
            asked = asked || r.op == "load_and_show_form";
            // The form step can end in three ways, and each of them counts as answered.
            answered = answered || r.callback == "form_not_required" ||
                       r.callback == "form_answered" || r.callback == "form_failed";
        }
        return step + (asked ? "+asked" : "") + (answered ? "+answered" : "");
    }

    platform::LocalServices services_;
    LocalConsentService consent_;
    IConsentService* previous_ = nullptr;
    UMPManager* manager_ = nullptr;
    std::vector<std::string> steps_;
    size_t from_ = 0;  // the records of the current Init start here
};

TEST_F(ConsentUMPManagerTest, PausesBeforeTheFormStepAndResumesAfterItWithOrWithoutAForm) {
    for (bool eea : {false, true}) {
        steps_.clear();
        auto outcome = consent_.outcome();
        outcome.eea = eea;
        consent_.SetOutcome(outcome);
        // The form count is not reset between the two passes, so the expectation is relative to
        // it.
        const int forms = consent_.formsShown();
        Init();
        // The same sequence holds without a form: outside the EEA the game is still paused and
        // then resumed.
        EXPECT_THAT(steps_, ElementsAre("pause", "resume+asked+answered", "callback")) << eea;
        EXPECT_EQ(consent_.formsShown(), forms + (eea ? 1 : 0)) << eea;
    }
    EXPECT_EQ(UMPManager::Instance, manager_);
}

TEST_F(ConsentUMPManagerTest, AFailedUpdateGoesOnWithoutPausing) {
    engine::Application::SetReachabilityOverride(false);
    Init();
    // Pause and resume belong to the form step, which a failed update does not reach.
    EXPECT_THAT(steps_, ElementsAre("callback"));
}

TEST_F(ConsentUMPManagerTest, TestModeShowsTheFormAsInTheEeaOnListedDevicesOnly) {
    struct Case {
        std::vector<std::string> ids;
        int forms;
    };
    manager_->_isDebug = true;
    int forms = 0;
    // The second list has the matching id in second place, so a match is not limited to the first
    // entry.
    for (const Case& c : {Case{{"another-device"}, 0}, Case{{"x", "LOCAL-TEST-DEVICE"}, 1}}) {
        manager_->_testDeviceIds = c.ids;
        Init();
        // A running total, to match the service's count: 0 after the first list, 1 after the
        // second.
        forms += c.forms;
        EXPECT_EQ(consent_.formsShown(), forms);
    }
    // The first record comes from the pass with the unlisted device: the EEA setting was requested
    // there too, but no form was shown.
    EXPECT_TRUE(consent_.Records().front().debugEea);
}

}  // namespace
