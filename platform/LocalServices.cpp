#include "platform/LocalServices.h"

#include <algorithm>

#include "engine/core/TimeSource.h"
#include "platform/LocalServiceThread.h"
#include "platform/MainThreadQueue.h"

namespace platform {

void LocalServices::Attach(LocalServiceThread& thread) {
    if (std::find(threads_.begin(), threads_.end(), &thread) == threads_.end()) {
        threads_.push_back(&thread);
    }
}

void LocalServices::Detach(LocalServiceThread& thread) {
    std::erase(threads_, &thread);
}

void LocalServices::Attach(MainThreadQueue& queue) {
    if (std::find(queues_.begin(), queues_.end(), &queue) == queues_.end()) {
        queues_.push_back(&queue);
    }
}

void LocalServices::Detach(MainThreadQueue& queue) {
    std::erase(queues_, &queue);
}

void LocalServices::Update(double now) {
    // A job of one service may hand work due now to another that was already stepped; the
    // rounds catch that in the same frame, always in attachment order.
    for (int round = 0; round < kMaxStepRounds; ++round) {
        bool stepped = false;
        for (LocalServiceThread* thread : threads_) {
            if (thread->mode() != LocalServiceThread::Mode::Stepped) continue;
            if (!thread->HasJobDue(now)) continue;
            thread->Step(now);
            stepped = true;
        }
        if (!stepped) break;
    }
    for (MainThreadQueue* queue : queues_)
        queue->Drain();
}

void LocalServices::PollEvents() {
    Update(time_.RealSeconds());
}

}  // namespace platform
