/*
 * Starts the analytics, messaging and remote-configuration services and sends the kit's events.
 * Init leads by way of the dependency check to OnDependencies, which starts the app, the fetch and
 * the message listeners; the fetch then goes through OnFetchEnded and Activate to OnActivated,
 * which sets _isFetchDone. Remote reads and events sit in coroutines that poll this flag, so an
 * early event is sent late rather than lost, unless the wait runs out. Service answers are queued
 * as AppMainThread jobs, and those that need the manager hold it through a Ref.
 */
#include "kit/FireBaseManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Routine.h"
#include "engine/save/PlayerPrefs.h"
#include "kit/AppMainThread.h"
#include "kit/common.h"
#include "platform/InstalledService.h"
#include "platform/analytics/IAnalyticsService.h"
#include "platform/messaging/IMessagingService.h"
#include "platform/permissions/IPermissionService.h"
#include "platform/permissions/LocalPermissionService.h"
#include "platform/remoteconfig/IRemoteConfigService.h"

using platform::InstalledService;

namespace Kestrin {
namespace {

platform::IAnalyticsService* Analytics() {
    return InstalledService<platform::IAnalyticsService>::Get();
}
platform::IRemoteConfigService* RemoteConfig() {
    return InstalledService<platform::IRemoteConfigService>::Get();
}

// Hands a service's answer to the main thread; it is dropped there when the manager has gone.
void OnMain(engine::Ref<FireBaseManager> self, std::function<void(FireBaseManager&)> work) {
    // self is tested inside the job and not when the answer arrives, so a manager destroyed
    // between the answer and the next run of the queue is caught too.
    AppMainThread::AddJob([self, work = std::move(work)] {
        if (FireBaseManager* manager = self.get()) work(*manager);
    });
}

// An empty text counts as blank, as the loop finds nothing to reject. The bytes are read as
// unsigned because std::isspace is undefined for most negative values.
bool IsBlank(const std::string& text) {
    for (unsigned char c : text) {
        if (!std::isspace(c)) return false;
    }
    return true;
}

}  // namespace

FireBaseManager::~FireBaseManager() = default;

// The listeners capture nothing of the manager, so they could go on logging after it has gone; the
// saved ids are what takes them off again.
void FireBaseManager::OnDestroy() {
    if (auto* messaging = InstalledService<platform::IMessagingService>::Get()) {
        for (int id : messagingListeners_)
            messaging->RemoveListener(id);
    }
    messagingListeners_.clear();
}

// _onActionDone says that the start is over, not that it succeeded: a missing service and a failed
// dependency check call it too. Without an analytics service it runs before Init returns;
// otherwise it runs later from a main-thread job, and not at all if the manager has gone by then.
void FireBaseManager::Init(std::function<void()> _onActionDone) {
    Debug::Log("[3rdLib]==========> Firebase start Init! <==========");
    platform::IAnalyticsService* analytics = Analytics();
    if (!analytics) {
        Debug::LogError("[3rdLib]==> Could not resolve all Firebase dependencies: " +
                        std::string("UnavailableMissing") + " <==");
        if (_onActionDone) _onActionDone();
        return;
    }
    engine::Ref<FireBaseManager> self(this);
    analytics->CheckAndFixDependencies(
        [self, done = std::move(_onActionDone)](platform::DependencyStatus status) {
            OnMain(self, [status, done](FireBaseManager& manager) {
                manager.OnDependencies(static_cast<int>(status), done);
            });
        });
}

void FireBaseManager::OnDependencies(int statusValue, std::function<void()> onActionDone) {
    const auto status = static_cast<platform::DependencyStatus>(statusValue);
    if (status != platform::DependencyStatus::Available) {
        Debug::LogError(std::string("[3rdLib]==> Could not resolve all Firebase dependencies: ") +
                        platform::DependencyStatusName(status) + " <==");
        if (onActionDone) onActionDone();
        return;
    }
    // The default app is initialised before the fetch and the listeners that follow it. The caller
    // is told before the permission question, so it need not wait for the player's answer.
    if (platform::IAnalyticsService* analytics = Analytics()) analytics->InitializeDefaultApp();
    InitializeFirebase();
    SubscribeMessaging();
    if (onActionDone) onActionDone();
    AskNotificationPermissionOnce();
}

void FireBaseManager::SubscribeMessaging() {
    auto* messaging = InstalledService<platform::IMessagingService>::Get();
    if (!messaging) return;
    engine::Ref<FireBaseManager> self(this);
    // The jobs capture copies of the strings, because they run after the listener has returned and
    // its reference arguments may be gone by then.
    messagingListeners_.push_back(messaging->AddTokenReceivedListener([](const std::string& token) {
        AppMainThread::AddJob([token] { Debug::Log("Received Registration Token: " + token); });
    }));
    messagingListeners_.push_back(
        messaging->AddMessageReceivedListener([](const std::string& from) {
            AppMainThread::AddJob([from] { Debug::Log("Received a new message from: " + from); });
        }));
}

// The saved number is 0 until the first request and 1 from then on. It is written without waiting
// for the answer, so a player who refuses is not asked again at the next start.
void FireBaseManager::AskNotificationPermissionOnce() {
    Ultility::common::request_permission_notify =
        engine::PlayerPrefs::GetInt(Ultility::common::REQUEST_PERMISSION_NOTIFY, 0);
    if (Ultility::common::request_permission_notify != 0) return;
    RequestNotificationPermission();
    Ultility::common::request_permission_notify = 1;
    engine::PlayerPrefs::SetInt(Ultility::common::REQUEST_PERMISSION_NOTIFY, 1);
}

void FireBaseManager::RequestNotificationPermission() {
    auto* permissions = InstalledService<platform::IPermissionService>::Get();
    if (!permissions) return;
    if (permissions->HasUserAuthorizedPermission(kNotificationPermission)) {
        Debug::Log("permission granted!!");
        return;
    }
    permissions->RequestUserPermission(
        kNotificationPermission,
        [](const std::string& permission, platform::IPermissionService::Answer answer) {
            AppMainThread::AddJob([permission, answer] {
                switch (answer) {
                    case platform::IPermissionService::Answer::Granted:
                        Debug::Log(permission + " PermissionCallbacks_PermissionGranted");
                        break;
                    case platform::IPermissionService::Answer::Denied:
                        Debug::Log(permission + " PermissionCallbacks_PermissionDenied");
                        break;
                    case platform::IPermissionService::Answer::DeniedAndDontAskAgain:
                        Debug::Log(permission + " PermissionDeniedAndDontAskAgain");
                        break;
                }
            });
        });
}

void FireBaseManager::InitializeFirebase() {
    FetchFireBase();
}

void FireBaseManager::FetchFireBase() {
    Debug::Log("Fetching data...");
    platform::IRemoteConfigService* remote = RemoteConfig();
    if (!remote) {
        Debug::LogError("[3rdLib]==> Fetch encountered an error <==");
        return;
    }
    engine::Ref<FireBaseManager> self(this);
    remote->Fetch(0.0, [self](platform::IRemoteConfigService::TaskResult result) {
        OnMain(self, [result](FireBaseManager& manager) {
            manager.OnFetchEnded(result.completed, result.faulted);
        });
    });
}

// The two flags choose only the log line; what happens next depends on the service's last fetch
// status. With completed false, for example, a cancelled fetch is logged, yet a last status of
// Success still leads on to Activate.
void FireBaseManager::OnFetchEnded(bool completed, bool faulted) {
    if (!completed) {
        Debug::Log("[3rdLib]==> Fetch canceled. <==");
    } else if (faulted) {
        Debug::Log("[3rdLib]==> Fetch encountered an error <==");
    } else {
        Debug::Log("[3rdLib]==> Fetch completed successfully! <==");
    }
    platform::IRemoteConfigService* remote = RemoteConfig();
    if (!remote) return;
    using Status = platform::IRemoteConfigService::LastFetchStatus;
    // Each early return leaves _isFetchDone false and starts no new fetch, so reads and events
    // that are waiting run on to their time limit unless FetchFireBase is called again.
    switch (remote->GetFetchInfo().lastFetchStatus) {
        case Status::Pending:
            Debug::Log("[3rdLib]==> Latest Fetch call still pending. <==");
            return;
        case Status::Failure:
            // The service tells no throttling apart, so every failure is an unknown one.
            Debug::Log("[3rdLib]==> Fetch failed for unknown reason <==");
            return;
        case Status::NoFetchYet:
            return;
        case Status::Success:
            break;
    }
    // The values count as ready once they are active: keys read before the activation has
    // finished would miss every fetched value.
    engine::Ref<FireBaseManager> self(this);
    remote->Activate([self](bool) { OnMain(self, [](FireBaseManager& m) { m.OnActivated(); }); });
}

void FireBaseManager::OnActivated() {
    platform::IRemoteConfigService* remote = RemoteConfig();
    if (!remote) return;
    // The flag and the key list are set in one call, so a coroutine resumed on this thread sees
    // both or neither. The flag without the keys would make reads report existing keys as missing.
    _isFetchDone = true;
    _keyConfigs = remote->GetKeys();
    Debug::Log("[3rdLib]==> Remote data loaded and ready (last fetch time " +
               remote->GetFetchInfo().fetchTime.ToIso() + ").<==");
}

// Calls waitOnDone at most once and only with a value: after a time-out or for an unknown key it
// just logs, so callers must not depend on being called back.
void FireBaseManager::GetValueRemoteAsync(
    const std::string& key, std::function<void(const std::string& value)> waitOnDone) {
    // The lambda captures nothing and takes all it needs as parameters: by-value parameters live
    // in the coroutine's frame, while captures would die with the temporary lambda at the end of
    // this statement.
    StartCoroutine([](FireBaseManager* self, std::string key,
                      std::function<void(const std::string&)> done) -> engine::Routine {
        // Steps of one second while the fetch is not done, six minutes at most.
        int waited = 0;
        while (!self->isFetchDOne() && waited < kFetchWaitLimitMs) {
            co_await engine::WaitForSecondsRealtime(kFetchWaitStepMs / 1000.0);
            waited += kFetchWaitStepMs;
        }
        // Steps of 1000 ms against a limit of 360000 ms make 360 waits at most. The test looks at
        // the time waited and not at the flag, so a fetch that ends during the 360th wait still
        // counts as timed out.
        if (waited >= kFetchWaitLimitMs) {
            Debug::LogError("[3rdLib]==>Fetch data " + key +
                            " fail, becuz time out! Check your network please!<==");
            co_return;
        }
        const auto& keys = self->_keyConfigs;
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            Debug::LogError("[3rdLib]==>Remote dont have key " + key + " !<==");
            co_return;
        }
        platform::IRemoteConfigService* remote = RemoteConfig();
        if (remote && done) done(remote->GetString(key));
    }(this, key, std::move(waitOnDone)));
}

