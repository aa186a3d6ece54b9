/*
 * Drives coroutines from their start to the destruction of their frames. Start and StartChild
 * register an Entry and run it at once up to its first wait; co_await stores a RoutineWait in the
 * promise, and the Tick methods resume entries whose wait is due. Finish and StopEntry merely mark
 * an entry as finished, and Collect removes it and destroys its frame once depth_ is back to 0.
 * Parent and child entries are linked both ways, so the end of one can reach the other.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

// The exception is logged and swallowed, so the coroutine still reaches its final suspend point
// and a waiting parent continues as after a normal end.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine ended with an exception: ") + e.what());
    } catch (...) {
        Log::Error("A routine ended with an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    return Engine::Get().routines().StartChild(parent, child);
}

void RoutineHandle::Stop() {
    if (IsRunning()) {
        // Without an engine there is no scheduler to ask, so the handle is just emptied.
        if (Engine* engine = Engine::TryGet()) engine->routines().Stop(*this);
    }
    state_.reset();
}

namespace detail {

void SuspendOn(Routine::Handle h, RoutineWait wait) {
    h.promise().wait = std::move(wait);
}

RoutineWait FramesFromNow(int frames) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Frames;
    // In frame 10, a wait of 1 stores 10 and IsDue answers true from frame 11; a wait of 3 stores
    // 12 and resumes in frame 13.
    w.untilFrame = Engine::Get().clock().frameCount() + std::max(frames, 1) - 1;
    return w;
}

RoutineWait SecondsFromNow(double seconds, bool real) {
    const Clock& clock = Engine::Get().clock();
    RoutineWait w;
    w.kind = real ? RoutineWait::Kind::RealSeconds : RoutineWait::Kind::Seconds;
    w.untilTime = (real ? clock.realtimeSinceStartup() : clock.time()) + seconds;
    return w;
}

}  // namespace detail

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_) {
        // A coroutine_handle does not own its frame, so the remaining frames are destroyed by
        // hand.
        if (e->handle) e->handle.destroy();
    }
}

RoutineScheduler::Entry* RoutineScheduler::Add(Component* owner, bool hasOwner,
                                               Routine::Handle handle) {
    // Held by pointer so that the Entry addresses kept in the promise and in the parent and child
    // links survive growth of entries_.
    auto entry = std::make_unique<Entry>();
    entry->handle = handle;
    entry->owner.reset(owner);
    // Tells a routine started without an owner from one whose owner is gone; the Ref is empty in
    // both cases.
    entry->hasOwner = hasOwner;
    handle.promise().entry = entry.get();
    Entry* raw = entry.get();
    entries_.push_back(std::move(entry));
    return raw;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    // Taken before Resume, because the routine may end at once and Collect then destroys the
    // promise.
    RoutineHandle handle(h.promise().state);
    Entry* entry = Add(owner, owner != nullptr, h);
    Resume(entry);
    Collect();
    return handle;
}

bool RoutineScheduler::StartChild(Routine::Handle parent, Routine::Handle child) {
    auto* parentEntry = static_cast<Entry*>(parent.promise().entry);
    Entry* childEntry = Add(parentEntry->owner.get(), parentEntry->hasOwner, child);
    parentEntry->child = childEntry;
    childEntry->parent = parentEntry;
    parent.promise().wait =
        RoutineWait{RoutineWait::Kind::Routine, 0, 0.0, {}, child.promise().state};
    Resume(childEntry);
    // A parent that was stopped while the child ran gets true instead and stays suspended until
    // Collect destroys it.
    if (childEntry->finished && !parentEntry->finished) {
        // The child ended without waiting; the parent goes on at once.
        parentEntry->child = nullptr;
        return false;
    }
    return true;
}

void RoutineScheduler::Resume(Entry* entry) {
    if (entry->finished) return;
    entry->running = true;
    ++depth_;
    entry->handle.resume();
    --depth_;
    entry->running = false;
    // An entry stopped during its own run is already marked, so it skips Finish and does not wake
    // a parent.
    if (entry->handle.done() && !entry->finished) Finish(entry);
}

void RoutineScheduler::Finish(Entry* entry) {
    entry->finished = true;
    entry->handle.promise().state->done = true;
    Entry* parent = entry->parent;
    entry->parent = nullptr;
    if (parent && !parent->finished && parent->child == entry) {
        parent->child = nullptr;
        // A parent whose child ended inside its own await_suspend resumes by itself.
        if (!parent->running) Resume(parent);
    }
}

void RoutineScheduler::StopEntry(Entry* entry) {
    if (entry->finished) return;
    entry->finished = true;
    entry->handle.promise().state->done = true;
    if (entry->child) StopEntry(entry->child);
    if (entry->parent && entry->parent->child == entry) entry->parent->child = nullptr;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (!handle.state()) return;
    for (auto& e : entries_) {
        if (!e->finished && e->handle.promise().state == handle.state()) {
            // Stopping a child stops the routine that waits for it too.
            Entry* top = e.get();
            while (top->parent)
                top = top->parent;
            StopEntry(top);
            break;
        }
    }
    Collect();
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    for (auto& e : entries_) {
        // Also sweeps up routines whose owner no longer exists.
        if (!e->finished && e->hasOwner && (e->owner.get() == owner || !e->owner))
            StopEntry(e.get());
    }
    Collect();
}

void RoutineScheduler::StopAll() {
    for (auto& e : entries_)
        StopEntry(e.get());
    Collect();
}

bool RoutineScheduler::IsDue(const Entry& e, RoutineWait::Kind phase) const {
    const RoutineWait& w = e.handle.promise().wait;
    if (phase == RoutineWait::Kind::EndOfFrame || phase == RoutineWait::Kind::FixedStep) {
        // These two phases wake just their own kind, and the switch below leaves those kinds
        // asleep during the frame tick.
        return w.kind == phase;
    }
    switch (w.kind) {
        case RoutineWait::Kind::Frames:
            return clock_->frameCount() > w.untilFrame;
        case RoutineWait::Kind::Seconds:
            return clock_->time() >= w.untilTime;
        case RoutineWait::Kind::RealSeconds:
            return clock_->realtimeSinceStartup() >= w.untilTime;
        case RoutineWait::Kind::Until:
            return !w.condition || w.condition();
        case RoutineWait::Kind::Routine:
            return e.child == nullptr && (!w.other || w.other->done);
        default:
            return false;
    }
}

void RoutineScheduler::Tick(RoutineWait::Kind phase) {
    // Routines started during this tick already ran up to their first wait.
    size_t count = entries_.size();
    // Indexed, because a resumed routine may start another and make entries_ reallocate.
    for (size_t i = 0; i < count; ++i) {
        Entry* e = entries_[i].get();
        // A parent with a live child is passed over; Finish resumes it as soon as the child ends.
        if (e->finished || e->running || e->child) continue;
        if (e->hasOwner && !e->owner) {
            StopEntry(e);
            continue;
        }
        if (IsDue(*e, phase)) Resume(e);
    }
    Collect();
}

void RoutineScheduler::TickFrame() {
    Tick(RoutineWait::Kind::Frames);
}
void RoutineScheduler::TickEndOfFrame() {
    Tick(RoutineWait::Kind::EndOfFrame);
}
void RoutineScheduler::TickFixedStep() {
    Tick(RoutineWait::Kind::FixedStep);
}

void RoutineScheduler::Collect() {
    // Inside a resumed routine the frames must stay, so the sweep is left to a later Collect at
    // depth 0.
    if (depth_ > 0) return;
    // Destroying a frame runs its locals' destructors, which may stop other routines: collect
    // the finished entries first, then destroy them.
    std::vector<std::unique_ptr<Entry>> dead;
    auto keep = std::stable_partition(entries_.begin(), entries_.end(),
                                      [](const auto& e) { return !e->finished; });
    for (auto it = keep; it != entries_.end(); ++it)
        dead.push_back(std::move(*it));
    entries_.erase(keep, entries_.end());
    // Keeps depth_ above 0 so that a destructor calling Stop just marks entries; they go in a
    // later Collect.
    ++depth_;
    for (auto& e : dead)
        e->handle.destroy();
    --depth_;
}

size_t RoutineScheduler::runningCount() const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [](const auto& e) { return !e->finished; });
}

}  // namespace engine
