#pragma once

#include <functional>
#include <string>

namespace platform {

// The device's runtime permissions ("android.permission.POST_NOTIFICATIONS", say): whether the
// application holds one, and asking the user for it. Calls may come from any thread; answers
// arrive on the service's own thread.
class IPermissionService {
public:
    virtual ~IPermissionService() = default;

    enum class Answer { Granted, Denied, DeniedAndDontAskAgain };
    using AnswerCallback = std::function<void(const std::string& permission, Answer answer)>;

    virtual bool HasUserAuthorizedPermission(const std::string& permission) const = 0;
    // Shows the system's question; `answered` runs once with what the user chose.
    virtual void RequestUserPermission(const std::string& permission, AnswerCallback answered) = 0;
};

}  // namespace platform
