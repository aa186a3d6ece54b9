#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// The component types a data file may name. Nothing outside this list can be created from a
// file, so a level cannot make the game run anything but its own components.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    static ComponentRegistry& Instance();

    template <class T>
    void Register(const std::string& typeName) {
        Add(typeName, [] { return std::make_unique<T>(); });
    }
    void Add(const std::string& typeName, Factory factory);
    // Null when the type is not registered.
    std::unique_ptr<Component> Create(const std::string& typeName) const;
    bool Has(const std::string& typeName) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, Factory> factories_;
};

}  // namespace engine
