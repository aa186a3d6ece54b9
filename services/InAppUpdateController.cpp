/*
 * Decides whether a newer version of the game exists and, on request, runs the store's immediate
 * update. Two coroutines do the work and meet in shared flags: the check holds _loading until it
 * ends, and the update run waits for that before it reads the check's result. Each store call
 * answers through a callback that sets its own flag, and the coroutine polls that flag once per
 * frame. The store is looked up afresh by each coroutine, and a missing store counts as no update.
 */
#include "services/InAppUpdateController.h"

#include "analytics/FirebaseManager.h"
#include "engine/app/Application.h"
#include "platform/InstalledService.h"
#include "platform/store/DottedVersion.h"
#include "platform/store/IStoreService.h"
#include "startup/ZarvoData.h"
#include "tools/Debug.h"

namespace {

platform::IStoreService* Store() {
    return platform::InstalledService<platform::IStoreService>::Get();
}

// A failed fetch counts as settled too, so the check goes on without remote values instead of
// waiting for a success that may not come.
bool RemoteConfigSettled() {
    FirebaseManager& firebase = FirebaseManager::Instance();
    return firebase.IsRemoteConfigFetched() || firebase.IsRemoteConfigFetchError();
}

}  // namespace

void InAppUpdateController::Start() {
    // Set here, not in the routine, so that a StartUpdate in the same frame already waits.
    _loading = true;
    StartCoroutine(CheckForUpdate());
}

engine::Routine InAppUpdateController::CheckForUpdate() {
    while (!RemoteConfigSettled())
        co_await engine::NextFrame();
    const std::string own = ownVersion.empty() ? engine::Application::version() : ownVersion;
    // Without a remote value the own version stands in for the latest: own 1.4 is then compared
    // with 1.4, is not lower, and the store is not asked.
    const std::string latest = ZarvoFoundation::ZarvoData::LatestVersion().value_or(own);
    const auto ownParsed = platform::DottedVersion::Parse(own);
    const auto latestParsed = platform::DottedVersion::Parse(latest);
    if (!ownParsed || !latestParsed) {
        // Nothing sensible to compare: no update is looked for.
        Debug::LogError("Update check: \"" + (!ownParsed ? own : latest) +
                        "\" is no dotted version number; no update is looked for");
    } else if (*ownParsed < *latestParsed) {
        if (platform::IStoreService* store = Store()) {
            // Cleared before the request, because an answer given during the call itself would
            // otherwise be wiped and the loop below would wait forever.
            storeAnswered_ = false;
            engine::Ref<InAppUpdateController> self(this);
            store->RequestAppUpdateInfo([self](std::optional<platform::AppUpdateInfo> info,
                                               std::optional<platform::StoreError> error) {
                // The component may be gone by the time the store answers, so the callback reaches
                // it through the reference and gives up when that is empty.
                InAppUpdateController* update = self.get();
                if (!update) return;
                if (error) Debug::LogError(error->ToText());
                if (info) {
                    update->_appUpdateInfoResult = info;
                    update->_isUpdateAvailable = info->updateAvailable;
                }
                // Set last and on an error as well: the waiting coroutine goes on once it sees
                // this flag, so the result must already be stored.
                update->storeAnswered_ = true;
            });
            while (!storeAnswered_)
                co_await engine::NextFrame();
        }
    }
    _loading = false;
}

void InAppUpdateController::StartUpdate() {
    StartCoroutine(RunUpdate());
}

engine::Routine InAppUpdateController::RunUpdate() {
    while (_loading)
        co_await engine::NextFrame();
    platform::IStoreService* store = Store();
    if (!_isUpdateAvailable || !_appUpdateInfoResult || !store) {
        _onAppNotUpdated.Invoke();
        co_return;
    }
    // Reset for each run, so that the answer to an earlier attempt cannot end this wait.
    updateReturned_ = false;
    engine::Ref<InAppUpdateController> self(this);
    store->StartImmediateUpdate(*_appUpdateInfoResult, false,
                                [self](std::optional<platform::StoreError> error) {
                                    InAppUpdateController* update = self.get();
                                    if (!update) return;
                                    if (error) Debug::Log(error->ToText());
                                    update->updateReturned_ = true;
                                });
    while (!updateReturned_)
        co_await engine::NextFrame();
    // A successful immediate update replaces the running game and never comes back here.
    Debug::LogError("There's an error while self update app");
}
