#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/save/SaveBatch.h"
#include "engine/save/StoredValue.h"

namespace engine {

// The persistent store of saved values: named 32-bit integers and strings. A missing key, or a
// key holding the other kind, reads as the caller's default. Writing a key replaces its value and
// its kind. Implementations are safe to call from any thread, and never report failure to the
// caller: a store that cannot write logs the error and keeps running.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const = 0;
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual std::string GetString(std::string_view key,
                                  std::string_view defaultValue = "") const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    // Every write of `batch` as one: readers on other threads see none or all of them, and
    // after a crash or a kill the store holds none or all of them. A store that cannot write
    // logs the error and keeps the values it had.
    virtual void Commit(const SaveBatch& batch) = 0;

    // Every value, sorted by key (byte order), each with its kind.
    virtual std::vector<StoredValue> All() const = 0;
};

}  // namespace engine
