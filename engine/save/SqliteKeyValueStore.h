#pragma once

#include <memory>
#include <string>

#include "engine/save/KeyValueStore.h"

namespace engine {

// Saved values in an SQLite file. Every write is committed before it returns (write-ahead log),
// so a value written survives the process being killed straight after.
class SqliteKeyValueStore final : public KeyValueStore {
public:
    // Opens the file at `path`, creating it when missing (whole, under a name of its own, then
    // linked into place); its directory must exist. A file that is not a saved-values database
    // (empty, not SQLite, failing its integrity check, or another layout) is renamed to
    // "<path>.damaged-<N>", together with its -wal/-shm/-journal companions, and a fresh one is
    // started. When no file can be used at all, the values are kept in memory for
    // this run (IsPersistent() is false). Either case logs one error. Never returns null.
    static std::unique_ptr<SqliteKeyValueStore> Open(const std::string& path);

    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    // False when Open had to fall back to memory: nothing written now outlives the process.
    bool IsPersistent() const;

    bool HasKey(std::string_view key) const override;
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
    void SetInt(std::string_view key, int32_t value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void Commit(const SaveBatch& batch) override;
    std::vector<StoredValue> All() const override;

private:
    struct Impl;
    explicit SqliteKeyValueStore(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
