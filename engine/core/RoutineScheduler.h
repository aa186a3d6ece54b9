#pragma once

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Clock;
class Component;

// Runs the routines of every component. Resumes due routines once per frame (after Update),
// at the end of the frame and after each physics step, in the order they were started.
// Coroutine frames are destroyed only when no routine is on the call stack, so a routine may
// safely stop itself, its parent or its owner.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock) : clock_(&clock) {}
    ~RoutineScheduler();

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAllOf(const Component* owner);
    void StopAll();

    void TickFrame();
    void TickEndOfFrame();
    void TickFixedStep();

    size_t runningCount() const;
    const Clock& clock() const { return *clock_; }

    // Called by Routine's child awaiter; true when the parent must stay suspended.
    bool StartChild(Routine::Handle parent, Routine::Handle child);

private:
    struct Entry {
        Routine::Handle handle;
        Ref<Component> owner;
        bool hasOwner = false;
        Entry* parent = nullptr;  // set while the parent waits for this child
        Entry* child = nullptr;   // the child this routine waits for
        bool running = false;
        bool finished = false;  // ended or stopped; its frame is waiting to be destroyed
    };

    Entry* Add(Component* owner, bool hasOwner, Routine::Handle handle);
    void Resume(Entry* entry);
    void Finish(Entry* entry);
    void StopEntry(Entry* entry);
    bool IsDue(const Entry& entry, RoutineWait::Kind phase) const;
    void Tick(RoutineWait::Kind phase);
    void Collect();

    const Clock* clock_;
    std::vector<std::unique_ptr<Entry>> entries_;
    int depth_ = 0;  // routines now on the call stack
};

}  // namespace engine
