#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/save/SqliteKeyValueStore.h"

namespace {

// A store in a directory of its own under the system temp dir, removed afterwards.
class BenchStore {
public:
    BenchStore() {
        std::string pattern = std::filesystem::temp_directory_path() / "plumora-bench-XXXXXX";
        if (mkdtemp(pattern.data())) dir_ = pattern;
        store_ = engine::SqliteKeyValueStore::Open((dir_ / "prefs.db").string());
    }
    ~BenchStore() {
        store_.reset();
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }

    engine::SqliteKeyValueStore* operator->() { return store_.get(); }

private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::SqliteKeyValueStore> store_;
};

// One committed write, as the game makes when a value changes.
void BM_SavedValueWrite(benchmark::State& state) {
    BenchStore store;
    int32_t coin = 0;
    for (auto _ : state)
        store->SetInt("coin", ++coin);
}
BENCHMARK(BM_SavedValueWrite);

void BM_SavedValueRead(benchmark::State& state) {
    BenchStore store;
    store->SetInt("coin", 250);
    for (auto _ : state)
        benchmark::DoNotOptimize(store->GetInt("coin"));
}
BENCHMARK(BM_SavedValueRead);

}  // namespace