void FireBaseManager::LogEventWithParameter(const std::string& event_name, Table hash) {
    StartCoroutine([](FireBaseManager* self, std::string name, Table hash) -> engine::Routine {
        int waited = 0;
        while (!self->isFetchDOne() && waited < kFetchWaitLimitMs) {
            co_await engine::WaitForSecondsRealtime(kFetchWaitStepMs / 1000.0);
            waited += kFetchWaitStepMs;
        }
        if (waited >= kFetchWaitLimitMs) {
            Debug::LogError("[3rdLib]==>Logevent " + name +
                            " fail, becuz time out! Check your network please!<==");
            co_return;
        }
        // An event without entries is not sent at all, so one that needs only its name must carry
        // some entry, as LogEventWithOneParam does.
        if (hash.empty()) co_return;
        std::vector<platform::AnalyticsParameter> parameters;
        for (const auto& [rawKey, rawValue] : hash) {
            const std::string key = Checker(rawKey);
            const std::string value = Checker(rawValue);
            parameters.emplace_back(key, value);
            Debug::Log("[3rdLib]==> LogEvent " + name + "- Key = " + key + " -  Value =" + value +
                       " <==");
        }
        if (platform::IAnalyticsService* analytics = Analytics())
            analytics->LogEvent(name, parameters);
    }(this, event_name, std::move(hash)));
}

