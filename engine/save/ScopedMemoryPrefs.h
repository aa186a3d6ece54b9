#pragma once

#include "engine/save/MemoryKeyValueStore.h"

namespace engine {

// Installs a fresh, empty in-memory store into PlayerPrefs for the lifetime of the object and
// puts back whatever was installed before, so a test starts from a first run and leaves nothing
// behind.
class ScopedMemoryPrefs {
public:
    ScopedMemoryPrefs();
    ~ScopedMemoryPrefs();
    ScopedMemoryPrefs(const ScopedMemoryPrefs&) = delete;
    ScopedMemoryPrefs& operator=(const ScopedMemoryPrefs&) = delete;

    MemoryKeyValueStore& store() { return store_; }

private:
    MemoryKeyValueStore store_;
    KeyValueStore* previous_;
};

}  // namespace engine
