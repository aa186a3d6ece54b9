/*
 * Forwards static calls to the installed store and lays over it a memory of the writes that did
 * not stick. A setter writes to the store, then KeepUnlessStored reads the value back and drops or
 * adds the memory copy. Getters ask that memory first and the store second. Each read or write
 * loads the store pointer once, so it works with one store from start to end even if Install runs
 * meanwhile.
 */
#include "engine/save/PlayerPrefs.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <variant>

#include "engine/core/Log.h"
#include "engine/save/SaveBatch.h"

namespace engine {
namespace {

// Atomic because service threads read saved values while the app installs the store.
std::atomic<KeyValueStore*> gStore{nullptr};

// The acquire pairs with the release in Install: a thread that sees the pointer also sees the
// store as it was built before being installed.
KeyValueStore* Store() {
    return gStore.load(std::memory_order_acquire);
}

void LogDroppedWrite(std::string_view operation, std::string_view key) {
    Log::Error("PlayerPrefs." + std::string(operation) + "(\"" + std::string(key) +
               "\") dropped: no saved-values store is installed");
}

// Values whose write the store could not keep (a full disk, say). They live here for the rest
// of the run, so the game goes on with them; a later write that sticks takes its key back.
class Unsaved {
public:
    // Read without the mutex, so that while nothing is kept, reads pay only for one atomic load.
    bool any() const { return any_.load(std::memory_order_acquire); }
    void Keep(StoredValue value) {
        std::lock_guard lock(mutex_);
        std::string key = value.key;
        values_[key] = std::move(value);
        // Set while the mutex is held, as in Forget and Clear, so the flag and the map agree
        // whenever the lock is free.
        any_.store(true, std::memory_order_release);
    }
    void Forget(std::string_view key) {
        if (!any()) return;
        std::lock_guard lock(mutex_);
        auto it = values_.find(key);
        if (it != values_.end()) values_.erase(it);
        // Worked out again from the map, since other keys may still be kept.
        any_.store(!values_.empty(), std::memory_order_release);
    }
    std::optional<StoredValue> Find(std::string_view key) const {
        if (!any()) return std::nullopt;
        std::lock_guard lock(mutex_);
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    std::vector<StoredValue> All() const {
        std::lock_guard lock(mutex_);
        std::vector<StoredValue> out;
        for (const auto& [key, value] : values_)
            out.push_back(value);
        return out;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        values_.clear();
        any_.store(false, std::memory_order_release);
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, StoredValue, std::less<>> values_;
    std::atomic<bool> any_{false};
};

Unsaved& TheUnsaved() {
    static Unsaved unsaved;
    return unsaved;
}

// Reads the write back with a default that differs from the value, so a write that did not
// stick shows; keeps such a value in memory, and forgets the memory copy of one that did.
void KeepUnlessStored(const KeyValueStore& store, std::string_view key,
                      const std::variant<int32_t, std::string>& value) {
    StoredValue kept;
    kept.key = std::string(key);
    if (const auto* number = std::get_if<int32_t>(&value)) {
        // Flipping the lowest bit gives a default that differs from any value and cannot overflow:
        // for 6 it is 7, so a missing key or a string reads as 7 and the 6 is kept in memory.
        if (store.GetInt(key, *number ^ 1) == *number) return TheUnsaved().Forget(key);
        kept.kind = StoredKind::Int;
        kept.intValue = *number;
    } else {
        const std::string& text = std::get<std::string>(value);
        // The default is one character longer than the text, so the two differ even when the text
        // is empty.
        if (store.GetString(key, text + "\x01") == text) return TheUnsaved().Forget(key);
        kept.kind = StoredKind::String;
        kept.stringValue = text;
    }
    TheUnsaved().Keep(std::move(kept));
}

}  // namespace

void PlayerPrefs::Install(KeyValueStore* store) {
    // Kept values belong to the outgoing store; left in place, they would hide the new store's own
    // values under the same keys.
    TheUnsaved().Clear();
    gStore.store(store, std::memory_order_release);
}

bool PlayerPrefs::HasUnsavedValues() {
    return TheUnsaved().any();
}

KeyValueStore* PlayerPrefs::Installed() {
    return Store();
}

bool PlayerPrefs::HasKey(std::string_view key) {
    KeyValueStore* store = Store();
    if (!store) return false;
    return TheUnsaved().Find(key) || store->HasKey(key);
}

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
    KeyValueStore* store = Store();
    if (!store) return defaultValue;
    if (auto kept = TheUnsaved().Find(key)) {
        // A kept value of the other kind gives the default without asking the store, which may
        // still hold an older integer that the failed write was meant to replace.
        return kept->kind == StoredKind::Int ? kept->intValue : defaultValue;
    }
    return store->GetInt(key, defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int32_t value) {
    KeyValueStore* store = Store();
    if (!store) return LogDroppedWrite("SetInt", key);
    store->SetInt(key, value);
    KeepUnlessStored(*store, key, value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    KeyValueStore* store = Store();
    if (!store) return std::string(defaultValue);
    if (auto kept = TheUnsaved().Find(key)) {
        return kept->kind == StoredKind::String ? kept->stringValue : std::string(defaultValue);
    }
    return store->GetString(key, defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    KeyValueStore* store = Store();
    if (!store) return LogDroppedWrite("SetString", key);
    store->SetString(key, value);
    KeepUnlessStored(*store, key, std::string(value));
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    KeyValueStore* store = Store();
    if (!store) return LogDroppedWrite("DeleteKey", key);
    // Without this, a kept copy would go on answering reads of the deleted key.
    TheUnsaved().Forget(key);
    store->DeleteKey(key);
}

void PlayerPrefs::Commit(const SaveBatch& batch) {
    KeyValueStore* store = Store();
    // The first key stands for the whole batch in the log line; the empty check comes first
    // because front() on an empty vector is undefined.
    if (!store) return LogDroppedWrite("Commit", batch.empty() ? "" : batch.writes().front().key);
    store->Commit(batch);
    // The last write to each key is what the batch leaves.
    std::map<std::string, std::variant<int32_t, std::string>> last;
    // With 5 and then 3 written to one key, only 3 is checked. Checking the 5 as well would read
    // back 3 and briefly keep 5 in memory as a failed write.
    for (const SaveBatch::Write& write : batch.writes())
        last[write.key] = write.value;
    for (const auto& [key, value] : last)
        KeepUnlessStored(*store, key, value);
}

bool PlayerPrefs::GetBool(std::string_view key, bool defaultValue) {
    return GetInt(key, defaultValue ? 1 : 0) != 0;
}

void PlayerPrefs::SetBool(std::string_view key, bool value) {
    SetInt(key, value ? 1 : 0);
}

std::vector<StoredValue> PlayerPrefs::All() {
    KeyValueStore* store = Store();
    if (!store) return {};
    std::vector<StoredValue> values = store->All();
    if (!TheUnsaved().any()) return values;
    // All() returns copies, so moving from them leaves the kept values intact. A kept value takes
    // the place of the store's entry for its key, or is added when the store has none.
    for (StoredValue& kept : TheUnsaved().All()) {
        auto it = std::find_if(values.begin(), values.end(),
                               [&kept](const StoredValue& v) { return v.key == kept.key; });
        if (it != values.end()) {
            *it = std::move(kept);
        } else {
            values.push_back(std::move(kept));
        }
    }
    // Added entries sit at the end, so the key order has to be restored.
    std::sort(values.begin(), values.end(),
              [](const StoredValue& a, const StoredValue& b) { return a.key < b.key; });
    return values;
}

}  // namespace engine
