/*
 * Turns JSON skeleton definitions into shared, read-only data. Load looks in a cache keyed by path
 * and name, and on a miss reads the file and passes its text to Parse. Parse builds the parts
 * first and the animations second, because ParseTimeline resolves part names to indices through
 * FindPart. A definition that fails one of the checks is logged and gives null, not a partly built
 * skeleton.
 */
#include "engine/render/SkeletonData.h"
#include "engine/app/AssetDirectory.h"

#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// An unknown name leaves `ease` untouched and returns false, which ParseTimeline reports as an
// error. Names are case-sensitive.
bool ParseEase(const std::string& text, KeyEase& ease) {
    static const std::map<std::string, KeyEase> kEases = {{"linear", KeyEase::Linear},
                                                          {"step", KeyEase::Step},
                                                          {"inOut", KeyEase::InOut},
                                                          {"in", KeyEase::In},
                                                          {"out", KeyEase::Out}};
    auto it = kEases.find(text);
    if (it == kEases.end()) return false;
    ease = it->second;
    return true;
}

// A value of the wrong type counts as absent: "x": "5" gives the fallback with no error, as only
// JSON numbers are accepted.
float Number(const Json& object, const char* key, float fallback) {
    auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<float>() : fallback;
}

// Reads one timeline into one or two tracks ("scale" keys both axes). False on a bad field,
// with `error` naming it.
bool ParseTimeline(const Json& timeline, const SkeletonData& data,
                   std::vector<SkeletonKeyTrack>& out, std::string& error) {
    if (!timeline.is_object()) {
        error = "a timeline is not an object";
        return false;
    }
    SkeletonKeyTrack track;
    std::string partName = timeline.value("part", std::string());
    if (!partName.empty()) {
        track.part = data.FindPart(partName);
        // An index of -1 is reserved for the whole skeleton, so a misspelt part must be refused
        // here rather than stored as -1.
        if (track.part < 0) {
            error = "timeline part \"" + partName + "\" is not a part of the skeleton";
            return false;
        }
    }
    static const std::map<std::string, SkeletonKeyTrack::Property> kProperties = {
        {"x", SkeletonKeyTrack::Property::X},
        {"y", SkeletonKeyTrack::Property::Y},
        {"rotation", SkeletonKeyTrack::Property::Rotation},
        {"scaleX", SkeletonKeyTrack::Property::ScaleX},
        {"scaleY", SkeletonKeyTrack::Property::ScaleY},
        {"scale", SkeletonKeyTrack::Property::ScaleX},
        {"alpha", SkeletonKeyTrack::Property::Alpha},
        {"sprite", SkeletonKeyTrack::Property::Sprite}};
    std::string property = timeline.value("property", std::string());
    auto prop = kProperties.find(property);
    if (prop == kProperties.end()) {
        error = "timeline property \"" + property + "\" is unknown";
        return false;
    }
    track.property = prop->second;
    // The other properties need a part to act on; alpha alone has a meaning for the skeleton as a
    // whole.
    if (track.part < 0 && track.property != SkeletonKeyTrack::Property::Alpha) {
        error = "a timeline without \"part\" can only key \"alpha\"";
        return false;
    }
    const Json& keys = timeline.value("keys", Json::array());
    if (!keys.is_array() || keys.empty()) {
        error = "timeline \"" + property + "\" has no \"keys\"";
        return false;
    }
    for (const Json& key : keys) {
        // [time, value] or [time, value, "ease to the next key"]
        if (!key.is_array() || key.size() < 2 || !key[0].is_number()) {
            error = "a key of \"" + property + "\" is not [time, value]";
            return false;
        }
        SkeletonKeyTrack::Key k;
        k.time = key[0].get<float>();
        if (track.property == SkeletonKeyTrack::Property::Sprite) {
            if (!key[1].is_string()) {
                error = "a sprite key's value is not a sprite name";
                return false;
            }
            track.sprites.push_back(key[1].get<std::string>());
            // The value is the index of the name just added, so the third key holds 2. A name used
            // by two keys is stored twice, which keeps keys and sprites in step.
            k.value = static_cast<float>(track.sprites.size() - 1);
            k.ease = KeyEase::Step;
        } else {
            if (!key[1].is_number()) {
                error = "a key of \"" + property + "\" has no number";
                return false;
            }
            k.value = key[1].get<float>();
        }
        // The ease is optional; without it the key keeps what it has: Linear for numbers, Step for
        // sprites.
        if (key.size() >= 3 &&
            (!key[2].is_string() || !ParseEase(key[2].get<std::string>(), k.ease))) {
            error = "a key of \"" + property + "\" has an unknown ease";
            return false;
        }
        // Equal times are accepted and only a step back is refused: 0, 1, 1 passes, while 0, 1,
        // 0.5 fails at its third key.
        if (!track.keys.empty() && k.time < track.keys.back().time) {
            error = "the keys of \"" + property + "\" are not in time order";
            return false;
        }
        track.keys.push_back(k);
    }
    // Reached only when all the keys are good, so a failed timeline adds nothing to `out`.
    out.push_back(track);
    if (property == "scale") {
        // "scale" was mapped to ScaleX above; the same keys go out a second time as ScaleY, making
        // two independent tracks.
        track.property = SkeletonKeyTrack::Property::ScaleY;
        out.push_back(track);
    }
    return true;
}

}  // namespace

