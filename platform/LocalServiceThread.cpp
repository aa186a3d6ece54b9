/*
 * Runs timed jobs one at a time on a worker thread. Posting puts a job in a map sorted by due
 * time, and Run takes jobs from its front, either as the clock reaches them or when Step asks. One
 * mutex guards the map, the step counters and the stop flag, and is released while a job runs.
 */
#include "platform/LocalServiceThread.h"

#include <cassert>
#include <chrono>

#include "engine/core/TimeSource.h"

namespace platform {

LocalServiceThread::LocalServiceThread(std::string name, const engine::TimeSource& time, Mode mode)
    : name_(std::move(name)), time_(time), mode_(mode), worker_([this] { Run(); }) {}

LocalServiceThread::~LocalServiceThread() {
    Stop();
    // Jobs that never ran go with the map, on this thread.
}

void LocalServiceThread::Stop() {
    assert(!OnWorkerThread() && "a service job must not stop its own thread");
    {
        // Set under the mutex, so the worker cannot miss the stop between testing its condition
        // and going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Also frees a caller blocked in Step, whose wait accepts the stop as an end.
    stepDone_.notify_all();
    if (worker_.joinable()) worker_.join();
}

double LocalServiceThread::Now() const {
    return time_.RealSeconds();
}

void LocalServiceThread::PostAfter(double delaySeconds, Job job) {
    PostAt(Now() + (delaySeconds > 0 ? delaySeconds : 0.0), std::move(job));
}

void LocalServiceThread::PostAt(double dueSeconds, Job job) {
    assert(job && "a service job must be callable");
    {
        std::lock_guard lock(mutex_);
        // Two jobs due at 2.0 with sequence numbers 5 and 6 sort as (2.0, 5) and (2.0, 6), so
        // neither replaces the other.
        jobs_.emplace(std::make_pair(dueSeconds, nextSequence_++), std::move(job));
    }
    // Only a free-running worker acts on a new job by itself; a stepped one waits for Step.
    if (mode_ == Mode::Free) wake_.notify_all();
}

void LocalServiceThread::Step(double now) {
    if (mode_ != Mode::Stepped) return;
    assert(!OnWorkerThread() && "a service job must not step its own thread");
    std::unique_lock lock(mutex_);
    if (jobs_.empty() || jobs_.begin()->first.first > now) return;  // nothing due: no hand-off
    stepLimit_ = now;
    const uint64_t step = ++stepsRequested_;
    wake_.notify_all();
    stepDone_.wait(lock, [&] { return stepsFinished_ >= step || stopping_; });
}

bool LocalServiceThread::HasJobDue(double now) const {
    std::lock_guard lock(mutex_);
    return !jobs_.empty() && jobs_.begin()->first.first <= now;
}

size_t LocalServiceThread::PendingJobs() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

bool LocalServiceThread::RunOneDue(std::unique_lock<std::mutex>& lock, double limit) {
    if (jobs_.empty()) return false;
    auto first = jobs_.begin();
    if (first->first.first > limit) return false;
    // Taken out of the map before the unlock, because other threads may change the map while the
    // job runs.
    Job job = std::move(first->second);
    jobs_.erase(first);
    lock.unlock();
    job();
    job = nullptr;  // what the job captured goes before the lock is taken again
    lock.lock();
    return true;
}

void LocalServiceThread::Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (mode_ == Mode::Stepped) {
            wake_.wait(lock, [&] { return stopping_ || stepsRequested_ != stepsFinished_; });
            // The front is looked up afresh each time: with limit 10, a job that posts others for
            // 9.5 and 11 gets the first run in this step and leaves the second waiting.
            while (!stopping_ && RunOneDue(lock, stepLimit_)) {
            }
            stepsFinished_ = stepsRequested_;
            stepDone_.notify_all();
            continue;
        }
        if (jobs_.empty()) {
            wake_.wait(lock);
            continue;
        }
        const double wait = jobs_.begin()->first.first - Now();
        if (wait > 0) {
            // A post may wake this early with a sooner job, so the loop works out the wait again.
            wake_.wait_for(lock, std::chrono::duration<double>(wait));
            continue;
        }
        RunOneDue(lock, Now());
    }
    stepDone_.notify_all();
}

}  // namespace platform
