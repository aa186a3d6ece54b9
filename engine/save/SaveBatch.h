#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// Saved values that belong together (coins taken and the item bought, say), written by
// KeyValueStore::Commit as one write: after a crash or a kill either all of them are saved or
// none is. Writes apply in the order they were added, so a later write to a key wins.
class SaveBatch {
public:
    struct Write {
        std::string key;
        std::variant<int32_t, std::string> value;
    };

    SaveBatch& SetInt(std::string_view key, int32_t value) {
        writes_.push_back({std::string(key), value});
        return *this;
    }
    SaveBatch& SetString(std::string_view key, std::string_view value) {
        writes_.push_back({std::string(key), std::string(value)});
        return *this;
    }
    // The writes of `other` after these.
    SaveBatch& Append(const SaveBatch& other) {
        writes_.insert(writes_.end(), other.writes_.begin(), other.writes_.end());
        return *this;
    }

    bool empty() const { return writes_.empty(); }
    const std::vector<Write>& writes() const { return writes_; }

private:
    std::vector<Write> writes_;
};

}  // namespace engine
