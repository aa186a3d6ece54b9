#pragma once

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/LocalServiceThread.h"
#include "platform/permissions/IPermissionService.h"

namespace platform {

class LocalServices;

// The local stand-in for runtime permissions: the user answers every question after
// kAnswerSeconds with the configured answer (granted by default); a granted permission is held
// from then on. Every question asked is counted, for tests and the driver.
class LocalPermissionService : public IPermissionService {
public:
    static constexpr double kAnswerSeconds = 0.5;

    LocalPermissionService(const engine::TimeSource& time, LocalServiceThread::Mode mode);
    ~LocalPermissionService() override;

    bool HasUserAuthorizedPermission(const std::string& permission) const override;
    void RequestUserPermission(const std::string& permission, AnswerCallback answered) override;

    // How the user answers from now on.
    void SetAnswer(Answer answer);
    // The permission is held (or not) from now on, as if set in the device's settings.
    void SetGranted(const std::string& permission, bool granted);
    // Keeps the granted permissions in `path` from now on (read now, written on every change),
    // as a device remembers them from one launch to the next. A file that cannot be read as
    // written gives one logged error and nothing granted.
    void PersistIn(const std::string& path);
    // The permissions asked for, in order.
    std::vector<std::string> Requests() const;

    void AttachTo(LocalServices& services);
    void DetachFrom(LocalServices& services);
    LocalServiceThread& thread() { return thread_; }

private:
    // With the lock held.
    void SaveLocked() const;

    mutable std::mutex mutex_;
    std::string file_;
    Answer answer_ = Answer::Granted;
    std::set<std::string> granted_;
    std::vector<std::string> requests_;
    LocalServiceThread thread_;  // last: stopped first
};

// "PermissionGranted", "PermissionDenied", "PermissionDeniedAndDontAskAgain".
const char* PermissionAnswerName(IPermissionService::Answer answer);

}  // namespace platform
