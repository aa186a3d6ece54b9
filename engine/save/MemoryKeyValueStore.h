#pragma once

#include <map>
#include <mutex>
#include <variant>

#include "engine/save/KeyValueStore.h"

namespace engine {

// Saved values that last as long as the object: for tests, and the shape every store must match.
class MemoryKeyValueStore final : public KeyValueStore {
public:
    bool HasKey(std::string_view key) const override;
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
    void SetInt(std::string_view key, int32_t value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void Commit(const SaveBatch& batch) override;
    std::vector<StoredValue> All() const override;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::variant<int32_t, std::string>, std::less<>> values_;
};

}  // namespace engine
