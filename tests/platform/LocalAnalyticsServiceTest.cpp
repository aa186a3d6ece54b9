/*
 * Exercises a local analytics service that appends each call it receives to a file as one JSON
 * line, numbered and stamped with virtual time. Calls are read back from disk straight after they
 * are made, while the dependency check is answered later by the service's worker. That worker runs
 * in stepped mode, so a test moves the clock first and then steps the thread, either directly or
 * through LocalServices::Update, which also drains the main-thread work.
 */
#include "platform/analytics/LocalAnalyticsService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "engine/core/VirtualTimeSource.h"
#include "platform/LocalServices.h"
#include "tests/support/TempDir.h"

namespace {

using platform::DependencyStatus;
using platform::LocalAnalyticsService;
using platform::LocalServiceThread;
using testing::ElementsAre;

class LocalAnalyticsServiceTest : public testing::Test {
protected:
    // Reads the file afresh on each call, and gives an empty list when it cannot be opened. The
    // tests call it without stepping the worker, so a line has to be on disk by the time the
    // logging call returns.
    std::vector<std::string> FileLines() const {
        std::vector<std::string> lines;
        std::ifstream in(dir_.File(LocalAnalyticsService::kFileName));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // Members are built in this order and destroyed in reverse. The service takes the directory
    // and the clock in its constructor, so both must be declared before it.
    testing_support::TempDir dir_;
    engine::VirtualTimeSource time_{engine::LocalDateTime{2026, 12, 23, 9, 0, 0, 0}};
    platform::LocalServices services_{time_};
    // The last argument sets the dependency check: the status it gives and the 0.5 seconds it
    // takes.
    LocalAnalyticsService service_{dir_.path().string(),
                                   time_,
                                   LocalServiceThread::Mode::Stepped,
                                   {DependencyStatus::Available, 0.5}};
};

TEST_F(LocalAnalyticsServiceTest, TheFileHoldsEveryCallExactlyAsReceived) {
    service_.SetCrashCollectionEnabled(true);
    // Later lines carry "t":0.25, while the line already written keeps 0.0. A quarter is exact in
    // binary, so the text compares exactly.
    time_.Advance(0.25);
    service_.LogEvent("ad_impression",
                      {{"ad_platform", "AppLovin"}, {"level", 12}, {"value", 0.5}, {"none", ""}});
    // The value is text and stays quoted in the file, unlike the integer parameter 12 above, which
    // is written bare.
    service_.SetUserProperty("last_level", "12");
    service_.LogEvent("empty", {});
    service_.InitializeDefaultApp();

    EXPECT_THAT(
        FileLines(),
        ElementsAre(
            R"({"seq":1,"t":0.0,"call":"crash_collection","enabled":true})",
            R"({"seq":2,"t":0.25,"call":"log_event","name":"ad_impression","params":[)"
            R"({"name":"ad_platform","type":"string","value":"AppLovin"},)"
            R"({"name":"level","type":"int","value":12},)"
            R"({"name":"value","type":"double","value":0.5},)"
            R"({"name":"none","type":"string","value":""}]})",
            R"({"seq":3,"t":0.25,"call":"set_user_property","name":"last_level","value":"12"})",
            R"({"seq":4,"t":0.25,"call":"log_event","name":"empty","params":[]})",
            R"({"seq":5,"t":0.25,"call":"default_app"})"));
    // Two of the five calls were events, and one without parameters counts as well.
    auto events = service_.ReceivedEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].parameters.size(), 4u);
    EXPECT_EQ(events[0].parameters[1].intValue(), 12);
}

TEST_F(LocalAnalyticsServiceTest, AConsentSettingIsWrittenWithEachKindAndKeptAsTheLatest) {
    EXPECT_FALSE(service_.consent().has_value());
    time_.Advance(7.25);
    platform::AnalyticsConsent mixed = platform::AnalyticsConsent::All(true);
    // One kind differs from the other three, so a value written under the wrong name would show up
    // in the first line.
    mixed.adPersonalization = false;
    service_.SetConsent(mixed);
    service_.SetConsent(platform::AnalyticsConsent::All(false));

    EXPECT_THAT(
        FileLines(),
        ElementsAre(R"({"seq":1,"t":7.25,"call":"set_consent","analytics_storage":"granted",)"
                    R"("ad_storage":"granted","ad_user_data":"granted",)"
                    R"("ad_personalization":"denied"})",
                    R"({"seq":2,"t":7.25,"call":"set_consent","analytics_storage":"denied",)"
                    R"("ad_storage":"denied","ad_user_data":"denied",)"
                    R"("ad_personalization":"denied"})"));
    EXPECT_EQ(service_.consent(), platform::AnalyticsConsent::All(false));
}

TEST_F(LocalAnalyticsServiceTest, TheFileGrowsAcrossRuns) {
    service_.SetUserProperty("a", "1");
    {
        // A second service opens the same directory while the first still exists. Two lines at the
        // end mean that opening the file did not truncate it.
        LocalAnalyticsService next(dir_.path().string(), time_, LocalServiceThread::Mode::Stepped);
        next.SetUserProperty("b", "2");
    }
    EXPECT_EQ(FileLines().size(), 2u);
}

TEST_F(LocalAnalyticsServiceTest, TheDependencyCheckAnswersOnItsThreadWithTheStatusThen) {
    std::vector<DependencyStatus> answers;
    std::thread::id answeredOn;
    service_.CheckAndFixDependencies([&](DependencyStatus status) {
        answers.push_back(status);
        answeredOn = std::this_thread::get_id();
    });
    // Set after the question but before the answer falls due. The callback must get this status,
    // not the Available in force when it was asked.
    service_.SetDependencyStatus(DependencyStatus::UnavailableUpdating);

    // At 0.4 seconds the 0.5 second check is not yet due; the further 0.1 brings it to the limit,
    // and the step then answers.
    time_.Advance(0.4);
    service_.thread().Step(time_.RealSeconds());
    EXPECT_TRUE(answers.empty());
    time_.Advance(0.1);
    service_.thread().Step(time_.RealSeconds());
    EXPECT_THAT(answers, ElementsAre(DependencyStatus::UnavailableUpdating));
    // Stepped mode still uses a separate worker. Step returns after the due jobs have run, which
    // is why the test can read what the callback wrote without a lock.
    EXPECT_NE(answeredOn, std::this_thread::get_id());
}

TEST_F(LocalAnalyticsServiceTest, ContinuationsRunOnTheMainThreadWhenTheQueueIsDrained) {
    service_.AttachTo(services_);
    std::vector<std::string> order;
    // The callback runs on the worker and only queues the continuation. The single Update below
    // has to step the worker first and drain the queue afterwards for both to happen.
    service_.CheckAndFixDependencies(
        [&](DependencyStatus) { service_.RunOnMainThread([&] { order.push_back("continued"); }); });
    time_.Advance(0.5);
    services_.Update(time_.RealSeconds());
    EXPECT_THAT(order, ElementsAre("continued"));
    // The service is destroyed before services_, which is declared earlier, so it is taken off the
    // list while both still exist.
    service_.DetachFrom(services_);
}

}  // namespace
