#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A listener list: add, remove, invoke, nothing more. Listeners may add or remove listeners
// while the list is being invoked; those changes take effect for the next invocation.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using Id = int;

    // `owner` lets a listener be removed by who added it (RemoveAll(owner)).
    Id Add(Listener listener, const void* owner = nullptr) {
        Id id = nextId_++;
        listeners_.push_back({id, owner, std::move(listener)});
        return id;
    }
    void Remove(Id id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAll(const void* owner) {
        std::erase_if(listeners_, [owner](const Entry& e) { return e.owner == owner; });
    }
    void Clear() { listeners_.clear(); }
    bool HasListeners() const { return !listeners_.empty(); }
    size_t Count() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        auto snapshot = listeners_;
        for (auto& entry : snapshot) {
            if (entry.listener) entry.listener(args...);
        }
    }

private:
    struct Entry {
        Id id;
        const void* owner;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    Id nextId_ = 1;
};

}  // namespace engine
