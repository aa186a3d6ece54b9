#include "platform/permissions/LocalPermissionService.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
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
            if (answer == Answer::Granted) {
                granted_.insert(permission);
                SaveLocked();
            }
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
    SaveLocked();
}

void LocalPermissionService::PersistIn(const std::string& path) {
    std::lock_guard lock(mutex_);
    file_ = path;
    std::ifstream in(path);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    const auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    const auto granted = doc.is_object() ? doc.find("granted") : doc.end();
    if (doc.is_discarded() || !doc.is_object() || granted == doc.end() || !granted->is_array()) {
        engine::Log::Error(path + ": granted: must be a list of permission names; none is held");
        return;
    }
    for (const auto& name : *granted)
        if (name.is_string()) granted_.insert(name.get<std::string>());
}

void LocalPermissionService::SaveLocked() const {
    if (file_.empty()) return;
    nlohmann::json granted = nlohmann::json::array();
    for (const std::string& name : granted_)
        granted.push_back(name);
    const std::string temp = file_ + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << nlohmann::json{{"granted", granted}}.dump() << '\n';
        if (!out) {
            engine::Log::Error(temp + ": cannot be written");
            return;
        }
    }
    if (std::rename(temp.c_str(), file_.c_str()) != 0)
        engine::Log::Error(file_ + ": cannot be replaced");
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
