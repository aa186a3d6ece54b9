#include "engine/save/PlayerPrefs.h"

#include <atomic>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Atomic because service threads read saved values while the app installs the store.
std::atomic<KeyValueStore*> gStore{nullptr};

KeyValueStore* Store() {
    return gStore.load(std::memory_order_acquire);
}

void LogDroppedWrite(std::string_view operation, std::string_view key) {
    Log::Error("PlayerPrefs." + std::string(operation) + "(\"" + std::string(key) +
               "\") dropped: no saved-values store is installed");
}

}  // namespace

void PlayerPrefs::Install(KeyValueStore* store) {
    gStore.store(store, std::memory_order_release);
}

KeyValueStore* PlayerPrefs::Installed() {
    return Store();
}

bool PlayerPrefs::HasKey(std::string_view key) {
    KeyValueStore* store = Store();
    return store && store->HasKey(key);
}

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
    KeyValueStore* store = Store();
    return store ? store->GetInt(key, defaultValue) : defaultValue;
}

void PlayerPrefs::SetInt(std::string_view key, int32_t value) {
    if (KeyValueStore* store = Store()) return store->SetInt(key, value);
    LogDroppedWrite("SetInt", key);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    KeyValueStore* store = Store();
    return store ? store->GetString(key, defaultValue) : std::string(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    if (KeyValueStore* store = Store()) return store->SetString(key, value);
    LogDroppedWrite("SetString", key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    if (KeyValueStore* store = Store()) return store->DeleteKey(key);
    LogDroppedWrite("DeleteKey", key);
}

void PlayerPrefs::Commit(const SaveBatch& batch) {
    if (KeyValueStore* store = Store()) return store->Commit(batch);
    LogDroppedWrite("Commit", batch.empty() ? "" : batch.writes().front().key);
}

bool PlayerPrefs::GetBool(std::string_view key, bool defaultValue) {
    return GetInt(key, defaultValue ? 1 : 0) != 0;
}

void PlayerPrefs::SetBool(std::string_view key, bool value) {
    SetInt(key, value ? 1 : 0);
}

std::vector<StoredValue> PlayerPrefs::All() {
    KeyValueStore* store = Store();
    return store ? store->All() : std::vector<StoredValue>{};
}

}  // namespace engine
