/*
 * Turns the reward-track JSON into a vector of level and reward pairs, then answers which reward
 * comes next and whether a level carries one. Load reads the file's text and hands it to Parse,
 * which vets each entry and has ReadItem fill the item through ItemReader. A problem is logged and
 * replaced by a default or a skipped entry, so callers get a table, perhaps empty, and not a null
 * pointer. The step queries depend on the ascending keys that Parse enforces.
 */
#include "endgame/LevelRewardData.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/assets/DataPrefab.h"
#include "engine/core/Log.h"

using nlohmann::json;

namespace {

// Indexed by the RewardType value: Type casts the matching index straight to the enum, so the
// order here must follow the enum's.
constexpr const char* kTypeNames[] = {"Car", "Background", "Trail", "None"};

// Reads one entry's item, logging each bad field against the file.
class ItemReader {
public:
    // Keeps references to the record and the file name, so a reader must not outlive either;
    // ReadItem uses it only as a local.
    ItemReader(const json& record, const std::string& file, std::string where)
        : record_(record), file_(file), where_(std::move(where)) {}

    void Id(Item& item) const {
        const json* v = Get("id");
        if (!v) return;
        // The range is tested in 64 bits before narrowing, so 2147483648 is reported instead of
        // wrapping to a negative id.
        if (v->is_number_integer() && v->get<int64_t>() >= 0 && v->get<int64_t>() <= INT32_MAX) {
            item.id = v->get<int32_t>();
        } else {
            Wrong("id", "a whole number from 0", *v);
        }
    }
    void Type(Item& item) const {
        const json* v = Get("type");
        if (!v) return;
        for (int i = 0; i < 4; ++i) {
            // Either spelling works: "Trail" and 2 both match at i = 2. Names are compared with
            // their exact case.
            bool byName = v->is_string() && v->get<std::string>() == kTypeNames[i];
            bool byNumber = v->is_number_integer() && v->get<int>() == i;
            if (byName || byNumber) {
                item.type = static_cast<RewardType>(i);
                return;
            }
        }
        Wrong("type", "\"Car\", \"Background\", \"Trail\" or \"None\"", *v);
    }
    void Floats(const char* field, std::array<float, 3>& out) const {
        const json* v = Get(field);
        if (!v) return;
        // All three elements are checked before one is written, so [1, "a", 3] leaves the default
        // intact instead of half replaced. A value that is not an array is not indexed, because ok
        // already stops the loop.
        bool ok = v->is_array() && v->size() == 3;
        for (size_t i = 0; ok && i < 3; ++i)
            ok = (*v)[i].is_number();
        if (!ok) return Wrong(field, "[x, y, z]", *v);
        for (size_t i = 0; i < 3; ++i)
            out[i] = (*v)[i].get<float>();
    }

private:
    // An explicit null counts as an absent field: the default stays and nothing is logged.
    const json* Get(const char* field) const {
        auto it = record_.find(field);
        return it == record_.end() || it->is_null() ? nullptr : &*it;
    }
    void Wrong(const char* field, const char* expected, const json& v) const {
        engine::Log::Error(file_ + ": " + where_ + "." + field + ": expected " + expected +
                           ", found " + v.dump() + "; the default is used");
    }

    const json& record_;
    const std::string& file_;
    std::string where_;
};

Item ReadItem(const json& record, const std::string& file, const std::string& where) {
    Item item;
    // An entry without itemReward arrives here as null. It is logged, yet the level stays on the
    // track with the default item, a Car with id 0.
    if (!record.is_object()) {
        engine::Log::Error(file + ": " + where + ": expected an object, found " + record.dump() +
                           "; the default item is used");
        return item;
    }
    ItemReader r(record, file, where);
    r.Id(item);
    r.Type(item);
    r.Floats("rewPreview_Offset", item.rewPreview_Offset);
    r.Floats("rewPreview_Scale", item.rewPreview_Scale);
    r.Floats("rewClaim_Offset", item.rewClaim_Offset);
    r.Floats("rewClaim_Scale", item.rewClaim_Scale);
    return item;
}

}  // namespace

// Walks neighbouring keys until the level falls between two of them. With keys 2, 5 and 9, level 1
// gives {1, 0, 2}, level 4 gives {1, 2, 5}, level 9 gives {0, 5, 9}, and level 10 runs out of
// pairs and gives {-1, 9, 0}.
std::optional<LevelRewardData::Step> LevelRewardData::LevelRewardStep(int32_t currentLevel) const {
    if (currentLevel <= 0 || levelRewards.empty()) return std::nullopt;
    const size_t n = levelRewards.size();
    for (size_t j = 0; j < n; ++j) {
        const int32_t key = levelRewards[j].first;
        // The single-entry table answers here even for levels 1 and 2: this test comes first.
        if (j + 1 >= n) return Step{-1, key, 0};
        // The first step always runs from level 0 to level 2, whatever the table's first key.
        if (currentLevel <= 2) return Step{2 - currentLevel, 0, 2};
        const int32_t next = levelRewards[j + 1].first;
        if (isInsideStep(currentLevel, key, next)) return Step{next - currentLevel, key, next};
    }
    return std::nullopt;
}

