#pragma once

#include <string>
#include <utility>

// A user property held back until the analytics service is ready.
class FirebaseProperty {
public:
    FirebaseProperty(std::string name, std::string value)
        : Name(std::move(name)), Value(std::move(value)) {}

    const std::string Name;
    const std::string Value;
};
