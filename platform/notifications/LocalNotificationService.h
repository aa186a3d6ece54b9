#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "platform/notifications/INotificationService.h"

namespace engine {
class TimeSource;
}

namespace platform {

// The local stand-in for the device's notifications. Channels and pending reminders are kept
// in "notifications.json" in the data directory, written on every change, so a reminder set in
// one launch is still pending in the next. As an engine system it looks at the clock once a
// frame: a reminder that has come due while the game runs is shown - through the desktop's
// notification service when one runs (notify-send, else D-Bus through gdbus; never a shell)
// and showing is allowed, otherwise in the log - and leaves the pending list.
class LocalNotificationService : public INotificationService, public engine::EngineSystem {
public:
    static constexpr const char* kFileName = "notifications.json";

    // `desktop`: show due reminders on the desktop where possible (windowed runs); otherwise
    // they are only logged.
    LocalNotificationService(const engine::TimeSource& time, std::string dataDir, bool desktop);

    void RegisterNotificationChannel(const NotificationChannel& channel) override;
    int SendNotification(const LocalNotification& notification,
                         const std::string& channelId) override;
    NotificationStatus CheckScheduledNotificationStatus(int id) const override;
    void CancelAllNotifications() override;
    std::vector<ScheduledNotification> PendingNotifications() const override;

    const std::vector<NotificationChannel>& channels() const { return channels_; }
    // The reminders shown so far in this run, in order.
    const std::vector<ScheduledNotification>& delivered() const { return delivered_; }
    // Shows what is due now (what PollEvents does each frame).
    void ShowDue();

    void PollEvents() override { ShowDue(); }

    // How a due reminder reaches the desktop; tests replace it. Answers whether it was shown.
    using DesktopNotifier = std::function<bool(const LocalNotification& notification)>;
    void SetDesktopNotifier(DesktopNotifier notifier) { notifier_ = std::move(notifier); }
    // Spawns notify-send, or gdbus, when a session bus is there to talk to.
    static bool NotifyDesktop(const LocalNotification& notification);

private:
    void Load();
    void Save() const;
    std::string Path() const;

    const engine::TimeSource& time_;
    const std::string dataDir_;
    const bool desktop_;
    DesktopNotifier notifier_;
    std::vector<NotificationChannel> channels_;
    std::vector<ScheduledNotification> pending_;
    std::vector<ScheduledNotification> delivered_;
    int lastId_ = 0;
};

}  // namespace platform
