#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kit/AD_STATE.h"
#include "kit/AD_TYPE.h"
#include "kit/IChildLib.h"
#include "kit/LEVEL_STATE_EVENT.h"
#include "kit/Singleton.h"
#include "tools/Debug.h"

namespace Kestrin {

// The kit's own door to the analytics, remote-configuration and messaging service: it starts
// the service, fetches the remote values once, answers remote values by key, asks once for the
// notification permission and sends the kit's events. Reads and events wait (in steps of one
// second, six minutes at most) until the fetched values are ready. The services answer on
// threads of their own; every answer reaches this manager through AppMainThread.
class FireBaseManager : public Singleton<FireBaseManager>, public IChildLib {
public:
    // An event's entries, in order, as text (see Entry).
    using Table = std::vector<std::pair<std::string, std::string>>;
    template <class T>
    static std::pair<std::string, std::string> Entry(const std::string& key, const T& value) {
        return {key, Debug::ToText(value)};
    }

    // Reads and events give up after this many milliseconds of waiting for the fetch.
    static constexpr int kFetchWaitLimitMs = 360000;
    static constexpr int kFetchWaitStepMs = 1000;
    static constexpr const char* kNotificationPermission = "android.permission.POST_NOTIFICATIONS";

    ~FireBaseManager() override;

    void Init(std::function<void()> _onActionDone) override;
    void InitializeFirebase();
    void FetchFireBase();

    // Calls `waitOnDone` with the remote value of `key` once the fetched values are ready.
    void GetValueRemoteAsync(const std::string& key,
                             std::function<void(const std::string& value)> waitOnDone);

    void LogEventWithOneParam(const std::string& eventName);
    void LogEventWithParameter(const std::string& event_name, Table hash);
    void LogEventLevel(int level, LEVEL_STATE_EVENT state);
    void LogClickBtnEvent(const std::string& name, const std::string& screen, int level,
                          const std::string& customParam);
    void LogClickRewardBtnEvent(const std::string& name, const std::string& screen, int level,
                                const std::string& customParam);
    void LogADEvent(AD_TYPE adType, AD_STATE adState, const std::string& adNetwork);
    void LogEventClickAds(AD_TYPE adType, const std::string& adNetwork);
    void LogADResumeEvent(AD_STATE adState, const std::string& adNetwork);

    // Blanks become "_"; everything but digits, ASCII letters, "_", "+" and "-" goes.
    static std::string Checker(const std::string& str);

    bool isFetchDOne() const { return _isFetchDone; }

    // Kind of the app-open advert being loaded, used in the ad manager's reports.
    AD_TYPE _adTypeLoaded = AD_TYPE::open;
    // Kind of the app-open advert being shown.
    AD_TYPE adTypeShow = AD_TYPE::resume;
    // The keys present in the activated remote values.
    std::vector<std::string> _keyConfigs;

    const char* typeName() const override { return "FireBaseManager"; }

protected:
    void OnDestroy() override;

private:
    void OnDependencies(int status, std::function<void()> onActionDone);
    void OnFetchEnded(bool completed, bool faulted);
    void OnActivated();
    void SubscribeMessaging();
    void AskNotificationPermissionOnce();
    void RequestNotificationPermission();
    void LogClick(const char* event, const std::string& name, const std::string& screen, int level,
                  const std::string& customParam);

    bool _isFetchDone = false;
    std::vector<int> messagingListeners_;
};

}  // namespace Kestrin
