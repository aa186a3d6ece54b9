/*
 * Plays the application store on a service thread. Each request is recorded at once, worked out on
 * thread_, and its answer recorded and then posted to answers_, which hands the callback to the
 * main thread. The mutex guards the outcome, the records, the review ids and the open dialogs. It
 * is not recursive and Add, outcome and Answer lock it themselves, so none of them may be called
 * with it held.
 */
#include "platform/store/LocalStoreService.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "platform/LocalServices.h"
#include "platform/store/DottedVersion.h"

namespace platform {
namespace {

bool Offline() {
    return engine::Application::internetReachability() == engine::NetworkReachability::NotReachable;
}

}  // namespace

// Tasks on thread_ capture a bare this and use the records, dialogs and answer queue, so thread_
// has to stay the last member: it is built after them and destroyed before them.
LocalStoreService::LocalStoreService(const engine::TimeSource& time, LocalServiceThread::Mode mode,
                                     std::string dataDir, std::string installedVersion)
    : dataDir_(std::move(dataDir)),
      installedVersion_(std::move(installedVersion)),
      thread_(kServiceName, time, mode) {}

LocalStoreService::~LocalStoreService() = default;

void LocalStoreService::RequestReviewFlow(ReviewInfoDone onDone) {
    Add({0, "request_review", "", ""});
    // Reachability is sampled when the request is made, while the outcome is read again when the
    // answer is due. A SetOutcome during the wait therefore changes the result but not the delay
    // already running.
    const bool offline = Offline();
    thread_.PostAfter(outcome().requestSeconds, [this, onDone, offline] {
        std::optional<StoreError> error;
        if (offline) {
            error = StoreError{StoreError::kNetworkError, "The store cannot be reached."};
        } else if (outcome().reviewInfoFails) {
            error = StoreError{StoreError::kUnavailable, "No review can be asked for now."};
        }
        std::optional<ReviewInfo> info;
        if (!error) {
            std::lock_guard lock(mutex_);
            // Incremented before use, so the first id is 1 and 0, the default of ReviewInfo, never
            // stands for a granted permission.
            info = ReviewInfo{++lastReviewInfo_};
        }
        Add({0, "", error ? "review_info_failed" : "review_info", ""});
        OnMain([onDone, info, error] {
            if (onDone) onDone(info, error);
        });
    });
}

void LocalStoreService::LaunchReviewFlow(const ReviewInfo& info, Done onDone) {
    Add({0, "launch_review", "", ""});
    thread_.Post([this, onDone, info] {
        const Outcome now = outcome();
        bool known = false;
        {
            std::lock_guard lock(mutex_);
            // After two grants, ids 1 and 2 are known while 0 and 3 are not.
            known = info.id != 0 && info.id <= lastReviewInfo_;
        }
        if (now.reviewFlowFails || !known) {
            Add({0, "", "review_failed", ""});
            OnMain([onDone] {
                if (onDone) onDone(StoreError{StoreError::kUnavailable, "The review flow failed."});
            });
            return;
        }
        uint64_t id = 0;
        {
            std::lock_guard lock(mutex_);
            id = ++lastDialog_;
            // The callback stays here while the dialog is up; Answer takes it out, and an empty
            // map means that no dialog is showing.
            pendingDialogs_[id] = onDone;
        }
        Add({0, "", "review_shown", ""});
        if (now.dialogAnswersItself) {
            // The timer carries the id rather than the callback: if the player answers first,
            // Answer finds no entry and the late timer does nothing.
            thread_.PostAfter(now.dialogSeconds, [this, id] { Answer(id, true); });
        }
    });
}

bool LocalStoreService::ReviewDialogShowing() const {
    std::lock_guard lock(mutex_);
    return !pendingDialogs_.empty();
}

bool LocalStoreService::AnswerReviewDialog(bool rated) {
    // The ids are copied out first because Answer takes the same mutex and erases from the map
    // being walked.
    std::vector<uint64_t> ids;
    {
        std::lock_guard lock(mutex_);
        for (const auto& entry : pendingDialogs_)
            ids.push_back(entry.first);
    }
    if (ids.empty()) return false;
    Add({0, "answer_review", "", rated ? "rated" : "not_now"});
    for (uint64_t id : ids)
        Answer(id, rated);
    return true;
}

// Closes one dialog. Finding and erasing the entry under one lock lets only one of the player and
// the timer win, so the callback is posted once; the loser gets false.
bool LocalStoreService::Answer(uint64_t id, bool rated) {
    Done onDone;
    {
        std::lock_guard lock(mutex_);
        auto it = pendingDialogs_.find(id);
        if (it == pendingDialogs_.end()) return false;
        onDone = std::move(it->second);
        pendingDialogs_.erase(it);
    }
    // The store tells the game nothing of the player's choice.
    Add({0, "", "review_done", rated ? "rated" : "not_now"});
    OnMain([onDone] {
        if (onDone) onDone(std::nullopt);
    });
    return true;
}

// Each early return hands back an info that offers nothing: empty version, both flags false. A
// missing file is the ordinary case and is not logged.
AppUpdateInfo LocalStoreService::ReadUpdateFile() const {
    AppUpdateInfo info;
    const std::string path = dataDir_ + "/" + kUpdateFileName;
    std::ifstream in(path);
    if (!in) return info;
    std::stringstream text;
    text << in.rdbuf();
    // The false argument turns parse exceptions off; bad text comes back as a discarded value,
    // tested next.
    const auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error(path + ": cannot be read as a JSON object; no update is offered");
        return info;
    }
    const auto version = doc.find("availableVersion");
    if (version == doc.end() || !version->is_string() ||
        !DottedVersion::Parse(version->get<std::string>())) {
        engine::Log::Error(path +
                           ": availableVersion: needs a dotted version such as \"1.3.0\"; no "
                           "update is offered");
        return info;
    }
    info.availableVersion = version->get<std::string>();
    const auto immediate = doc.find("immediateAllowed");
    if (immediate != doc.end() && !immediate->is_boolean()) {
        engine::Log::Error(path + ": immediateAllowed: must be true or false; taken as true");
    }
    // Only an explicit false forbids the immediate update; a missing or mistyped field counts as
    // true.
    info.immediateAllowed =
        immediate == doc.end() || !immediate->is_boolean() || immediate->get<bool>();
    const auto offered = DottedVersion::Parse(info.availableVersion);
    const auto installed = DottedVersion::Parse(installedVersion_);
    // Compared as numbers: 1.10.0 is offered over an installed 1.9.0, but 1.2.0 is not over 1.2.
    // An installed version that does not parse gives no update, though availableVersion stays
    // filled in.
    info.updateAvailable = offered && installed && *installed < *offered;
    return info;
}

