#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace platform {

// A service's own way back to the main thread: work posted from any thread runs on the main
// thread when the queue is drained (LocalServices drains every attached queue once per frame),
// in the order it was posted. Work posted while a drain runs waits for the next drain.
class MainThreadQueue {
public:
    using Work = std::function<void()>;

    void Post(Work work);
    // Main thread only. Returns how many items ran.
    size_t Drain();
    size_t Pending() const;
    // Drops everything waiting (a service shutting down).
    void Clear();

private:
    mutable std::mutex mutex_;
    std::deque<Work> queue_;
};

}  // namespace platform