std::string SkeletonData::DefaultFile() {
    return AssetDirectory() + "/anim/skeletons.json";
}

std::shared_ptr<const SkeletonData> SkeletonData::Load(const std::string& path,
                                                       const std::string& name) {
    static std::mutex mutex;
    static std::map<std::pair<std::string, std::string>, std::shared_ptr<const SkeletonData>> cache;
    // Held through reading and parsing, so threads asking for the same skeleton at once parse it
    // only once, and the others wait. Entries are never dropped: a file changed on disk is not
    // read again while the program runs.
    std::lock_guard lock(mutex);
    auto key = std::make_pair(path, name);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    std::shared_ptr<const SkeletonData> data;
    std::ifstream in(path);
    if (!in) {
        Log::Error("Animation file " + path + ": cannot be read (skeleton \"" + name + "\")");
    } else {
        std::stringstream text;
        text << in.rdbuf();
        data = Parse(text.str(), name, path);
    }
    cache[key] = data;  // a failure is remembered too, so it is logged once
    return data;
}

std::shared_ptr<const SkeletonData> SkeletonData::Parse(const std::string& jsonText,
                                                        const std::string& name,
                                                        const std::string& source) {
    const std::string where = "Animation file " + source + ": skeleton \"" + name + "\"";
    // With exceptions turned off, malformed text comes back as a discarded value instead of
    // throwing.
    Json doc = Json::parse(jsonText, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("Animation file " + source + ": not a JSON object");
        return nullptr;
    }
    const Json& skeletons = doc.value("skeletons", Json::object());
    // contains must come before the lookup, as operator[] on a const JSON object is undefined for
    // a missing key.
    if (!skeletons.is_object() || !skeletons.contains(name) || !skeletons[name].is_object()) {
        Log::Error(where + ": not found under \"skeletons\"");
        return nullptr;
    }
    const Json& def = skeletons[name];
    auto data = std::make_shared<SkeletonData>();
    data->name_ = name;
    const Json& parts = def.value("parts", Json::array());
    if (!parts.is_array()) {
        Log::Error(where + ": field \"parts\" is not a list");
        return nullptr;
    }
    for (const Json& p : parts) {
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) {
            Log::Error(where + ": a part has no \"name\"");
            return nullptr;
        }
        SkeletonPart part;
        part.name = p["name"].get<std::string>();
        part.sprite = p.value("sprite", std::string());
        std::string parent = p.value("parent", std::string());
        if (!parent.empty()) {
            // Searches only the parts added so far, so a part naming itself or a later one is
            // refused. This rules out cycles and guarantees parent index < child index, which
            // SkeletonAnimation::Draw relies on to compute transforms in one pass.
            part.parent = data->FindPart(parent);
            if (part.parent < 0) {
                Log::Error(where + ": part \"" + part.name + "\" names parent \"" + parent +
                           "\", which is not listed before it");
                return nullptr;
            }
        }
        part.position = {Number(p, "x", 0.0f), Number(p, "y", 0.0f)};
        part.rotation = Number(p, "rotation", 0.0f);
        // "scale" is the default for both axes and each axis can override it: "scale": 2 with
        // "scaleX": 3 gives (3, 2).
        float scale = Number(p, "scale", 1.0f);
        part.scale = {Number(p, "scaleX", scale), Number(p, "scaleY", scale)};
        part.alpha = Number(p, "alpha", 1.0f);
        // The fraction is cut off, so orders 1.2 and 1.7 both become 1 and fall back to the listed
        // order.
        part.order = static_cast<int>(Number(p, "order", 0.0f));
        data->parts_.push_back(part);
    }
    const Json& animations = def.value("animations", Json::object());
    if (!animations.is_object()) {
        Log::Error(where + ": field \"animations\" is not an object");
        return nullptr;
    }
    for (auto& [clipName, a] : animations.items()) {
        SkeletonClip clip;
        clip.name = clipName;
        // An animation that is not an object gets duration 0 and is refused just below, before
        // a.value, which would throw on it.
        clip.duration = a.is_object() ? Number(a, "duration", 0.0f) : 0.0f;
        if (clip.duration <= 0.0f) {
            Log::Error(where + ": animation \"" + clipName + "\" needs a \"duration\" above 0");
            return nullptr;
        }
        for (const Json& timeline : a.value("timelines", Json::array())) {
            std::string error;
            if (!ParseTimeline(timeline, *data, clip.tracks, error)) {
                Log::Error(where + ": animation \"" + clipName + "\": " + error);
                return nullptr;
            }
        }
        data->clips_[clipName] = std::move(clip);
    }
    return data;
}

// The pointer goes into this object's map, so it is valid only as long as the SkeletonData lives;
// keep the shared_ptr with it.
const SkeletonClip* SkeletonData::FindClip(const std::string& clip) const {
    auto it = clips_.find(clip);
    return it != clips_.end() ? &it->second : nullptr;
}

// Names come in the map's sorted order, not the order of the file.
std::vector<std::string> SkeletonData::clipNames() const {
    std::vector<std::string> names;
    for (auto& [name, clip] : clips_)
        names.push_back(name);
    return names;
}

// A linear search that returns the first match, so of two parts with the same name only the
// earlier can be a parent or be keyed by a timeline.
int SkeletonData::FindPart(const std::string& part) const {
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (parts_[i].name == part) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace engine
