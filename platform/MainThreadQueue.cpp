#include "platform/MainThreadQueue.h"

namespace platform {

void MainThreadQueue::Post(Work work) {
    if (!work) return;
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
}

size_t MainThreadQueue::Drain() {
    std::deque<Work> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(queue_);
    }
    // Run outside the lock: the work may post more (it runs at the next drain).
    for (Work& work : batch)
        work();
    return batch.size();
}

size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void MainThreadQueue::Clear() {
    std::deque<Work> dropped;
    std::lock_guard lock(mutex_);
    dropped.swap(queue_);
}

}  // namespace platform
