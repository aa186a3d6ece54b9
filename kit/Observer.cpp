/*
 * Keeps a list of shared callbacks per text key and runs them, in the order they subscribed, when
 * that key is notified. A key without an entry is ignored by both UnSubcribe and Notify.
 */
#include "kit/Observer.h"

#include <algorithm>
#include <exception>

#include "tools/Debug.h"

namespace Kestrin {

Observer& Observer::Subcribe(const std::string& key, Callback callback) {
    Listeners[key].push_back(std::move(callback));
    return *this;
}

Observer& Observer::UnSubcribe(const std::string& key, const Callback& callback) {
    auto it = Listeners.find(key);
    if (it == Listeners.end()) return *this;
    auto& list = it->second;
    // Compares pointers, not functions: two callbacks made from the same function differ, so the
    // subscriber must keep the one it passed in.
    auto found = std::find(list.begin(), list.end(), callback);
    if (found != list.end()) list.erase(found);
    return *this;
}

Observer& Observer::Notify(const std::string& key, const std::any& value) {
    auto it = Listeners.find(key);
    if (it == Listeners.end()) return *this;
    // A copy: a callback may subscribe or leave while the list runs.
    const std::vector<Callback> list = it->second;
    // One that leaves during the run is still called this time; one that joins waits for the next
    // Notify.
    for (const Callback& callback : list) {
        if (!callback || !*callback) continue;
        try {
            (*callback)(value);
        } catch (const std::exception& e) {
            Debug::LogError("[3rdLib]====>Notify action on key " + key + " error: " + e.what() +
                            "<====");
        }
    }
    return *this;
}

}  // namespace Kestrin
