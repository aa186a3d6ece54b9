#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

// One parameter of an analytics event: a name and exactly one value, text, a signed 64-bit
// integer or a double. Booleans have no place here: callers send them as the text "True" or
// "False", so a boolean argument does not compile.
class AnalyticsParameter {
public:
    enum class Type { String, Int, Double };

    AnalyticsParameter(std::string name, std::string value)
        : name_(std::move(name)), value_(std::move(value)) {}
    AnalyticsParameter(std::string name, const char* value)
        : name_(std::move(name)), value_(std::string(value ? value : "")) {}
    AnalyticsParameter(std::string name, std::string_view value)
        : name_(std::move(name)), value_(std::string(value)) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) AnalyticsParameter(std::string name, T value)
        : name_(std::move(name)), value_(static_cast<int64_t>(value)) {}
    AnalyticsParameter(std::string name, double value) : name_(std::move(name)), value_(value) {}
    AnalyticsParameter(std::string name, bool value) = delete;

    const std::string& name() const { return name_; }
    Type type() const { return static_cast<Type>(value_.index()); }
    // Meaningful only for the parameter's own type; the others give "", 0 and 0.0.
    const std::string& stringValue() const;
    int64_t intValue() const;
    double doubleValue() const;

    bool operator==(const AnalyticsParameter&) const = default;

private:
    std::string name_;
    std::variant<std::string, int64_t, double> value_;  // in the order of Type
};

// "string", "int" or "double": the type names of the analytics files and the driver.
const char* AnalyticsParameterTypeName(AnalyticsParameter::Type type);

}  // namespace platform
