#include "platform/permissions/LocalPermissionService.h"

#include "platform/LocalServices.h"

namespace platform {

LocalPermissionService::LocalPermissionService(const engine::TimeSource& time,
                                               LocalServiceThread::Mode mode)
    : thread_("permissions", time, mode) {}

LocalPermissionService::~LocalPermissionService() = default;

bool LocalPermissionService::HasUserAuthorizedPermission(const std::string& permission) const {
    std::lock_guard lock(mutex_);
    return granted_.contains(permission);
}

void LocalPermissionService::RequestUserPermission(const std::string& permission,
                                                   AnswerCallback answered) {
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(permission);
    }
    thread_.PostAfter(kAnswerSeconds, [this, permission, answered = std::move(answered)] {
        Answer answer;
        {
            std::lock_guard lock(mutex_);
            answer = answer_;
            if (answer == Answer::Granted) granted_.insert(permission);
        }
        if (answered) answered(permission, answer);
    });
}

void LocalPermissionService::SetAnswer(Answer answer) {
    std::lock_guard lock(mutex_);
    answer_ = answer;
}

void LocalPermissionService::SetGranted(const std::string& permission, bool granted) {
    std::lock_guard lock(mutex_);
    if (granted) {
        granted_.insert(permission);
    } else {
        granted_.erase(permission);
    }
}

std::vector<std::string> LocalPermissionService::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void LocalPermissionService::AttachTo(LocalServices& services) {
    services.Attach(thread_);
}

void LocalPermissionService::DetachFrom(LocalServices& services) {
    services.Detach(thread_);
}

const char* PermissionAnswerName(IPermissionService::Answer answer) {
    switch (answer) {
        case IPermissionService::Answer::Granted:
            return "PermissionGranted";
        case IPermissionService::Answer::Denied:
            return "PermissionDenied";
        case IPermissionService::Answer::DeniedAndDontAskAgain:
            return "PermissionDeniedAndDontAskAgain";
    }
    return "PermissionDenied";
}

}  // namespace platform
