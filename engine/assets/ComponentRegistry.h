#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/FieldReader.h"
#include "engine/core/Component.h"

namespace engine {

// The component types a data file may name. Nothing outside this list can be created from a
// file, so a level cannot make the game run anything but its own components.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    // Reads a component's fields from a data file. Types that cannot override ReadFields (the
    // engine's own renderers and bodies) get theirs here; otherwise ReadFields is used.
    using FieldApplier = std::function<void(Component&, const FieldReader&)>;

    static ComponentRegistry& Instance();

    template <class T>
    void Register(const std::string& typeName) {
        Add(typeName, &Make<T>);
    }
    template <class T>
    void Register(const std::string& typeName, std::function<void(T&, const FieldReader&)> apply) {
        Add(typeName, &Make<T>, [apply = std::move(apply)](Component& c, const FieldReader& f) {
            apply(static_cast<T&>(c), f);
        });
    }
    void Add(const std::string& typeName, Factory factory, FieldApplier applier = nullptr);
    // A new T that knows which frame callbacks its type has.
    template <class T>
    static std::unique_ptr<Component> Make() {
        auto component = std::make_unique<T>();
        component->SetCallbacks(ComponentCallbacks::Of<T>());
        return component;
    }
    // Null when the type is not registered.
    std::unique_ptr<Component> Create(const std::string& typeName) const;
    // Gives a component made from `typeName` its fields.
    void ApplyFields(const std::string& typeName, Component& component,
                     const FieldReader& fields) const;
    bool Has(const std::string& typeName) const;
    std::vector<std::string> Names() const;

private:
    struct Entry {
        Factory factory;
        FieldApplier applier;
    };
    std::map<std::string, Entry> factories_;
};

}  // namespace engine
