#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A channel reminders are posted on (importance 3 is the default importance).
struct NotificationChannel {
    std::string id;
    std::string name;
    int importance = 3;
    std::string description;
};

// A reminder: what it says and when it is shown.
struct LocalNotification {
    std::string title;
    std::string text;
    // When it fires, milliseconds since 1970-01-01 UTC.
    int64_t fireUnixMillis = 0;
};

// A scheduled reminder, as the service keeps it.
struct ScheduledNotification {
    int id = 0;
    std::string channelId;
    LocalNotification notification;
};

enum class NotificationStatus { Unknown, Scheduled, Delivered };

// The device's local notifications: channels, scheduling, the pending list. Main thread.
class INotificationService {
public:
    virtual ~INotificationService() = default;

    virtual void RegisterNotificationChannel(const NotificationChannel& channel) = 0;
    // Schedules `notification` on the channel; answers its id, or 0 when the channel is unknown.
    virtual int SendNotification(const LocalNotification& notification,
                                 const std::string& channelId) = 0;
    virtual NotificationStatus CheckScheduledNotificationStatus(int id) const = 0;
    virtual void CancelAllNotifications() = 0;
    virtual std::vector<ScheduledNotification> PendingNotifications() const = 0;
};

}  // namespace platform
