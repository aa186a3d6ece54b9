#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/save/KeyValueStore.h"

namespace engine {

// The saved values the game reads and writes, through whichever store the app (or a test)
// installed. Reads and writes go straight to the store: nothing is cached here, so every reader
// sees the last value written, from any thread. The one exception is a write the store could
// not keep: that value stays in memory and answers the reads of its key until a later write
// of the key sticks.
//
// With no store installed, reads give the default and each write is dropped with a logged error:
// that is a start-up ordering bug, but the game keeps running.
class PlayerPrefs {
public:
    PlayerPrefs() = delete;

    // The store stays owned by the caller and must outlive its installation; nullptr uninstalls.
    static void Install(KeyValueStore* store);
    static KeyValueStore* Installed();
    // Whether some write did not stick in the store (a full disk, say). Such values are kept in
    // memory for the rest of the run, so readers still see them; installing a store drops them.
    static bool HasUnsavedValues();

    static bool HasKey(std::string_view key);
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetInt(std::string_view key, int32_t value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    // The writes of `batch` as one write (see KeyValueStore::Commit).
    static void Commit(const SaveBatch& batch);

    // Booleans are saved as the integers 1 and 0. Any stored integer other than 0 reads as true;
    // a missing key (or one holding a string) reads as the default and stores nothing.
    static bool GetBool(std::string_view key, bool defaultValue);
    static void SetBool(std::string_view key, bool value);

    // Every saved value, sorted by key (empty with no store installed).
    static std::vector<StoredValue> All();
};

}  // namespace engine
