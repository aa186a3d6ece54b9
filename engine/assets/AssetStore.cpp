/*
 * Turns asset addresses into loaded prefabs in two stages: a request queues a completion in due_,
 * and PollEvents runs what is queued. Initialize fills entries_ from the catalogue, and requests
 * made before it find nothing. A prefab file is read by a worker while its completion already sits
 * in the queue, so callbacks run in request order, whichever file finishes first. A failed request
 * still gets its callback, with an empty result.
 */
#include "engine/assets/AssetStore.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/assets/DataPrefab.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

AssetStore* AssetStore::instance_ = nullptr;

AssetStore::AssetStore(std::string assetDir, std::string catalogue)
    : assetDir_(std::move(assetDir)), cataloguePath_(std::move(catalogue)) {
    // The store made last is the one Instance returns.
    instance_ = this;
    Engine::Get().AddSystem(this);
}

AssetStore::~AssetStore() {
    if (Engine* engine = Engine::TryGet()) engine->RemoveSystem(this);
    // An older store must not clear the pointer of a newer one.
    if (instance_ == this) instance_ = nullptr;
}

bool AssetStore::Initialize() {
    entries_.clear();
    unusable_.clear();
    std::ifstream in(cataloguePath_);
    if (!in) {
        Log::Error(cataloguePath_ + ": the asset catalogue cannot be read");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test catches.
    auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("entries") ||
        !doc["entries"].is_object()) {
        Log::Error(cataloguePath_ + ": entries: expected {\"entries\": {address: file}}");
        return false;
    }
    for (auto& [address, file] : doc["entries"].items()) {
        if (!file.is_string()) {
            Log::Error(cataloguePath_ + ": entries[\"" + address + "\"]: expected a file path");
            // Kept apart so that Listed can tell a broken entry from an absent one; the rest of
            // the catalogue still loads.
            unusable_.insert(address);
            continue;
        }
        entries_[address] = file.get<std::string>();
    }
    initialized_ = true;
    return true;
}

bool AssetStore::Exists(const std::string& address) const {
    return entries_.count(address) > 0;
}

bool AssetStore::Listed(const std::string& address) const {
    return entries_.count(address) > 0 || unusable_.count(address) > 0;
}

std::vector<std::string> AssetStore::addresses() const {
    std::vector<std::string> out;
    for (const auto& [address, file] : entries_)
        out.push_back(address);
    return out;
}

void AssetStore::LoadResourceLocationsAsync(const std::string& address,
                                            std::function<void(std::vector<std::string>)> done) {
    std::vector<std::string> locations;
    auto it = entries_.find(address);
    if (it != entries_.end()) locations.push_back(it->second);
    due_.push_back([done = std::move(done), locations = std::move(locations)] {
        if (done) done(locations);
    });
}

void AssetStore::LoadAssetAsync(const std::string& address,
                                std::function<void(AssetLoadResult)> done) {
    auto it = entries_.find(address);
    if (it == entries_.end()) {
        Log::Error("Asset " + address + ": not in the catalogue " + cataloguePath_);
        due_.push_back([done = std::move(done)] {
            if (done) done(AssetLoadResult{});
        });
        return;
    }
    std::string path = assetDir_ + "/" + it->second;
    std::string name = it->second;
    // Reading and parsing happen off the main thread; components are made on the main thread
    // only, when the caller instantiates the prefab.
    auto future = std::make_shared<std::future<std::shared_ptr<DataPrefab>>>(
        std::async(std::launch::async, [path, name] { return DataPrefab::Load(path, name); }));
    // std::function needs a copyable callable and std::future can only be moved, hence the shared
    // pointer.
    due_.push_back([done = std::move(done), future] {
        AssetLoadResult result;
        // Blocks until the worker is done; a null prefab means the load failed.
        result.prefab = future->get();
        result.succeeded = result.prefab != nullptr;
        if (done) done(result);
    });
}

void AssetStore::PollEvents() {
    // Completions queued during this batch wait for the next frame.
    auto batch = std::move(due_);
    due_.clear();
    // A completion may request more assets, which appends to due_; walking a separate vector keeps
    // that from upsetting this loop.
    for (auto& complete : batch)
        complete();
}

}  // namespace engine
