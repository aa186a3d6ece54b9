/*
 * Keeps one reminder component alive across scenes and renews the reminder at start and at every
 * pause. Awake settles which component lives and loads the saved permission question before Start
 * makes the first attempt. That attempt either schedules the reminder or asks for the permission,
 * at most once.
 */
#include "services/BasicNotifications.h"

#include "data/LanguageManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/save/PlayerPrefs.h"
#include "kit/common.h"
#include "platform/InstalledService.h"
#include "platform/notifications/INotificationService.h"
#include "platform/permissions/IPermissionService.h"
#include "tools/Debug.h"

engine::Ref<BasicNotifications> BasicNotifications::_instant;

namespace {

constexpr int64_t kMillisPerHour = 3'600'000;

platform::LocalNotification Reminder() {
    platform::LocalNotification n;
    n.title = Kestrin::LanguageManager::Translate("Plumora");
    n.text = Kestrin::LanguageManager::Translate(
        "Hello my friend, today you haven't played Plumora yet, play it now!");
    // With a cap of 24, the reminder fires 24 * 3,600,000 = 86,400,000 milliseconds from now.
    n.fireUnixMillis = engine::Engine::Get().clock().UnixMillis() +
                       static_cast<int64_t>(Ultility::common::noti_capping_time) * kMillisPerHour;
    return n;
}

}  // namespace

BasicNotifications* BasicNotifications::Instant() {
    if (!_instant.get()) _instant = engine::GameObject::FindObjectOfType<BasicNotifications>();
    return _instant.get();
}

void BasicNotifications::Awake() {
    BasicNotifications* live = _instant.get();
    // A second component on another object removes its whole object and returns before it can
    // replace the live one.
    if (live && live != this && &live->gameObject() != &gameObject()) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    _instant = this;
    engine::GameObject::DontDestroyOnLoad(&gameObject());
    // The kit's analytics manager reads the saved question at its start; the game reads it here
    // so that the question is asked once without the kit too.
    if (engine::PlayerPrefs::GetInt(Ultility::common::REQUEST_PERMISSION_NOTIFY, 0) != 0) {
        Ultility::common::request_permission_notify = 1;
    }
}

void BasicNotifications::Start() {
    onTouchSendNativeNotification();
}

void BasicNotifications::OnApplicationPause(bool paused) {
    if (paused) onTouchSendNativeNotification();
}

void BasicNotifications::OnDestroy() {
    // A destroyed duplicate must not clear the reference to the component that lives on.
    if (_instant.get() == this) _instant = nullptr;
}

void BasicNotifications::onTouchSendNativeNotification() {
    auto* permissions = platform::InstalledService<platform::IPermissionService>::Get();
    auto* notifications = platform::InstalledService<platform::INotificationService>::Get();
    if (!permissions || !notifications) return;
    if (permissions->HasUserAuthorizedPermission(kPermission)) {
        Debug::Log("permission granted!!");
        notifications->RegisterNotificationChannel(
            {kChannelId, "Default Chanel", 3, "Generic notification"});
        const platform::LocalNotification reminder = Reminder();
        const int id = notifications->SendNotification(reminder, kChannelId);
        // A Scheduled status means the new reminder is pending, perhaps beside older ones.
        // Cancelling drops it too, so the same reminder, with the same fire time, is sent again.
        if (notifications->CheckScheduledNotificationStatus(id) ==
            platform::NotificationStatus::Scheduled) {
            // Only the newest reminder may stay pending.
            notifications->CancelAllNotifications();
            notifications->SendNotification(reminder, kChannelId);
        }
        return;
    }
    if (Ultility::common::request_permission_notify != 0) return;
    // Marked in memory and in the preferences before asking, so an unanswered question also counts
    // as asked. No callback is passed: once permission is granted, the next start or pause
    // schedules the reminder.
    Ultility::common::request_permission_notify = 1;
    engine::PlayerPrefs::SetInt(Ultility::common::REQUEST_PERMISSION_NOTIFY, 1);
    permissions->RequestUserPermission(kPermission, nullptr);
}
