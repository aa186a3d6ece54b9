#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vec2.h"

namespace engine {

// One drawn part of a skeleton: a sprite placed relative to its parent part (or the object).
struct SkeletonPart {
    std::string name;
    // The manifest sprite; empty for a part that only carries children.
    std::string sprite;
    // Index of the parent part, -1 for the object itself. Parents come before children.
    int parent = -1;
    // Rest pose relative to the parent: position (world units), rotation (degrees CCW), scale.
    Vec2 position{};
    float rotation = 0.0f;
    Vec2 scale{1.0f, 1.0f};
    float alpha = 1.0f;
    // Drawn in ascending order; parts with the same order in the listed order.
    int order = 0;
};

// How a keyed value moves between two keys.
enum class KeyEase { Linear, Step, InOut, Out, In };

// Keys of one value of one part over an animation's time.
struct SkeletonKeyTrack {
    enum class Property { X, Y, Rotation, ScaleX, ScaleY, Alpha, Sprite };
    int part = -1;  // -1: the whole skeleton (Alpha only)
    Property property = Property::X;
    struct Key {
        float time = 0.0f;
        float value = 0.0f;              // numbers; frame index into `sprites` for Sprite
        KeyEase ease = KeyEase::Linear;  // from this key to the next
    };
    std::vector<Key> keys;
    std::vector<std::string> sprites;  // the frames of a Sprite track
};

struct SkeletonClip {
    std::string name;
    // Seconds; one loop of a looping play.
    float duration = 1.0f;
    // Offsets (X, Y, Rotation) add to the rest pose, scales and alpha multiply it.
    std::vector<SkeletonKeyTrack> tracks;
};

// A skeleton definition and its animations, read from a JSON file under assets/anim/.
class SkeletonData {
public:
    // The named skeleton of a file, loaded once and shared; null (with one logged error naming
    // the file and field) when the file or the skeleton cannot be read.
    static std::shared_ptr<const SkeletonData> Load(const std::string& path,
                                                    const std::string& name);
    // The shipped file, assets/anim/skeletons.json.
    static std::string DefaultFile();
    // Parses a document given as text; `source` names it in errors.
    static std::shared_ptr<const SkeletonData> Parse(const std::string& jsonText,
                                                     const std::string& name,
                                                     const std::string& source);

    const std::string& name() const { return name_; }
    const std::vector<SkeletonPart>& parts() const { return parts_; }
    const SkeletonClip* FindClip(const std::string& clip) const;
    std::vector<std::string> clipNames() const;
    int FindPart(const std::string& part) const;

private:
    std::string name_;
    std::vector<SkeletonPart> parts_;
    std::map<std::string, SkeletonClip> clips_;
};

}  // namespace engine
