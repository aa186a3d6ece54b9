#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/HistoryRing.h"
#include "platform/LocalServiceThread.h"
#include "platform/MainThreadQueue.h"
#include "platform/store/IStoreService.h"

namespace platform {

class LocalServices;

// The local stand-in for the application store. It works on its own thread and answers on the
// main thread (through its queue, which LocalServices drains each frame).
//
// - Review: the permission is granted unless told otherwise; a launched flow puts a small "rate
//   on the store" dialog on screen (StoreDialogOverlay draws it) until the player answers it,
//   or, unless told to wait for that, until it answers itself after `dialogSeconds`.
// - Update: what is offered comes from "store_update.json" in the data directory
//   ({"availableVersion": "1.3.0", "immediateAllowed": true}); an update is available when that
//   version is higher than the installed one. No file: nothing is offered. An immediate update
//   is always answered with an error (refused, or cancelled), since a desktop build updates
//   through its package.
class LocalStoreService : public IStoreService {
public:
    static constexpr const char* kServiceName = "store";
    static constexpr const char* kUpdateFileName = "store_update.json";

    // How the service answers from now on.
    struct Outcome {
        // The review permission is refused.
        bool reviewInfoFails = false;
        // The review flow fails to launch.
        bool reviewFlowFails = false;
        // The update information cannot be fetched.
        bool updateInfoFails = false;
        // An immediate update is reported as cancelled by the player rather than refused.
        bool updateCancelled = false;
        // Seconds of real time from a request to its answer.
        double requestSeconds = 0.3;
        // Seconds the player takes to answer the review dialog.
        double dialogSeconds = 2.0;
        // The dialog answers by itself after `dialogSeconds`; false: it waits for the player.
        bool dialogAnswersItself = true;
    };

    // One request ("op": "request_review", "launch_review", "answer_review", "request_update",
    // "start_update") or answer ("callback": "review_info", "review_info_failed",
    // "review_shown", "review_done", "review_failed", "update_info", "update_info_failed",
    // "update_refused", "update_cancelled"), in the order they happened.
    struct Record {
        double t = 0.0;  // service clock, seconds
        std::string op;
        std::string callback;
        // "answer_review": "rated" or "not_now"; "update_info": the version offered.
        std::string detail;
    };

    // `dataDir` holds the update file; `installedVersion` is the running application's.
    LocalStoreService(const engine::TimeSource& time, LocalServiceThread::Mode mode,
                      std::string dataDir, std::string installedVersion);
    ~LocalStoreService() override;
    LocalStoreService(const LocalStoreService&) = delete;
    LocalStoreService& operator=(const LocalStoreService&) = delete;

    void RequestReviewFlow(ReviewInfoDone onDone) override;
    void LaunchReviewFlow(const ReviewInfo& info, Done onDone) override;
    void RequestAppUpdateInfo(UpdateInfoDone onDone) override;
    void StartImmediateUpdate(const AppUpdateInfo& info, bool allowAssetPackDeletion,
                              Done onDone) override;

    void SetOutcome(const Outcome& outcome);
    Outcome outcome() const;
    std::vector<Record> Records() const;
    // A review dialog is on screen (any thread).
    bool ReviewDialogShowing() const;
    // The player answers the dialog on screen; false when none is up.
    bool AnswerReviewDialog(bool rated);

    // What the update file offers now (read on every request, so it can be edited meanwhile).
    AppUpdateInfo ReadUpdateFile() const;

    void AttachTo(LocalServices& services);
    void DetachFrom(LocalServices& services);

private:
    bool Answer(uint64_t id, bool rated);
    void Add(Record record);
    void OnMain(MainThreadQueue::Work work);

    const std::string dataDir_;
    const std::string installedVersion_;
    mutable std::mutex mutex_;
    Outcome outcome_;
    engine::HistoryRing<Record> records_;
    uint64_t lastReviewInfo_ = 0;
    std::map<uint64_t, Done> pendingDialogs_;
    uint64_t lastDialog_ = 0;
    MainThreadQueue answers_;
    LocalServiceThread thread_;  // last: stopped first
};

}  // namespace platform
