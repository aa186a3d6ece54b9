#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

// Schedules the one local reminder, asking for the notification permission first when needed.
// A single component that survives scene changes. The permission is asked for once per
// installation: the question is remembered under the saved key the service kit uses, so a
// player who said no is not asked again.
class BasicNotifications : public engine::Component {
public:
    static constexpr const char* kPermission = "android.permission.POST_NOTIFICATIONS";
    static constexpr const char* kChannelId = "channel_id";

    // The live component; searched for in the scene when none is recorded.
    static BasicNotifications* Instant();

    // Schedules the reminder noti_capping_time hours from now as the only one pending, or, without
    // the permission, asks for it when it was never asked for.
    void onTouchSendNativeNotification();

    const char* typeName() const override { return "BasicNotifications"; }

protected:
    void Awake() override;
    // The game offers the reminder itself: at every start (the first start asks for the
    // permission) and whenever the player leaves it, so the reminder stands a day after the
    // last time played.
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    static engine::Ref<BasicNotifications> _instant;
};
