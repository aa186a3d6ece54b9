/*
 * Checks when the update controller asks the store about an update and what StartUpdate then does.
 * The controller compares its own version with the latest version from remote configuration, and
 * turns to the store only if its own is lower. Check() arranges the configuration and creates the
 * controller, after which the test lets time pass until Loading() ends. The store's records show
 * which requests were made, and notUpdated_ counts the reports that there is nothing to update.
 */
#include "services/InAppUpdateController.h"

#include <gtest/gtest.h>

#include <fstream>

#include "analytics/RemoteConfigManager.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "platform/InstalledService.h"
#include "platform/store/LocalStoreService.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace {

using platform::InstalledService;
using platform::IStoreService;
using platform::LocalRemoteConfigService;
using platform::LocalStoreService;

// The update check against the local remote configuration and a local store whose update file
// offers version 1.10.
class InAppUpdateControllerTest : public testing_support::AnalyticsFixture {
protected:
    // The clock, the directory and services_ come from the base fixture, so they exist before
    // store_ and outlive it. The store is at 1.2 and is offered 1.10, so it would report an update
    // whenever asked.
    InAppUpdateControllerTest() : store_(time_, Mode::Stepped, dir_.path().string(), "1.2") {
        store_.AttachTo(services_);
        previous_ = InstalledService<IStoreService>::Install(&store_);
        std::ofstream(dir_.File(LocalStoreService::kUpdateFileName))
            << R"({"availableVersion": "1.10"})";
    }
    // Puts the earlier store back before store_ is destroyed, so nothing finds it through
    // InstalledService afterwards.
    ~InAppUpdateControllerTest() override {
        InstalledService<IStoreService>::Install(previous_);
        store_.DetachFrom(services_);
    }

    // The remote latest version (fetched after `fetchSeconds`, or failing), then the
    // controller with its own version.
    InAppUpdateController* Check(const std::string& own, const std::string& latest,
                                 LocalRemoteConfigService::FetchOutcome fetch =
                                     LocalRemoteConfigService::FetchOutcome::Success,
                                 double fetchSeconds = 0.5) {
        // The configuration has to be in place before the two initialising calls below, which set
        // off the fetch that uses it.
        remote().SetConfig(
            {.values = platform::RemoteConfigValues{{"zarvo_latest_version", latest}},
             .fetch = fetch,
             .fetchSeconds = fetchSeconds});
        RemoteConfigManager::InitializeRemoteConfig();
        FirebaseManager::Instance().Initialize();
        auto* update = engine::GameObject::Create("update")->AddComponent<InAppUpdateController>();
        // Set after AddComponent but before any frame runs, so the check the controller makes
        // later sees this version.
        update->ownVersion = own;
        update->_onAppNotUpdated.Add([this] { ++notUpdated_; });
        return update;
    }
    // Counts a record once even if both its operation and its callback match.
    int Count(const std::string& opOrCallback) {
        int n = 0;
        for (const auto& r : store_.Records())
            n += (r.op == opOrCallback || r.callback == opOrCallback) ? 1 : 0;
        return n;
    }

    LocalStoreService store_;
    IStoreService* previous_ = nullptr;
    int notUpdated_ = 0;
};

// Compared as text, "1.10" would sort before "1.2" and no update would be looked for. Compared by
// parts, 2 < 10 sends the controller to the store.
TEST_F(InAppUpdateControllerTest, OwnVersionOnePointTwoIsLowerThanOnePointTenSoTheStoreIsAsked) {
    InAppUpdateController* update = Check("1.2", "1.10");
    Seconds(3);
    EXPECT_FALSE(update->Loading());
    EXPECT_EQ(Count("request_update"), 1);
    EXPECT_TRUE(update->isUpdateAvailable());
    // The desktop store refuses the immediate update: the error line, and nothing else.
    update->StartUpdate();
    Seconds(1);
    EXPECT_EQ(Count("start_update"), 1);
    // A refused update is a different result from having none, so the listener must stay silent.
    EXPECT_EQ(notUpdated_, 0);
    const std::vector<std::string> errors = ErrorLines();
    EXPECT_NE(std::find(errors.begin(), errors.end(), "There's an error while self update app"),
              errors.end());
}

TEST_F(InAppUpdateControllerTest, AnEqualVersionAsksNoStoreAndStartUpdateReportsNoUpdate) {
    // 1.10 and 1.10.0 are equal because the missing part counts as zero. The store would have
    // offered 1.10 to its own 1.2, so the absence of a request shows that the controller decided
    // by itself.
    InAppUpdateController* update = Check("1.10", "1.10.0");
    Seconds(3);
    EXPECT_FALSE(update->Loading());
    EXPECT_EQ(Count("request_update"), 0);
    update->StartUpdate();
    Frames(1);
    EXPECT_EQ(notUpdated_, 1);
    EXPECT_EQ(Count("start_update"), 0);
}

TEST_F(InAppUpdateControllerTest, StartUpdateWhileTheFetchIsPendingWaitsForTheCheck) {
    InAppUpdateController* update =
        Check("1.10", "1.10", LocalRemoteConfigService::FetchOutcome::Success, 4.0);
    Frames(1);
    // Called once, with the fetch still about four seconds from done. After two seconds nothing
    // may be reported; after six the same call must have been answered, without a second one.
    update->StartUpdate();
    Seconds(2);
    EXPECT_TRUE(update->Loading());
    EXPECT_EQ(notUpdated_, 0);
    Seconds(4);
    EXPECT_FALSE(update->Loading());
    EXPECT_EQ(notUpdated_, 1);
}

TEST_F(InAppUpdateControllerTest, AFailedFetchReadsTheOwnVersionAndLooksForNoUpdate) {
    // The failed fetch must keep 9.0 from reaching the controller. Reading its own version instead
    // makes both sides equal, so the store is not asked.
    InAppUpdateController* update = Check(engine::Application::version(), "9.0",
                                          LocalRemoteConfigService::FetchOutcome::Failure);
    Seconds(4);
    EXPECT_FALSE(update->Loading());
    EXPECT_EQ(Count("request_update"), 0);
    EXPECT_FALSE(update->isUpdateAvailable());
}

TEST_F(InAppUpdateControllerTest, AVersionThatIsNoNumberIsLoggedAndLooksForNoUpdate) {
    InAppUpdateController* update = Check("1.2", "latest");
    Seconds(3);
    EXPECT_FALSE(update->Loading());
    EXPECT_EQ(Count("request_update"), 0);
    // The unreadable version costs exactly one error line, and loading still ends instead of
    // hanging.
    EXPECT_EQ(ErrorLines().size(), 1u);
}

}  // namespace
