/*
 * Checks how analytics events and remote values travel through the manager when the dependency
 * check and the remote-config fetch succeed, fail or never answer. Events logged before the fetch
 * is done are held back, so tests let seconds pass before they look at what arrived. The fetch
 * outcome is set on the local service, usually before StartAndFetch, and may change while the
 * manager runs. The last tests cover the notification permission, whose request is remembered in
 * saved values across starts.
 */
#include "kit/FireBaseManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/save/PlayerPrefs.h"
#include "kit/common.h"
#include "tests/kit/KitFixture.h"

namespace {

using Kestrin::FireBaseManager;
using platform::LocalRemoteConfigService;

class KitFireBaseManagerTest : public kit_testing::KitFixture {
protected:
    // The manager is made but not started, so a test can still set the fetch outcome or the
    // dependency status first.
    KitFireBaseManagerTest() {
        manager_ = engine::GameObject::Create("FireBaseManager")->AddComponent<FireBaseManager>();
    }

    void Serve(LocalRemoteConfigService::FetchOutcome fetch,
               platform::RemoteConfigValues values = {}) {
        LocalRemoteConfigService::ConfigChange change;
        change.values = std::move(values);
        change.fetch = fetch;
        stack_.remoteConfig().SetConfig(change);
    }

    // Init and the seconds that cover the dependency check, the fetch and the activation.
    void StartAndFetch() {
        manager_->Init([this] { ++ready_; });
        Seconds(2.0);
    }

    // Flattens the events of one name, in the order recorded, to name=value texts, so a single
    // comparison covers count, order and content.
    std::vector<std::string> Texts(const std::string& event) {
        std::vector<std::string> out;
        for (const auto& e : Events(event)) {
            for (const auto& p : e.parameters)
                out.push_back(p.name() + "=" + p.stringValue());
        }
        return out;
    }