void LocalStoreService::RequestAppUpdateInfo(UpdateInfoDone onDone) {
    Add({0, "request_update", "", ""});
    const bool offline = Offline();
    thread_.PostAfter(outcome().requestSeconds, [this, onDone, offline] {
        // Being offline takes precedence: when both conditions hold, the caller gets the network
        // error.
        if (offline || outcome().updateInfoFails) {
            Add({0, "", "update_info_failed", ""});
            OnMain([onDone, offline] {
                if (onDone) {
                    onDone(std::nullopt, offline ? StoreError{StoreError::kNetworkError,
                                                              "The store cannot be reached."}
                                                 : StoreError{StoreError::kUnavailable,
                                                              "No update information now."});
                }
            });
            return;
        }
        const AppUpdateInfo info = ReadUpdateFile();
        Add({0, "", "update_info", info.availableVersion});
        OnMain([onDone, info] {
            if (onDone) onDone(info, std::nullopt);
        });
    });
}

// Neither the update info nor the deletion flag affects the answer; updateCancelled alone picks
// which of the two errors is given.
void LocalStoreService::StartImmediateUpdate(const AppUpdateInfo&, bool, Done onDone) {
    Add({0, "start_update", "", ""});
    thread_.PostAfter(outcome().requestSeconds, [this, onDone] {
        const bool cancelled = outcome().updateCancelled;
        Add({0, "", cancelled ? "update_cancelled" : "update_refused", ""});
        OnMain([onDone, cancelled] {
            if (!onDone) return;
            onDone(cancelled ? StoreError{StoreError::kUpdateCancelled,
                                          "The player cancelled the update."}
                             : StoreError{StoreError::kUpdateRefused,
                                          "This build updates through its package."});
        });
    });
}

// Replaces the whole outcome, so a caller changing one field should start from outcome(). A dialog
// already shown keeps the timing it was launched with.
void LocalStoreService::SetOutcome(const Outcome& outcome) {
    std::lock_guard lock(mutex_);
    outcome_ = outcome;
}

LocalStoreService::Outcome LocalStoreService::outcome() const {
    std::lock_guard lock(mutex_);
    return outcome_;
}

std::vector<LocalStoreService::Record> LocalStoreService::Records() const {
    std::lock_guard lock(mutex_);
    return records_.ToVector();
}

void LocalStoreService::AttachTo(LocalServices& services) {
    services.Attach(thread_);
    services.Attach(answers_);
}

void LocalStoreService::DetachFrom(LocalServices& services) {
    services.Detach(answers_);
    services.Detach(thread_);
}

// Fills in the time itself, which is why callers pass 0 for it.
void LocalStoreService::Add(Record record) {
    record.t = thread_.Now();
    std::lock_guard lock(mutex_);
    records_.Push(std::move(record));
}

void LocalStoreService::OnMain(MainThreadQueue::Work work) {
    answers_.Post(std::move(work));
}

}  // namespace platform
