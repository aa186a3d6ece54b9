#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace engine {
class TimeSource;
}

namespace platform {

// The worker thread of one local stand-in service: a queue of jobs, each due at a time on the
// service clock (the real seconds of the engine's time source), run one at a time on the worker.
// Jobs due at the same time run in the order they were posted.
//
// Free mode (windowed runs): the worker runs each job as soon as its time has come, against real
// time, on its own.
//
// Stepped mode (headless runs and tests): the worker runs nothing on its own. Step(now), called
// by the main thread once per frame (LocalServices does it), lets the worker run every job due
// at or before `now`, including jobs those jobs post that are also due by then, and blocks until
// it has finished. Answers still arrive on the worker thread, but the same commands give the
// same order of answers in every run.
//
// Jobs may post further jobs and may call any thread-safe code; a job must never wait for the
// main thread (in stepped mode the main thread is blocked in Step while jobs run). Destroying
// the thread stops the worker after its current job; jobs not yet run are dropped.
class LocalServiceThread {
public:
    enum class Mode { Free, Stepped };
    using Job = std::function<void()>;

    // `time` must outlive the thread and be readable from any thread.
    LocalServiceThread(std::string name, const engine::TimeSource& time, Mode mode);
    ~LocalServiceThread();
    LocalServiceThread(const LocalServiceThread&) = delete;
    LocalServiceThread& operator=(const LocalServiceThread&) = delete;

    // From any thread. `PostAfter` counts from Now(); a delay of 0 or less means due now.
    void Post(Job job) { PostAfter(0.0, std::move(job)); }
    void PostAfter(double delaySeconds, Job job);
    void PostAt(double dueSeconds, Job job);

    // The service clock: seconds of real time since the engine's time source started.
    double Now() const;

    // Stepped mode, main thread: runs every job due at or before `now` and returns when they
    // have finished. Does nothing in free mode.
    void Step(double now);
    // Whether a job is due at or before `now` (another service's job may have posted one).
    bool HasJobDue(double now) const;
    // Jobs waiting to run.
    size_t PendingJobs() const;

    // Ends the worker: the job running finishes, none runs after it, and later posts are
    // kept unrun. From any thread but the worker; again, or from the destructor, it does
    // nothing more. The service object stays usable, it just answers nothing any more.
    void Stop();

    // Whether the caller runs on this service's worker.
    bool OnWorkerThread() const { return std::this_thread::get_id() == worker_.get_id(); }
    Mode mode() const { return mode_; }
    const std::string& name() const { return name_; }

private:
    void Run();
    // Runs the earliest job if it is due at or before `limit`; `lock` is released meanwhile.
    bool RunOneDue(std::unique_lock<std::mutex>& lock, double limit);

    const std::string name_;
    const engine::TimeSource& time_;
    const Mode mode_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;      // the worker: a job, a step or the stop
    std::condition_variable stepDone_;  // the main thread: the step has finished
    // Keyed by (due time, posting order), so equal times keep their posting order.
    std::map<std::pair<double, uint64_t>, Job> jobs_;
    uint64_t nextSequence_ = 0;
    uint64_t stepsRequested_ = 0;
    uint64_t stepsFinished_ = 0;
    double stepLimit_ = 0.0;
    bool stopping_ = false;
    std::thread worker_;  // last: it starts once everything above exists
};

}  // namespace platform
