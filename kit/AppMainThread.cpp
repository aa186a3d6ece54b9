#include "kit/AppMainThread.h"

#include <exception>
#include <string>

#include "tools/Debug.h"

namespace Kestrin {

AppMainThread::~AppMainThread() {
    // Jobs of the scene that goes must not run in the next one.
    if (Recorded() == this) ClearJobs();
}

void AppMainThread::AddJob(Job job) {
    if (!job) return;
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
}

size_t AppMainThread::PendingJobs() {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

void AppMainThread::ClearJobs() {
    std::lock_guard lock(mutex_);
    jobs_.clear();
}

void AppMainThread::Update() {
    // Only the recorded queue runs jobs, so a second one left in a scene runs nothing twice.
    if (Recorded() != this) return;
    std::deque<Job> due;
    {
        std::lock_guard lock(mutex_);
        due.swap(jobs_);
    }
    for (Job& job : due) {
        try {
            job();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("==> Error on invoke some action on main thread!:") +
                            e.what() + " <==");
        }
    }
}

}  // namespace Kestrin
