#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"

namespace engine {

class GameObject;

// The field values of one component (or one nested record) in a data file. Every getter
// returns the default when the field is absent; a field of the wrong type logs one error
// naming the file and the field, and gives the default too.
class FieldReader {
public:
    virtual ~FieldReader() = default;

    virtual bool Has(const std::string& field) const = 0;
    virtual float Float(const std::string& field, float def = 0.0f) const = 0;
    virtual int Int(const std::string& field, int def = 0) const = 0;
    virtual bool Bool(const std::string& field, bool def = false) const = 0;
    virtual std::string String(const std::string& field, const std::string& def = "") const = 0;
    virtual Vec2 Vector(const std::string& field, Vec2 def = {}) const = 0;
    // "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] with channels 0..1.
    virtual Color ColorValue(const std::string& field, Color def = Color::White()) const = 0;
    virtual std::vector<float> FloatList(const std::string& field) const = 0;
    virtual std::vector<int> IntList(const std::string& field) const = 0;
    virtual std::vector<std::string> StringList(const std::string& field) const = 0;
    virtual std::vector<Vec2> VectorList(const std::string& field) const = 0;
    // An object of the same prefab named by its path from the prefab's root
    // ({"ref": "Spikes/Spike 1"}; "." is the root); null when absent or not found (logged).
    virtual GameObject* Reference(const std::string& field) const = 0;
    virtual std::vector<GameObject*> ReferenceList(const std::string& field) const = 0;
    // A nested record, and a list of them (for example event entries or map pairs).
    virtual std::unique_ptr<FieldReader> Record(const std::string& field) const = 0;
    virtual std::vector<std::unique_ptr<FieldReader>> RecordList(
        const std::string& field) const = 0;

    // Logs one error naming the file and this field (for values a component finds invalid).
    virtual void Error(const std::string& field, const std::string& problem) const = 0;
    // "levels/level-3.json: objects/Car/components[1]" — where these fields came from.
    virtual std::string Where() const = 0;
};

}  // namespace engine
