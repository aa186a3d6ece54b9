#pragma once

#include <coroutine>
#include <functional>
#include <memory>

namespace engine {

// Shared between a running routine and the handles given out for it.
struct RoutineState {
    bool done = false;
};

// Tells whether a routine still runs, and stops it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}

    bool IsRunning() const { return state_ && !state_->done; }
    explicit operator bool() const { return IsRunning(); }
    // Stops the routine (nothing happens when it already ended) and empties the handle.
    void Stop();
    void Reset() { state_.reset(); }
    const std::shared_ptr<RoutineState>& state() const { return state_; }

private:
    std::shared_ptr<RoutineState> state_;
};

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { Frames, Seconds, RealSeconds, Until, EndOfFrame, FixedStep, Routine };
    Kind kind = Kind::Frames;
    long long untilFrame = 0;         // Frames: resume on the first tick of a later frame than this
    double untilTime = 0.0;           // Seconds (game time) or RealSeconds (real time)
    std::function<bool()> condition;  // Until
    std::shared_ptr<RoutineState> other;  // Routine: resume when it is done
};

// A resumable routine: a C++20 coroutine that co_awaits the waits below. Start it with
// Component::StartCoroutine; it belongs to that component.
//
//     Routine Blink() {
//         co_await WaitForSeconds(1.0f);
//         ...
//     }
//
// Routines are usually member functions. A lambda routine must not capture by reference
// anything that dies before the routine ends.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
        void* entry = nullptr;  // the scheduler's record of this routine

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }
    bool valid() const { return static_cast<bool>(handle_); }

    // co_await on a routine runs it as a child: the parent resumes as soon as it ends.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

private:
    Handle handle_ = nullptr;
};

namespace detail {
// Records the wait on the suspending routine; defined with the scheduler.
void SuspendOn(Routine::Handle h, RoutineWait wait);
RoutineWait FramesFromNow(int frames);
RoutineWait SecondsFromNow(double seconds, bool real);

struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { SuspendOn(h, std::move(wait)); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resume in the next frame.
inline detail::WaitAwaiter NextFrame() {
    return {detail::FramesFromNow(1)};
}
// Resume after n frames (n <= 0 behaves as 1).
inline detail::WaitAwaiter WaitFrames(int n) {
    return {detail::FramesFromNow(n)};
}
// Resume once `seconds` of game time have passed; never while the time scale is 0.
inline detail::WaitAwaiter WaitForSeconds(double seconds) {
    return {detail::SecondsFromNow(seconds, false)};
}
// Resume once `seconds` of real time have passed, whatever the time scale.
inline detail::WaitAwaiter WaitForSecondsRealtime(double seconds) {
    return {detail::SecondsFromNow(seconds, true)};
}
// Resume in the first frame (from the next one on) in which the condition holds.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Until;
    w.condition = std::move(condition);
    return {std::move(w)};
}
// Resume at the end of this frame, after LateUpdate.
inline detail::WaitAwaiter WaitForEndOfFrame() {
    RoutineWait w;
    w.kind = RoutineWait::Kind::EndOfFrame;
    return {std::move(w)};
}
// Resume after the next physics step.
inline detail::WaitAwaiter WaitForFixedUpdate() {
    RoutineWait w;
    w.kind = RoutineWait::Kind::FixedStep;
    return {std::move(w)};
}
// Resume when another routine (started elsewhere) has ended.
inline detail::WaitAwaiter WaitForRoutine(const RoutineHandle& handle) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Routine;
    w.other = handle.state() ? handle.state() : std::make_shared<RoutineState>(RoutineState{true});
    return {std::move(w)};
}

}  // namespace engine
