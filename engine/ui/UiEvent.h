#pragma once

#include <cstddef>
#include <functional>

#include "engine/core/Event.h"

namespace engine {

// A widget's ordered listener list (a button's onClick, a slider's onValueChanged). Listeners
// run in the order they were added. One that is added or removed while the list runs (a
// handler that removes itself, or the others) takes effect from the next Invoke on.
// An empty std::function may be added; it is kept in its place and skipped.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    using Id = int;

    Id AddListener(Listener listener) { return event_.Add(std::move(listener)); }
    void RemoveListener(Id id) { event_.Remove(id); }
    void RemoveAllListeners() { event_.Clear(); }
    void Invoke(Args... args) const { event_.Invoke(args...); }
    size_t listenerCount() const { return event_.Count(); }

private:
    Event<Args...> event_;
};

}  // namespace engine
