/*
 * Keeps notification channels and pending reminders in memory, mirrors them to a JSON file and
 * shows the reminders whose time has come. The constructor loads the file; after that the lists in
 * memory are the authority, and each change to channels_ or pending_ is followed by Save, which
 * rewrites the whole file. ShowDue moves a due reminder from pending_ to delivered_, which is not
 * saved and so covers this run alone. The helpers at the top start an external program for the
 * desktop notification. Nothing here takes a lock, so callers must keep their calls from
 * overlapping.
 */
#include "platform/notifications/LocalNotificationService.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/TimeSource.h"
#include "platform/StandInFile.h"

// Handed to the child as its environment, so it sees the same DBUS_SESSION_BUS_ADDRESS that
// NotifyDesktop checks for.
extern char** environ;

namespace platform {
namespace {

using nlohmann::json;

// The first executable of that name on PATH; empty when there is none.
std::string FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return {};
    std::stringstream dirs(path);
    for (std::string dir; std::getline(dirs, dir, ':');) {
        // An empty PATH element is skipped rather than read as the current directory:
        // "/usr/bin::/bin" searches two directories.
        if (dir.empty()) continue;
        std::string candidate = dir + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// A GVariant string literal: gdbus parses each argument as GVariant text.
std::string GVariantString(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        // A quote or backslash in the text would end or alter the literal, so each gets a
        // backslash in front: it's becomes 'it\'s'.
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
    }
    return out + "'";
}

// Starts `argv` with no shell and no standard input, reaps it on a thread of its own.
bool Spawn(const std::vector<std::string>& args) {
    // The pointers borrow the strings in `args`, which outlives the posix_spawn call. args[0] must
    // be a full path, since posix_spawn does not search PATH, and the array must end in a null
    // pointer.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Standard output is the driver's answer channel; the child's output goes to stderr.
    posix_spawn_file_actions_adddup2(&actions, 2, 1);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // True means only that the child was started; its exit status is collected below but not
    // looked at.
    if (rc != 0) return false;
    // Without a waitpid the ended child would stay a zombie. A detached thread does the waiting so
    // that the frame calling ShowDue is not held up, and it captures `pid` by value because this
    // function returns first. A wait interrupted by a signal is started again.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace

// Load runs in the body because it needs dataDir_ and fills the lists, which must exist by then.
LocalNotificationService::LocalNotificationService(const engine::TimeSource& time,
                                                   std::string dataDir, bool desktop)
    : time_(time), dataDir_(std::move(dataDir)), desktop_(desktop), notifier_(NotifyDesktop) {
    Load();
}

std::string LocalNotificationService::Path() const {
    return dataDir_ + "/" + kFileName;
}

void LocalNotificationService::RegisterNotificationChannel(const NotificationChannel& channel) {
    // Registering an id again replaces that channel in place, so ids stay unique here and the list
    // keeps its order.
    auto same = [&](const NotificationChannel& c) { return c.id == channel.id; };
    auto it = std::find_if(channels_.begin(), channels_.end(), same);
    if (it != channels_.end()) {
        *it = channel;
    } else {
        channels_.push_back(channel);
    }
    Save();
}

// Returns the new reminder's id, or 0 when the channel was never registered. The counter is raised
// before use, so the first id is 1 and 0 cannot be mistaken for a reminder. A fire time already
// past is accepted, and the next ShowDue shows it.
int LocalNotificationService::SendNotification(const LocalNotification& notification,
                                               const std::string& channelId) {
    auto known = [&](const NotificationChannel& c) { return c.id == channelId; };
    if (std::none_of(channels_.begin(), channels_.end(), known)) {
        engine::Log::Error("Notification not scheduled: no channel \"" + channelId + "\"");
        return 0;
    }
    pending_.push_back({++lastId_, channelId, notification});
    Save();
    return lastId_;
}

// A cancelled reminder is in neither list and so gives Unknown, as does one delivered in an
// earlier run.
NotificationStatus LocalNotificationService::CheckScheduledNotificationStatus(int id) const {
    for (const auto& n : pending_)
        if (n.id == id) return NotificationStatus::Scheduled;
    for (const auto& n : delivered_)
        if (n.id == id) return NotificationStatus::Delivered;
    return NotificationStatus::Unknown;
}

void LocalNotificationService::CancelAllNotifications() {
    // lastId_ is left as it is, so ids given out before the cancellation are not handed out again
    // in this run.
    pending_.clear();
    Save();
}

std::vector<ScheduledNotification> LocalNotificationService::PendingNotifications() const {
    return pending_;
}

void LocalNotificationService::ShowDue() {
    if (pending_.empty()) return;
    // Read once, so the whole pass judges every reminder by the same instant.
    const int64_t now = time_.UnixMillis();
    bool changed = false;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // A reminder is due at its exact time: with now at 5000, one set for 5000 is shown and one
        // for 5001 waits. Due reminders go out in list order, not by fire time.
        if (it->notification.fireUnixMillis > now) {
            ++it;
            continue;
        }
        // The notifier must not add or cancel reminders, because `it` points into pending_ while
        // it runs. An empty notifier is skipped, as calling it would throw. When the desktop does
        // not take the reminder, the log line stands in and the reminder still counts as
        // delivered.
        const bool onDesktop = desktop_ && notifier_ && notifier_(it->notification);
        engine::Log::Info(std::string(onDesktop ? "Notification shown: " : "Notification: ") +
                          it->notification.title + " - " + it->notification.text);
        // Copied before the erase destroys it; erase then returns the next element, which is why
        // this branch does not advance `it`.
        delivered_.push_back(*it);
        it = pending_.erase(it);
        changed = true;
    }
    if (changed) Save();
}

bool LocalNotificationService::NotifyDesktop(const LocalNotification& notification) {
    // Only a desktop session has a notification service to talk to.
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) return false;
    if (std::string notify = FindOnPath("notify-send"); !notify.empty()) {
        // The "--" ends the options, so a title that begins with a dash is still taken as text.
        // When notify-send is found its result is final, and gdbus is not tried after it.
        return Spawn({notify, "--app-name=Plumora", "--", notification.title, notification.text});
    }
    if (std::string gdbus = FindOnPath("gdbus"); !gdbus.empty()) {
        // The arguments follow the order of the Notify method. The 0 replaces no earlier
        // notification and the -1 leaves the timeout to the notification server. The empty array
        // and dictionary carry type annotations because GVariant cannot infer an element type from
        // nothing.
        return Spawn({gdbus, "call", "--session", "--dest", "org.freedesktop.Notifications",
                      "--object-path", "/org/freedesktop/Notifications", "--method",
                      "org.freedesktop.Notifications.Notify", GVariantString("Plumora"), "0",
                      GVariantString(""), GVariantString(notification.title),
                      GVariantString(notification.text), "@as []", "@a{sv} {}", "-1"});
    }
    return false;
}

void LocalNotificationService::Load() {
    // Damage costs what it touches: a bad entry is left out, a bad detail of an entry falls
    // back to its default, and every other reminder is kept.
    const StandInFile file(Path());
    json doc;
    if (!file.Read(doc, "the reminders start afresh")) return;
    const json* channels = nullptr;
    // An unusable channel list does not end the load; the pending reminders below are still read.
    if (file.List(doc, "", "channels", channels, "no channel is known")) {
        for (size_t i = 0; i < channels->size(); ++i) {
            const json& c = (*channels)[i];
            const std::string where = StandInFile::Item("channels", i);
            if (!c.is_object()) {
                file.Bad(where, "must be an object", "this channel is left out");
                continue;
            }
            NotificationChannel channel;
            if (!file.Text(c, where, "id", channel.id, "this channel is left out")) {
                // This report covers only an absent id. Either way a channel without a usable id
                // is dropped, since reminders refer to channels by id.
                if (!c.contains("id"))
                    file.Bad(where + ".id", "is missing", "this channel is left out");
                continue;
            }
            file.Text(c, where, "name", channel.name, "no name");
            // Starts from the channel's own default, which stands when the file gives no usable
            // number. The range 0 to 5 makes the narrowing back to int lossless.
            int64_t importance = channel.importance;
            file.WholeNumber(c, where, "importance", 0, 5, importance, "default importance (3)");
            channel.importance = static_cast<int>(importance);
            file.Text(c, where, "description", channel.description, "no description");
            channels_.push_back(std::move(channel));
        }
    }
    const json* pending = nullptr;
    if (!file.List(doc, "", "pending", pending, "no reminder is pending")) return;
    for (size_t i = 0; i < pending->size(); ++i) {
        const json& p = (*pending)[i];
        const std::string where = StandInFile::Item("pending", i);
        if (!p.is_object()) {
            file.Bad(where, "must be an object", "this reminder is left out");
            continue;
        }
        int64_t id = 0;
        int64_t fireAt = 0;
        // Both fields are needed: without an id the reminder cannot be asked about, and without a
        // time it can never come due. The upper bound keeps the id within int, and the lower bound
        // keeps 0 free for SendNotification's failure result.
        if (!file.WholeNumber(p, where, "id", 1, INT32_MAX, id, "this reminder is left out",
                              true) ||
            !file.WholeNumber(p, where, "fireAt", INT64_MIN, INT64_MAX, fireAt,
                              "this reminder is left out", true)) {
            continue;
        }
        ScheduledNotification n;
        n.id = static_cast<int>(id);
        n.notification.fireUnixMillis = fireAt;
        file.Text(p, where, "channel", n.channelId, "no channel");
        file.Text(p, where, "title", n.notification.title, "no title");
        file.Text(p, where, "text", n.notification.text, "no text");
        // Numbering continues above the highest id loaded: after ids 3 and 7 the next reminder
        // gets 8.
        lastId_ = std::max(lastId_, n.id);
        pending_.push_back(std::move(n));
    }
}

void LocalNotificationService::Save() const {
    json channels = json::array();
    for (const auto& c : channels_) {
        channels.push_back({{"id", c.id},
                            {"name", c.name},
                            {"importance", c.importance},
                            {"description", c.description}});
    }
    json pending = json::array();
    for (const auto& n : pending_) {
        pending.push_back({{"id", n.id},
                           {"channel", n.channelId},
                           {"title", n.notification.title},
                           {"text", n.notification.text},
                           {"fireAt", n.notification.fireUnixMillis}});
    }
    // Written beside and renamed over, so a kill mid-write leaves the old list whole.
    const std::string path = Path();
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << json{{"channels", channels}, {"pending", pending}}.dump(2) << '\n';
        if (!out) {
            engine::Log::Error(temp + ": cannot be written; the reminders are kept for this run");
            // The old file has not been touched at this point, and the lists in memory stay as
            // they are.
            return;
        }
    }
    // The block above has closed the stream, so its buffered text is written out before the file
    // takes its final name.
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        engine::Log::Error(path + ": cannot be replaced; the reminders are kept for this run");
    }
}

}  // namespace platform
