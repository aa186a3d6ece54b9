/*
 * Exercises the local store in stepped mode, where requests are answered through callbacks while
 * the test moves time forward. The store's own version is 1.2, and a JSON file in a temporary
 * directory tells it which version is on offer. Problems surface in two ways: a bad update file is
 * logged as an error, while a refused update or an unknown review permission reaches the callback
 * as a StoreError.
 */
#include "platform/store/LocalStoreService.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "platform/LocalServices.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace {

using platform::AppUpdateInfo;
using platform::LocalStoreService;
using platform::StoreError;

class LocalStoreServiceTest : public testing_support::EngineFixture {
protected:
    // The store is attached to services_, which the engine runs, so time passed in a test reaches
    // it. Clearing the log drops lines written during set-up.
    LocalStoreServiceTest()
        : services_(time_),
          store_(time_, platform::LocalServiceThread::Mode::Stepped, dir_.path().string(), "1.2") {
        engine_.AddSystem(&services_);
        store_.AttachTo(services_);
        engine::Log::ClearHistory();
    }
    // Undoes the set-up in reverse while the members are still alive, since they are destroyed
    // only after this body ends.
    ~LocalStoreServiceTest() override {
        store_.DetachFrom(services_);
        engine_.RemoveSystem(&services_);
    }
    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // text is written out before the next request reads it.
    void Offer(const std::string& text) {
        std::ofstream(dir_.File(LocalStoreService::kUpdateFileName)) << text;
    }
    int Errors() {
        int n = 0;
        for (const auto& line : engine::Log::History())
            n += line.level == engine::LogLevel::Error;
        return n;
    }

    // Declared before store_, whose constructor takes this directory's path.
    testing_support::TempDir dir_;
    platform::LocalServices services_;
    LocalStoreService store_;
};

TEST_F(LocalStoreServiceTest, TheUpdateFileOffersOnlyAHigherVersion) {
    struct Case {
        const char* file;
        bool available;
        int errors;
    };
    const Case cases[] = {
        {nullptr, false, 0},
        {R"({"availableVersion": "1.10"})", true, 0},
        {R"({"availableVersion": "1.2.0"})", false, 0},
        {R"({"availableVersion": "1.1.9"})", false, 0},
        {R"({"availableVersion": 3})", false, 1},
        {R"({"availableVersion": "soon"})", false, 1},
        {"not json", false, 1},
    };
    for (const Case& c : cases) {
        // Removes the previous case's file, so the nullptr case really runs without one. Where
        // there is nothing to remove, the failure is ignored.
        std::remove(dir_.File(LocalStoreService::kUpdateFileName).c_str());
        if (c.file) Offer(c.file);
        engine::Log::ClearHistory();
        std::optional<AppUpdateInfo> answer;
        store_.RequestAppUpdateInfo(
            [&](std::optional<AppUpdateInfo> info, std::optional<StoreError>) { answer = info; });
        Seconds(0.5);
        // Even an unreadable file must produce an answer, one with updateAvailable false, and not
        // just an error.
        ASSERT_TRUE(answer) << (c.file ? c.file : "no file");
        EXPECT_EQ(answer->updateAvailable, c.available) << (c.file ? c.file : "no file");
        EXPECT_EQ(Errors(), c.errors) << (c.file ? c.file : "no file");
    }
}

TEST_F(LocalStoreServiceTest, AnImmediateUpdateIsRefusedOrCancelledNeverPerformed) {
    Offer(R"({"availableVersion": "2.0"})");
    for (bool cancelled : {false, true}) {
        LocalStoreService::Outcome outcome = store_.outcome();
        outcome.updateCancelled = cancelled;
        store_.SetOutcome(outcome);
        std::optional<StoreError> error;
        // Counts the calls because error alone could not show a callback that ran twice.
        int answers = 0;
        store_.StartImmediateUpdate(store_.ReadUpdateFile(), false,
                                    [&](std::optional<StoreError> e) {
                                        error = e;
                                        ++answers;
                                    });
        Seconds(1.0);
        EXPECT_EQ(answers, 1);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code,
                  cancelled ? StoreError::kUpdateCancelled : StoreError::kUpdateRefused);
    }
}

TEST_F(LocalStoreServiceTest, AReviewPermissionServesOneDialogThatThePlayerAnswers) {
    LocalStoreService::Outcome outcome = store_.outcome();
    // With this off, the dialog must stay open through the ten seconds below until
    // AnswerReviewDialog closes it.
    outcome.dialogAnswersItself = false;
    store_.SetOutcome(outcome);
    std::optional<platform::ReviewInfo> info;
    store_.RequestReviewFlow(
        [&](std::optional<platform::ReviewInfo> i, std::optional<StoreError>) { info = i; });
    Seconds(0.5);
    ASSERT_TRUE(info);
    int done = 0;
    store_.LaunchReviewFlow(*info, [&](std::optional<StoreError> e) {
        EXPECT_FALSE(e);
        ++done;
    });
    Seconds(10);
    EXPECT_TRUE(store_.ReviewDialogShowing());
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(store_.AnswerReviewDialog(false));
    Frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(store_.ReviewDialogShowing());
    // With no dialog showing there is nothing to answer, so the call reports false.
    EXPECT_FALSE(store_.AnswerReviewDialog(true));
    // A permission the store never gave fails.
    std::optional<StoreError> failed;
    store_.LaunchReviewFlow({9999}, [&](std::optional<StoreError> e) { failed = e; });
    Frames(2);
    EXPECT_TRUE(failed);
}

}  // namespace
