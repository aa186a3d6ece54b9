#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {
class FieldReader;
class GameObject;
}  // namespace engine

// The operations a level file may wire to a pressure button's event lists. The list is fixed
// here, in code: an entry of a file names a target object and one of these names, so a level
// can set off the pieces it holds and can call nothing else.
//
//   "onPressPush": [ {"target": {"ref": "Cannon/cannon_body"}, "event": "FireCannon"} ]
class LevelEventRegistry {
public:
    struct Entry {
        // What a file writes ("FireCannon").
        const char* name;
        // The component the target must carry ("CanonBarrel").
        const char* component;
        bool (*accepts)(const engine::GameObject& target);
        // Finds the component on the target and calls the operation (nothing when it is gone).
        void (*call)(engine::GameObject& target);
    };

    // Every entry, in a fixed order.
    static const std::vector<Entry>& Entries();
    // The entry of that name, or null.
    static const Entry* Find(const std::string& name);

    // Adds to `list` a listener that calls `event` on `target` for as long as the target lives.
    // False, with nothing added, when the name is unknown or the target lacks the component.
    static bool Bind(const std::string& event, engine::GameObject& target, engine::Event<>& list);

    // Reads the event list `field` of a component record and binds each entry to `list`. An
    // entry with an unknown event name, or whose target is missing or lacks the component,
    // logs one error naming the file and field and is skipped.
    static void ReadEventList(const engine::FieldReader& fields, const std::string& field,
                              engine::Event<>& list);
};
