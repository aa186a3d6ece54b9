#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

// The frame loop's per-pass lists: for FixedUpdate, Update and LateUpdate, the enabled
// components on active objects that have something to do in that pass, in creation order.
// A component enters when it becomes active-and-enabled and leaves when it stops being so;
// one that is only waiting for its Start leaves the FixedUpdate and Update lists once started.
//
// A pass visits exactly the components the old walk over every component would have run:
// those already created when the pass began, active-and-enabled when their turn comes, in
// creation order, even when callbacks enable, disable or create components meanwhile.
class ComponentPasses {
public:
    enum Pass { kFixedUpdate = 0, kUpdate = 1, kLateUpdate = 2 };

    void Enter(Component& component);
    void Leave(Component& component);
    // The component's Start has run: drop it from the lists it sat on only for that.
    void Started(Component& component);

    // Calls `visit` on each component of the pass whose number is at most `lastNumber`.
    template <class F>
    void Run(Pass pass, uint64_t lastNumber, F&& visit);

    size_t size(Pass pass) const { return lists_[pass].entries.size(); }
    // Components visited by the last run of each pass.
    size_t lastVisited(Pass pass) const { return lists_[pass].lastVisited; }

private:
    struct List {
        std::vector<Component*> entries;  // ascending by component number
        uint64_t version = 0;             // changes whenever entries does
        size_t lastVisited = 0;
    };
    static void Insert(List& list, Component& component);
    static void Erase(List& list, Component& component);
    static size_t After(const List& list, uint64_t number);
    static uint64_t NumberOf(const Component& component);

    List lists_[3];
};

template <class F>
void ComponentPasses::Run(Pass pass, uint64_t lastNumber, F&& visit) {
    List& list = lists_[pass];
    list.lastVisited = 0;
    uint64_t version = list.version;
    size_t i = 0;
    while (i < list.entries.size()) {
        Component* c = list.entries[i];
        uint64_t number = NumberOf(*c);
        if (number > lastNumber) break;  // made during this pass: its turn is the next frame
        visit(*c);
        ++list.lastVisited;
        if (version == list.version) {
            ++i;
        } else {
            // A callback changed the list: carry on after the one just visited.
            version = list.version;
            i = After(list, number);
        }
    }
}

}  // namespace engine
