/*
 * Keeps the values in one ordered map behind one mutex, which each method holds for its whole
 * body, so calls from several threads run one after another. The variant in the map carries a
 * value's kind along with the value. Results are returned as copies, so nothing handed out refers
 * to the map once the lock is released.
 */
#include "engine/save/MemoryKeyValueStore.h"

namespace engine {

bool MemoryKeyValueStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

int32_t MemoryKeyValueStore::GetInt(std::string_view key, int32_t defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // get_if gives null when the key holds a string, so the wrong kind reads as the default
    // instead of throwing.
    const int32_t* value = std::get_if<int32_t>(&it->second);
    return value ? *value : defaultValue;
}

void MemoryKeyValueStore::SetInt(std::string_view key, int32_t value) {
    std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), value);
}

std::string MemoryKeyValueStore::GetString(std::string_view key,
                                           std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

void MemoryKeyValueStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), std::string(value));
}

void MemoryKeyValueStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void MemoryKeyValueStore::Commit(const SaveBatch& batch) {
    // One lock around the whole loop hides a half-applied batch from readers. Calling SetInt or
    // SetString here would lock the same non-recursive mutex twice.
    std::lock_guard lock(mutex_);
    for (const SaveBatch::Write& write : batch.writes()) {
        std::visit([&](const auto& value) { values_.insert_or_assign(write.key, value); },
                   write.value);
    }
}

std::vector<StoredValue> MemoryKeyValueStore::All() const {
    std::lock_guard lock(mutex_);
    std::vector<StoredValue> all;
    all.reserve(values_.size());
    // The map iterates in key order, so the list needs no sort.
    for (const auto& [key, value] : values_) {
        StoredValue stored;
        stored.key = key;
        if (const int32_t* number = std::get_if<int32_t>(&value)) {
            // The kind keeps StoredValue's initial value here, so that initial value has to mean
            // an integer.
            stored.intValue = *number;
        } else {
            stored.kind = StoredKind::String;
            stored.stringValue = std::get<std::string>(value);
        }
        all.push_back(std::move(stored));
    }
    return all;
}

}  // namespace engine
