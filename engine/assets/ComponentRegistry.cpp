/*
 * Maps the type names found in data files to factories, which Create calls, and to optional
 * appliers, which ApplyFields prefers to the component's own ReadFields.
 */
#include "engine/assets/ComponentRegistry.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Instance() {
    // Built on the first call, so it is ready whenever a registration runs.
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(const std::string& typeName, Factory factory, FieldApplier applier) {
    // Adding a name again replaces both its factory and its applier.
    factories_[typeName] = {std::move(factory), std::move(applier)};
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& typeName) const {
    auto it = factories_.find(typeName);
    return it == factories_.end() ? nullptr : it->second.factory();
}

void ComponentRegistry::ApplyFields(const std::string& typeName, Component& component,
                                    const FieldReader& fields) const {
    auto it = factories_.find(typeName);
    if (it != factories_.end() && it->second.applier) {
        it->second.applier(component, fields);
    } else {
        component.ReadFields(fields);
    }
}

bool ComponentRegistry::Has(const std::string& typeName) const {
    return factories_.count(typeName) > 0;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    // The names come out sorted, because std::map walks its keys in order.
    for (const auto& [name, factory] : factories_)
        names.push_back(name);
    return names;
}

}  // namespace engine
