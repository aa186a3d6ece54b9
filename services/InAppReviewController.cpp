/*
 * Obtains the review permission at start, so the dialog can open promptly when StartReview is
 * called. The routine waits for that answer, launches the flow and waits for its end; if there is
 * no permission or store, or the flow fails, it opens the store page instead.
 */
#include "services/InAppReviewController.h"

#include "engine/app/Application.h"
#include "platform/InstalledService.h"
#include "platform/store/IStoreService.h"
#include "tools/Debug.h"

namespace {

platform::IStoreService* Store() {
    return platform::InstalledService<platform::IStoreService>::Get();
}

}  // namespace

void InAppReviewController::Start() {
    platform::IStoreService* store = Store();
    if (!store) return;
    _requesting = true;
    // The answer may arrive after this component is destroyed; the reference then yields null and
    // the callback returns.
    engine::Ref<InAppReviewController> self(this);
    store->RequestReviewFlow([self](std::optional<platform::ReviewInfo> info,
                                    std::optional<platform::StoreError> error) {
        InAppReviewController* review = self.get();
        if (!review) return;
        if (error) Debug::LogError(error->ToText());
        review->_playReviewInfo = info;
        review->_requesting = false;
    });
}

void InAppReviewController::StartReview() {
    StartCoroutine(ReviewRoutine());
}

engine::Routine InAppReviewController::ReviewRoutine() {
    while (_requesting)
        co_await engine::NextFrame();
    platform::IStoreService* store = Store();
    if (!_playReviewInfo || !store) {
        OpenGooglePlay();
        co_return;
    }
    const platform::ReviewInfo info = *_playReviewInfo;
    // Cleared before the launch, so results of an earlier flow cannot end the wait below.
    flowDone_ = false;
    flowFailed_ = false;
    engine::Ref<InAppReviewController> self(this);
    store->LaunchReviewFlow(info, [self](std::optional<platform::StoreError> error) {
        InAppReviewController* review = self.get();
        if (!review) return;
        if (error) Debug::LogError(error->ToText());
        review->flowFailed_ = error.has_value();
        review->flowDone_ = true;
    });
    while (!flowDone_)
        co_await engine::NextFrame();
    // A permission serves one flow; without a new one, another StartReview goes to the store page.
    _playReviewInfo.reset();
    if (flowFailed_) OpenGooglePlay();
}

std::string InAppReviewController::StorePageLink() {
    return kStorePagePrefix + engine::Application::identifier();
}

void InAppReviewController::OpenGooglePlay() {
    engine::Application::OpenURL(StorePageLink());
}
