#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Prefab.h"

namespace engine {

// An object tree read from a JSON file:
//
//   { "name": "Level 3", "tag": "Ground", "layer": "NoDraw", "active": true,
//     "position": [0, -4], "rotation": 0, "scale": [1, 1],
//     "components": [ { "type": "SpriteRenderer", "sprite": "rock_block", "enabled": true } ],
//     "children": [ { ... }, { "prefab": "prefabs/templates/spike.json", "position": [2, 3] } ] }
//
// A child may instance another prefab file ("prefab", a path under the asset directory) with
// its name, position, rotation, scale and active flag overridden. Component types come from
// the ComponentRegistry; their fields are read by each component's ReadFields once the whole
// tree exists, and references ({"ref": "path/from/root"}) resolve against the root of the
// prefab file they are written in.
class DataPrefab : public Prefab {
public:
    ~DataPrefab() override;

    // Reads and checks the file; null (with one logged error naming the file) when it cannot be
    // read or is not a prefab. `displayName` names the file in messages.
    static std::shared_ptr<DataPrefab> Load(const std::string& path,
                                            const std::string& displayName = "");
    // The same from text already in memory.
    static std::shared_ptr<DataPrefab> Parse(const std::string& text,
                                             const std::string& displayName);

    GameObject* Instantiate(Transform* parent) const override;
    const std::string& displayName() const { return displayName_; }

    // Where nested "prefab" paths are looked up (the asset directory).
    static void SetAssetDirectory(std::string dir);
    static const std::string& assetDirectory();
    // Maps a layer name used in files to its number ("NoDraw" -> 8); -1 when unknown.
    static void SetLayerResolver(std::function<int(const std::string&)> resolver);

    struct Impl;

private:
    DataPrefab();
    std::unique_ptr<Impl> impl_;
    std::string displayName_;
};

}  // namespace engine
