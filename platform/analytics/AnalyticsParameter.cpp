/*
 * Reads an event parameter's value back by type; an accessor that doesn't match the held
 * alternative falls back to a neutral value instead of throwing.
 */
#include "platform/analytics/AnalyticsParameter.h"

namespace platform {

const std::string& AnalyticsParameter::stringValue() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string empty;
    const std::string* text = std::get_if<std::string>(&value_);
    return text ? *text : empty;
}

int64_t AnalyticsParameter::intValue() const {
    const int64_t* number = std::get_if<int64_t>(&value_);
    return number ? *number : 0;
}

double AnalyticsParameter::doubleValue() const {
    // Nothing is converted: a parameter holding the integer 3 gives 0.0 here.
    const double* number = std::get_if<double>(&value_);
    return number ? *number : 0.0;
}

const char* AnalyticsParameterTypeName(AnalyticsParameter::Type type) {
    switch (type) {
        case AnalyticsParameter::Type::String:
            return "string";
        case AnalyticsParameter::Type::Int:
            return "int";
        case AnalyticsParameter::Type::Double:
            return "double";
    }
    return "string";
}

}  // namespace platform
