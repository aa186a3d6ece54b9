#pragma once

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class DataPrefab;

// What an asynchronous load hands back.
struct AssetLoadResult {
    bool succeeded = false;
    std::shared_ptr<DataPrefab> prefab;  // set when succeeded
};

// Resolves addresses ("Assets/Prefabs/Level/Level 1.prefab") through a catalogue to prefab
// files and loads them. Look-ups and loads are asynchronous: the file is read on a worker
// thread and the completion runs on the main thread at the start of the next frame (the
// frame waits for the worker if it has not finished, so headless runs stay deterministic).
class AssetStore : public EngineSystem {
public:
    // `catalogue` is a JSON file {"entries": {"address": "path under assetDir", ...}}.
    AssetStore(std::string assetDir, std::string catalogue);
    ~AssetStore() override;

    static AssetStore* Instance() { return instance_; }

    // Reads the catalogue; false (logged, naming the file and the entry) when it is unusable.
    bool Initialize();
    bool initialized() const { return initialized_; }

    // The locations an address resolves to: one file, or none when the catalogue lacks it.
    void LoadResourceLocationsAsync(const std::string& address,
                                    std::function<void(std::vector<std::string>)> done);
    void LoadAssetAsync(const std::string& address, std::function<void(AssetLoadResult)> done);
    bool Exists(const std::string& address) const;
    // Whether the catalogue names the address at all, also with an entry too broken to use.
    bool Listed(const std::string& address) const;
    std::vector<std::string> addresses() const;
    const std::string& assetDir() const { return assetDir_; }

    void PollEvents() override;

private:
    static AssetStore* instance_;
    std::string assetDir_;
    std::string cataloguePath_;
    bool initialized_ = false;
    std::map<std::string, std::string> entries_;
    std::set<std::string> unusable_;          // named with an entry that is no file path
    std::vector<std::function<void()>> due_;  // completions for the next frame
};

}  // namespace engine