    FireBaseManager* manager_ = nullptr;
    int ready_ = 0;
};

TEST_F(KitFireBaseManagerTest, AnEventWaitsForTheFetchAndIsSentOnceItSucceeds) {
    Serve(LocalRemoteConfigService::FetchOutcome::Never);
    StartAndFetch();
    // Init reports ready without waiting for the fetch.
    EXPECT_EQ(1, ready_);
    manager_->LogEventLevel(3, LEVEL_STATE_EVENT::win_level);
    Seconds(30.0);
    EXPECT_TRUE(Events("win_level").empty());
    EXPECT_FALSE(manager_->isFetchDOne());

    Serve(LocalRemoteConfigService::FetchOutcome::Success);
    // No second Init is needed: the running manager picks up the new outcome and releases the held
    // event.
    Seconds(3.0);
    EXPECT_TRUE(manager_->isFetchDOne());
    EXPECT_EQ((std::vector<std::string>{"id_level=3"}), Texts("win_level"));
    // Further time must not send it again.
    Seconds(5.0);
    EXPECT_EQ(1u, Events("win_level").size());
}

TEST_F(KitFireBaseManagerTest, WithoutASuccessfulFetchAnEventIsDroppedAfterSixMinutes) {
    Serve(LocalRemoteConfigService::FetchOutcome::Failure);
    StartAndFetch();
    EXPECT_TRUE(Logged("[3rdLib]==> Fetch encountered an error <=="));
    manager_->LogEventWithOneParam("tutorial_done");
    const std::string timeout =
        "[3rdLib]==>Logevent tutorial_done fail, becuz time out! Check your network please!<==";
    // The limit is 360 s from the logging call: at 355 s the event is still held, at 365 s it has
    // been given up with an error line.
    Seconds(355.0);
    EXPECT_FALSE(LoggedError(timeout));
    Seconds(10.0);
    EXPECT_TRUE(LoggedError(timeout));
    EXPECT_TRUE(Events("tutorial_done").empty());
}

TEST_F(KitFireBaseManagerTest, AnEmptyTableSendsNothing) {
    StartAndFetch();
    manager_->LogEventWithParameter("x", {});
    // Takes the same route with one entry, which shows that x is missing because of its empty
    // table and not for lack of time.
    manager_->LogEventWithParameter("y", {FireBaseManager::Entry("a", 1)});
    Seconds(3.0);
    EXPECT_TRUE(Events("x").empty());
    EXPECT_EQ(1u, Events("y").size());
}

TEST_F(KitFireBaseManagerTest, KeysAndValuesAreSanitisedBeforeTheyAreSent) {
    // Spaces become underscores, letters, digits, plus and minus stay, and the punctuation and the
    // bytes outside ASCII used here are dropped. Nothing but punctuation leaves an empty text.
    EXPECT_EQ("Level_10", FireBaseManager::Checker("Level 10!"));
    EXPECT_EQ("a_b+c-d", FireBaseManager::Checker("a b+c-d"));
    EXPECT_EQ("caf", FireBaseManager::Checker("caf\xc3\xa9\xe2\x82\xac"));
    EXPECT_EQ("", FireBaseManager::Checker("!?.,;"));

    StartAndFetch();
    manager_->LogEventWithParameter("level_note",
                                    {FireBaseManager::Entry("note text", "Level 10!")});
    Seconds(2.0);
    EXPECT_EQ((std::vector<std::string>{"note_text=Level_10"}), Texts("level_note"));
    EXPECT_TRUE(Logged("[3rdLib]==> LogEvent level_note- Key = note_text -  Value =Level_10 <=="));
}

TEST_F(KitFireBaseManagerTest, TheKitsEventsCarryTheirNamedEntries) {
    StartAndFetch();
    // The last part of id_click is the number or the extra text: 4 with a blank text gives
    // play_home_4, and -1 with car gives shop_home_car. The blank text and the -1 are left out.
    manager_->LogClickBtnEvent("play", "home", 4, "  ");
    manager_->LogClickBtnEvent("shop", "home", -1, "car");
    manager_->LogClickRewardBtnEvent("skip", "game", 2, "");
    manager_->LogADEvent(AD_TYPE::inter, AD_STATE::load_done, "AppLovin");
    // An empty network name is put in as it is, hence the two underscores in ad__load_stats.
    manager_->LogADEvent(AD_TYPE::banner, AD_STATE::load, "");
    manager_->LogEventClickAds(AD_TYPE::reward, "AppLovin");
    Seconds(2.0);
    EXPECT_EQ((std::vector<std::string>{"id_click=play_home_4", "id_click=shop_home_car"}),
              Texts("btn_click"));
    EXPECT_EQ((std::vector<std::string>{"id_click=skip_game_2"}), Texts("reward_ad_on_click"));
    EXPECT_EQ((std::vector<std::string>{"ad_AppLovin_load_stats=ad_inter_load_done",
                                        "ad__load_stats=ad_banner_load",
                                        "ad_AppLovin_load_stats=ad_reward_click"}),
              Texts("ad_event"));
}

TEST_F(KitFireBaseManagerTest, TheResumeEventNamesTheOpeningOrTheResumeShow) {
    StartAndFetch();
    // The first show is named after the opening advert and switches both type fields to resume, so
    // the failure logged next is named after the resume advert without the caller changing
    // anything.
    manager_->adTypeShow = AD_TYPE::open;
    manager_->LogADResumeEvent(AD_STATE::show, "LocalTest");
    EXPECT_EQ(AD_TYPE::resume, manager_->adTypeShow);
    EXPECT_EQ(AD_TYPE::resume, manager_->_adTypeLoaded);
    manager_->LogADResumeEvent(AD_STATE::show_fail, "LocalTest");
    Seconds(2.0);
    EXPECT_EQ((std::vector<std::string>{"ad_LocalTest_load_stats=ad_open_show_open",
                                        "ad_LocalTest_load_stats=ad_resume_show_resume_fail"}),
              Texts("ad_event"));
}

TEST_F(KitFireBaseManagerTest, ARemoteValueIsAnsweredOnceTheFetchedValuesAreActive) {
    Serve(LocalRemoteConfigService::FetchOutcome::Success, {{"FORCE_UPDATE", std::string("{}")}});
    std::vector<std::string> answers;
    // Asked before Init, so both requests have to wait for the values. The unknown key gets an
    // error line and no callback, so a caller must not depend on being answered.
    manager_->GetValueRemoteAsync("FORCE_UPDATE",
                                  [&](const std::string& v) { answers.push_back(v); });
    manager_->GetValueRemoteAsync("MISSING", [&](const std::string& v) { answers.push_back(v); });
    StartAndFetch();
    Seconds(2.0);
    EXPECT_EQ((std::vector<std::string>{"{}"}), answers);
    EXPECT_TRUE(LoggedError("[3rdLib]==>Remote dont have key MISSING !<=="));
    EXPECT_TRUE(Logged("[3rdLib]==> Fetch completed successfully! <=="));
}

TEST_F(KitFireBaseManagerTest, AFailedDependencyCheckIsLoggedAndTheLibraryStillReportsReady) {
    // Init still reports ready after the failed check, but no fetch is started.
    stack_.analytics().SetDependencyStatus(platform::DependencyStatus::UnavailableMissing);
    StartAndFetch();
    EXPECT_EQ(1, ready_);
    EXPECT_TRUE(LoggedError(
        "[3rdLib]==> Could not resolve all Firebase dependencies: UnavailableMissing <=="));
    EXPECT_FALSE(Logged("Fetching data..."));
}

TEST_F(KitFireBaseManagerTest, TheNotificationPermissionIsAskedOnlyOnTheFirstStart) {
    StartAndFetch();
    EXPECT_EQ(1u, permissions_.Requests().size());
    EXPECT_EQ(1, engine::PlayerPrefs::GetInt(Ultility::common::REQUEST_PERMISSION_NOTIFY, 0));
    EXPECT_EQ(1, Ultility::common::request_permission_notify);
    EXPECT_TRUE(
        Logged("android.permission.POST_NOTIFICATIONS PermissionCallbacks_PermissionGranted"));
    EXPECT_TRUE(Logged("Received Registration Token: local-registration-token"));

    // The next start of the game: the saved values stay, the manager is new.
    engine::GameObject::Destroy(&manager_->gameObject());
    Frames(1);
    // This copy in memory outlives the manager, so it is cleared by hand to stand for a new
    // process; the 1 checked below then comes from the saved value.
    Ultility::common::request_permission_notify = 0;
    manager_ = engine::GameObject::Create("FireBaseManager")->AddComponent<FireBaseManager>();
    StartAndFetch();
    EXPECT_EQ(1u, permissions_.Requests().size());
    EXPECT_EQ(1, Ultility::common::request_permission_notify);
}

TEST_F(KitFireBaseManagerTest, AHeldPermissionIsNotAskedFor) {
    // Has to be set before the start, because that is when the permission is looked at.
    permissions_.SetGranted(FireBaseManager::kNotificationPermission, true);
    StartAndFetch();
    EXPECT_TRUE(permissions_.Requests().empty());
    EXPECT_TRUE(Logged("permission granted!!"));
}

}  // namespace
