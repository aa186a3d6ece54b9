/*
 * Maps event names in level files to member functions of trap components. ReadEventList looks up
 * each record's name, checks its target and passes it to Bind, which adds a listener to the event
 * list. When the event fires, the listener finds the component on the target again and calls the
 * operation. The table is the single source for lookup, checks and the names shown in error
 * messages.
 */
#include "game/LevelEventRegistry.h"

#include <memory>

#include "engine/assets/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/CanonBarrel.h"
#include "game/CellingSpike.h"
#include "game/LazerTrap.h"
#include "game/TNTBarrelBomb.h"
#include "game/TrapPushBar.h"

namespace {

// The operation is a template argument, so the lambdas capture nothing and can convert to the
// plain function pointers Entry holds. Each operation must take no arguments and return void.
template <class T, void (T::*Operation)()>
LevelEventRegistry::Entry MakeEntry(const char* name, const char* component) {
    return {name, component,
            [](const engine::GameObject& target) { return target.GetComponent<T>() != nullptr; },
            [](engine::GameObject& target) {
                if (T* piece = target.GetComponent<T>()) (piece->*Operation)();
            }};
}

std::string KnownNames() {
    std::string names;
    for (const auto& entry : LevelEventRegistry::Entries()) {
        if (!names.empty()) names += ", ";
        names += entry.name;
    }
    return names;
}

}  // namespace

const std::vector<LevelEventRegistry::Entry>& LevelEventRegistry::Entries() {
    // Built on first use and not changed afterwards, so pointers into it, such as those Find
    // returns and listeners keep, stay valid.
    static const std::vector<Entry> entries = {
        MakeEntry<CanonBarrel, &CanonBarrel::FireCannon>("FireCannon", "CanonBarrel"),
        MakeEntry<CellingSpike, &CellingSpike::DropSpikes>("DropSpikes", "CellingSpike"),
        MakeEntry<TNTBarrelBomb, &TNTBarrelBomb::DropBarrel>("DropBarrel", "TNTBarrelBomb"),
        MakeEntry<TNTBarrelBomb, &TNTBarrelBomb::DetonateBarrel>("DetonateBarrel", "TNTBarrelBomb"),
        MakeEntry<LazerTrap, &LazerTrap::LazerOn>("LazerOn", "LazerTrap"),
        MakeEntry<TrapPushBar, &TrapPushBar::DoLift>("DoLift", "TrapPushBar"),
    };
    return entries;
}

const LevelEventRegistry::Entry* LevelEventRegistry::Find(const std::string& name) {
    for (const auto& entry : Entries()) {
        if (name == entry.name) return &entry;
    }
    return nullptr;
}

bool LevelEventRegistry::Bind(const std::string& event, engine::GameObject& target,
                              engine::Event<>& list) {
    const Entry* entry = Find(event);
    // The component is checked when binding, but call looks it up again because it may be removed
    // before the event fires.
    if (!entry || !entry->accepts(target)) return false;
    // The target may go before the button does (a spike that fell and was removed).
    engine::Ref<engine::GameObject> ref(&target);
    list.Add([ref, entry] {
        if (engine::GameObject* live = ref.get()) entry->call(*live);
    });
    return true;
}

void LevelEventRegistry::ReadEventList(const engine::FieldReader& fields, const std::string& field,
                                       engine::Event<>& list) {
    for (const auto& record : fields.RecordList(field)) {
        std::string event = record->String("event");
        const Entry* entry = Find(event);
        if (!entry) {
            record->Error("event", "unknown event \"" + event + "\" (known: " + KnownNames() + ")");
            continue;
        }
        engine::GameObject* target = record->Reference("target");
        if (!target) {
            // A reference that does not resolve has already been reported by the reader.
            if (!record->Has("target")) record->Error("target", "missing target object");
            continue;
        }
        // Bind would refuse this target too, but only with a bare false. Checking here first lets
        // the error name the object and the component it lacks.
        if (!entry->accepts(*target)) {
            record->Error("target", "\"" + target->name() + "\" has no " + entry->component +
                                        " for \"" + event + "\"");
            continue;
        }
        // The name and the component have both passed by now, so the result needs no check.
        Bind(event, *target, list);
    }
}
