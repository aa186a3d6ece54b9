#pragma once

#include <functional>
#include <optional>

#include "platform/store/AppUpdateInfo.h"
#include "platform/store/ReviewInfo.h"
#include "platform/store/StoreError.h"

namespace platform {

// The application store's services: the in-app review and the in-app update. Calls are made
// and answered on the main thread; each answers exactly once.
class IStoreService {
public:
    virtual ~IStoreService() = default;

    using ReviewInfoDone =
        std::function<void(std::optional<ReviewInfo> info, std::optional<StoreError> error)>;
    using Done = std::function<void(std::optional<StoreError> error)>;
    using UpdateInfoDone =
        std::function<void(std::optional<AppUpdateInfo> info, std::optional<StoreError> error)>;

    // Asks for permission to launch a review flow.
    virtual void RequestReviewFlow(ReviewInfoDone onDone) = 0;
    // Shows the store's review dialog; answers when it is gone. Like the real stores it says
    // nothing of what the player did, only whether the flow itself failed.
    virtual void LaunchReviewFlow(const ReviewInfo& info, Done onDone) = 0;
    // What the store offers for this installation.
    virtual void RequestAppUpdateInfo(UpdateInfoDone onDone) = 0;
    // Starts the immediate update; a successful one replaces the running application and never
    // answers.
    virtual void StartImmediateUpdate(const AppUpdateInfo& info, bool allowAssetPackDeletion,
                                      Done onDone) = 0;
};

}  // namespace platform
