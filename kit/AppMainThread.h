#pragma once

#include <deque>
#include <functional>
#include <mutex>

#include "kit/Singleton.h"

namespace Kestrin {

// The kit's way back to the main thread: jobs added from any thread run on the main thread in
// the next frame of the live queue component, in the order they were added. The outside
// services answer the kit's pieces on threads of their own, so the queue is guarded by a lock;
// jobs run outside it, and a job added while the queue runs waits for the next frame.
class AppMainThread : public Singleton<AppMainThread> {
public:
    using Job = std::function<void()>;

    ~AppMainThread() override;

    // Any thread.
    static void AddJob(Job job);
    static size_t PendingJobs();
    // Drops what waits (tests; the queue's component going).
    static void ClearJobs();

    const char* typeName() const override { return "AppMainThread"; }

protected:
    void Update() override;

private:
    static inline std::mutex mutex_;
    static inline std::deque<Job> jobs_;
};

}  // namespace Kestrin
