/*
 * Keeps the lists of components that the frame loop walks, each sorted by component number. A
 * component is added on Enter, removed on Leave, and trimmed on Started once it no longer has to
 * wait for its start. Searches go by number, so a component must have its number before it enters.
 * Every real change raises the list's version, which tells a running pass that its index may be
 * stale.
 */
#include "engine/core/ComponentPasses.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/ComponentCallbacks.h"

namespace engine {

namespace {

bool Has(const Component& c, uint16_t callback) {
    return (c.callbacks() & callback) != 0;
}

// A component that is not yet started waits on the FixedUpdate and Update lists, whose passes
// start components, when it has a Start to run or a LateUpdate that waits for its start.
bool WaitsForStart(const Component& c) {
    return !c.started() &&
           (Has(c, ComponentCallbacks::kStart) || Has(c, ComponentCallbacks::kLateUpdate));
}

}  // namespace

uint64_t ComponentPasses::NumberOf(const Component& component) {
    return component.number();
}

// Index of the first entry numbered above `number`: with entries 3, 5, 9, both 5 and 6 give 2. A
// listed component thus sits just before that index, and a pass can resume here even if the
// component it just visited was erased.
size_t ComponentPasses::After(const List& list, uint64_t number) {
    auto it = std::upper_bound(list.entries.begin(), list.entries.end(), number,
                               [](uint64_t n, const Component* c) { return n < c->number(); });
    return static_cast<size_t>(it - list.entries.begin());
}

void ComponentPasses::Insert(List& list, Component& component) {
    size_t at = After(list, component.number());
    // Entering twice adds no second entry and leaves the version alone.
    if (at > 0 && list.entries[at - 1] == &component) return;
    list.entries.insert(list.entries.begin() + static_cast<std::ptrdiff_t>(at), &component);
    ++list.version;
}

void ComponentPasses::Erase(List& list, Component& component) {
    size_t at = After(list, component.number());
    if (at == 0 || list.entries[at - 1] != &component) return;
    list.entries.erase(list.entries.begin() + static_cast<std::ptrdiff_t>(at - 1));
    ++list.version;
}

void ComponentPasses::Enter(Component& component) {
    bool waiting = WaitsForStart(component);
    if (waiting || Has(component, ComponentCallbacks::kFixedUpdate))
        Insert(lists_[kFixedUpdate], component);
    if (waiting || Has(component, ComponentCallbacks::kUpdate)) Insert(lists_[kUpdate], component);
    if (Has(component, ComponentCallbacks::kLateUpdate)) Insert(lists_[kLateUpdate], component);
}

void ComponentPasses::Leave(Component& component) {
    for (List& list : lists_)
        Erase(list, component);
}

void ComponentPasses::Started(Component& component) {
    // The LateUpdate list is not touched, as waiting alone never puts a component there.
    if (!Has(component, ComponentCallbacks::kFixedUpdate)) Erase(lists_[kFixedUpdate], component);
    if (!Has(component, ComponentCallbacks::kUpdate)) Erase(lists_[kUpdate], component);
}

}  // namespace engine