// Looks up the reward at the step's closing level. That level belongs to its own step, so with
// keys 2 and 5, level 5 still reports the item at 5, and level 6 reports None.
RewardType LevelRewardData::GetNextRewardType(int32_t currentLevel) const {
    auto step = LevelRewardStep(currentLevel);
    // A closing level of 0 is the mark for no reward ahead, not a key to look up.
    if (!step || (*step)[2] <= 0) return RewardType::None;
    // A table without the fixed first key 2 has nothing to say about levels 1 and 2.
    const LevelReward* next = Find((*step)[2]);
    return next ? next->itemReward.type : RewardType::None;
}

// Only the level's presence in the table counts: an entry whose item type is None is claimable
// too.
bool LevelRewardData::isClaimableReward(int32_t currentLevel) const {
    return currentLevel > 0 && Find(currentLevel) != nullptr;
}

// Open below and closed above, so neighbouring steps do not overlap: between 2 and 5, levels 3, 4
// and 5 are inside and 2 is not.
bool LevelRewardData::isInsideStep(int32_t currLv, int32_t PrevLv, int32_t NextLv) {
    return PrevLv < currLv && currLv <= NextLv;
}

// The pointer leads into the vector's storage, so it is valid only while levelRewards is neither
// changed nor destroyed.
const LevelReward* LevelRewardData::Find(int32_t level) const {
    for (const auto& [key, reward] : levelRewards) {
        if (key == level) return &reward;
    }
    return nullptr;
}

std::string LevelRewardData::DefaultPath() {
    return engine::DataPrefab::assetDirectory() + "/rewards/LevelRewardData.json";
}

std::shared_ptr<const LevelRewardData> LevelRewardData::Load(const std::string& path,
                                                             const std::string& displayName) {
    const std::string name = displayName.empty() ? path : displayName;
    std::ifstream in(path);
    if (!in) {
        engine::Log::Error(name + ": cannot be opened; the reward track is empty");
        return std::make_shared<LevelRewardData>();
    }
    std::stringstream text;
    // An empty file gives empty text, which Parse then reports as not being a JSON object.
    text << in.rdbuf();
    return Parse(text.str(), name);
}

std::shared_ptr<const LevelRewardData> LevelRewardData::Parse(const std::string& text,
                                                              const std::string& displayName) {
    auto data = std::make_shared<LevelRewardData>();
    // The false argument turns exceptions off: malformed text comes back as a discarded value,
    // tested next.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error(displayName + ": not a JSON object; the reward track is empty");
        return data;
    }
    auto list = doc.find("levelRewards");
    if (list == doc.end() || !list->is_array()) {
        engine::Log::Error(displayName +
                           ": levelRewards: expected a list; the reward track is empty");
        return data;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const json& entry = (*list)[i];
        const std::string where = "levelRewards[" + std::to_string(i) + "]";
        // The key must be known to exist before indexing, since operator[] on a const JSON object
        // does not tolerate a missing one.
        const json* level =
            entry.is_object() && entry.contains("level") ? &entry["level"] : nullptr;
        if (!level || !level->is_number_integer() || level->get<int64_t>() <= 0 ||
            level->get<int64_t>() > INT32_MAX) {
            engine::Log::Error(displayName + ": " + where +
                               ".level: expected a level number from 1; the entry is left out");
            continue;
        }
        // Compared with the last entry kept, not the last one read: levels 2, 5, 5, 4, 9 leave 2,
        // 5, 9.
        const auto key = level->get<int32_t>();
        // The queries walk the keys in order: a key out of order would hide the steps after it.
        if (!data->levelRewards.empty() && key <= data->levelRewards.back().first) {
            engine::Log::Error(displayName + ": " + where + ".level: " + std::to_string(key) +
                               " does not follow " +
                               std::to_string(data->levelRewards.back().first) +
                               "; the entry is left out");
            continue;
        }
        // Only a report: the entry is still added below.
        if (data->levelRewards.empty() && key != 2) {
            engine::Log::Error(displayName + ": " + where +
                               ".level: the track should start at 2, found " + std::to_string(key) +
                               "; levels 1 and 2 show no coming item");
        }
        LevelReward reward;
        reward.itemReward =
            ReadItem(entry.value("itemReward", json()), displayName, where + ".itemReward");
        data->levelRewards.emplace_back(key, reward);
    }
    return data;
}