// Works byte by byte: "Level 5!" becomes "Level_5" and "1.5" becomes "15". Only the space
// character turns into "_"; a tab is dropped. Testing for ASCII first keeps the locale from
// letting higher bytes through std::isalnum.
std::string FireBaseManager::Checker(const std::string& str) {
    std::string out;
    for (char c : str) {
        if (c == ' ') c = '_';
        const unsigned char u = static_cast<unsigned char>(c);
        const bool ascii = u < 0x80;
        if ((ascii && std::isalnum(u)) || c == '_' || c == '+' || c == '-') out += c;
    }
    return out;
}

void FireBaseManager::LogEventWithOneParam(const std::string& eventName) {
    Debug::Log("[3rdLib]==> LogEvent " + eventName + " <==");
    LogEventWithParameter(eventName, {Entry("value", 1)});
}

void FireBaseManager::LogEventLevel(int level, LEVEL_STATE_EVENT state) {
    LogEventWithParameter(LEVEL_STATE_EVENTName(state), {Entry("id_level", level)});
}

// Joins the parts into one id: "play", "home", 3 and "gold" give "play_home_3_gold". A negative
// level is left out while 0 is kept. Checker cleans the id later, when the event is sent.
void FireBaseManager::LogClick(const char* event, const std::string& name,
                               const std::string& screen, int level,
                               const std::string& customParam) {
    std::string id = name + "_" + screen;
    if (level >= 0) id += "_" + std::to_string(level);
    if (!IsBlank(customParam)) id += "_" + customParam;
    LogEventWithParameter(event, {Entry("id_click", id)});
}

