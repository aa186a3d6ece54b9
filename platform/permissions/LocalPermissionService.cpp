/*
 * Imitates the system's permission dialog: a request is noted at once and answered later on
 * thread_ with the configured answer, and a granted permission joins a set that can be kept in a
 * JSON file. mutex_ guards the requests, the answer, the granted set and the file path, because
 * callers and the answering thread share them. PersistIn should come before the first grant that
 * has to survive, since nothing is written until a path is set.
 */
#include "platform/permissions/LocalPermissionService.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "platform/LocalServices.h"
#include "platform/StandInFile.h"

namespace platform {

LocalPermissionService::LocalPermissionService(const engine::TimeSource& time,
                                               LocalServiceThread::Mode mode)
    : thread_("permissions", time, mode) {}

LocalPermissionService::~LocalPermissionService() = default;

bool LocalPermissionService::HasUserAuthorizedPermission(const std::string& permission) const {
    std::lock_guard lock(mutex_);
    return granted_.contains(permission);
}

// Each question is recorded, repeats included, before any answer exists. The task uses `this`, so
// thread_ must stop before the other members are destroyed.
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
            // Read when the answer falls due, not when the question is put: a SetAnswer(Denied)
            // 0.2 seconds after the request still decides the answer that comes at 0.5. A denial
            // does not take away a permission already held.
            answer = answer_;
            if (answer == Answer::Granted) {
                granted_.insert(permission);
                SaveLocked();
            }
        }
        // Called with the lock released, so the callback may query this service or make another
        // request without deadlocking.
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
    // Set before reading, so later grants are saved to this path even when the file gives nothing
    // now.
    file_ = path;
    const StandInFile file(path);
    nlohmann::json doc;
    if (!file.Read(doc, "no permission is held")) return;
    const nlohmann::json* granted = nullptr;
    if (!file.List(doc, "", "granted", granted, "no permission is held", true)) return;
    // A bad entry costs itself alone: the other permissions stay granted.
    for (size_t i = 0; i < granted->size(); ++i) {
        const nlohmann::json& name = (*granted)[i];
        // The type is checked first because get<std::string> throws on any other JSON type. Names
        // read here join the permissions already held; the set absorbs duplicates.
        if (name.is_string() && !name.get<std::string>().empty()) {
            granted_.insert(name.get<std::string>());
        } else {
            file.Bad(StandInFile::Item("granted", i), "must be a permission's name", "left out");
        }
    }
}

// Rewrites the whole file from the set, in sorted order. Does nothing until PersistIn has given a
// path. A failure is only logged, and the permissions stay held in memory.
void LocalPermissionService::SaveLocked() const {
    if (file_.empty()) return;
    nlohmann::json granted = nlohmann::json::array();
    for (const std::string& name : granted_)
        granted.push_back(name);
    // Writing to a temporary name and renaming it leaves the previous file whole if the write is
    // cut short.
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
    // Reached only by a value outside the enumerators, which then reads as a denial rather than a
    // grant.
    return "PermissionDenied";
}

}  // namespace platform
