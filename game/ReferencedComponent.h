#pragma once

#include <string>

#include "engine/assets/FieldReader.h"
#include "engine/core/GameObject.h"

// The component T on the object a data file's reference field names; null when the field is
// absent. A referenced object without T logs one error naming the file and field.
template <class T>
T* ReferencedComponent(const engine::FieldReader& fields, const std::string& field,
                       const char* typeName) {
    engine::GameObject* object = fields.Reference(field);
    if (!object) return nullptr;
    T* component = object->GetComponent<T>();
    if (!component) fields.Error(field, "\"" + object->name() + "\" has no " + typeName);
    return component;
}
