#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace ZarvoFoundation {

// The queue through which code on service threads hands work to the main thread. Enqueue may
// be called from any thread; the queue is drained on the main thread in the dispatcher's
// Update, oldest first, so the work runs in a later frame than the one it was queued in (or in
// the same drain, when queued by work the drain is running). The dispatcher's object survives
// scene changes.
class ZarvoMainThreadDispatcher : public engine::Component {
public:
    ~ZarvoMainThreadDispatcher() override;

    // The live dispatcher; when there is none, a new scene object "ZarvoMainThreadDispatcher"
    // with the component. The first use must be on the main thread (ZarvoGameSDK makes sure of
    // that at start-up); later uses may come from any thread. Asked for from another thread
    // while none lives (it went with the scenes), it makes nothing, logs an error and answers
    // null: the caller drops what it meant to hand over.
    static ZarvoMainThreadDispatcher* Instance();

    // Runs `action` on the main thread in a later frame, inside a routine on the dispatcher
    // (the action, then one frame's wait).
    void Enqueue(std::function<void()> action);
    // Starts `routine` on the dispatcher from the main thread in a later frame. The routine
    // must not be started yet; handing it over from another thread is safe. Once the game has
    // begun closing nothing is queued (one error is logged per hand-over).
    void Enqueue(engine::Routine routine);

    const char* typeName() const override { return "ZarvoMainThreadDispatcher"; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Forget();

    // Atomic because service threads look the dispatcher up while the main thread makes it.
    static std::atomic<ZarvoMainThreadDispatcher*> s_instance;

    // Held while each queued item runs, so a thread that queues meanwhile waits for it to
    // return. Recursive because the running item may itself queue from the main thread (an
    // action that hands on to another): a plain mutex would deadlock there.
    std::recursive_mutex _lock;
    std::deque<std::function<void()>> _executionQueue;
};

}  // namespace ZarvoFoundation