void FireBaseManager::LogClickBtnEvent(const std::string& name, const std::string& screen,
                                       int level, const std::string& customParam) {
    LogClick("btn_click", name, screen, level, customParam);
}

void FireBaseManager::LogClickRewardBtnEvent(const std::string& name, const std::string& screen,
                                             int level, const std::string& customParam) {
    LogClick("reward_ad_on_click", name, screen, level, customParam);
}

void FireBaseManager::LogADEvent(AD_TYPE adType, AD_STATE adState, const std::string& adNetwork) {
    LogEventWithParameter("ad_event", {Entry("ad_" + adNetwork + "_load_stats",
                                             std::string("ad_") + AD_TYPEName(adType) + "_" +
                                                 AD_STATEName(adState))});
}

void FireBaseManager::LogEventClickAds(AD_TYPE adType, const std::string& adNetwork) {
    LogEventWithParameter("ad_event", {Entry("ad_" + adNetwork + "_load_stats",
                                             std::string("ad_") + AD_TYPEName(adType) + "_click")});
}

void FireBaseManager::LogADResumeEvent(AD_STATE adState, const std::string& adNetwork) {
    // Both fields are read before the block below overwrites them, so this report still carries
    // the type that was loaded. On a new manager, show turns into show_resume and is reported with
    // type open; after it, both fields are resume. States other than show and show_fail leave the
    // fields alone.
    const AD_TYPE type = _adTypeLoaded;
    const bool opening = adTypeShow == AD_TYPE::open;
    if (adState == AD_STATE::show || adState == AD_STATE::show_fail) {
        if (adState == AD_STATE::show) {
            adState = opening ? AD_STATE::show_open : AD_STATE::show_resume;
        } else {
            adState = opening ? AD_STATE::show_open_fail : AD_STATE::show_resume_fail;
        }
        _adTypeLoaded = AD_TYPE::resume;
        adTypeShow = AD_TYPE::resume;
    }
    LogADEvent(type, adState, adNetwork);
}

}  // namespace Kestrin
