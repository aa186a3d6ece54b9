#pragma once

#include <cstdint>
#include <string>

namespace engine {

// A saved value holds exactly one kind; reading it as the other kind gives the reader's default.
enum class StoredKind { Int, String };

const char* StoredKindName(StoredKind kind);  // "int", "string"

// One saved value as listed by KeyValueStore::All().
struct StoredValue {
    std::string key;
    StoredKind kind = StoredKind::Int;
    int32_t intValue = 0;     // Meaningful when kind is Int.
    std::string stringValue;  // Meaningful when kind is String.

    bool operator==(const StoredValue&) const = default;
};

}  // namespace engine
