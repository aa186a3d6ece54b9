#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "endgame/LevelReward.h"
#include "endgame/RewardType.h"

// The reward track: the levels that carry a cosmetic item, in authored order (ascending level
// numbers, the first being 2), and the queries the end of a level asks of it. It only answers;
// granting an item is the shop's business.
class LevelRewardData {
public:
    // A step of the track: levels left to its closing reward level (-1 when no reward lies
    // ahead), the level that opens it (0 for the first step) and the one that closes it (0 when
    // none lies ahead).
    using Step = std::array<int32_t, 3>;

    // Level number -> its reward, in the order the entries were authored.
    std::vector<std::pair<int32_t, LevelReward>> levelRewards;

    std::optional<Step> LevelRewardStep(int32_t currentLevel) const;
    RewardType GetNextRewardType(int32_t currentLevel) const;
    bool isClaimableReward(int32_t currentLevel) const;
    static bool isInsideStep(int32_t currLv, int32_t PrevLv, int32_t NextLv);

    // The entry at `level`, or null.
    const LevelReward* Find(int32_t level) const;

    // The shipped track: rewards/LevelRewardData.json under the asset directory.
    static std::string DefaultPath();
    // Reads a track file: {"levelRewards": [{"level": N, "itemReward": {...}}, ...]}. An
    // unreadable file gives an empty track; an entry with a bad level, or one that would break
    // the ascending order, is left out; a bad item field keeps its default. Each problem is one
    // logged error naming the file and the field.
    static std::shared_ptr<const LevelRewardData> Load(const std::string& path,
                                                       const std::string& displayName = "");
    static std::shared_ptr<const LevelRewardData> Parse(const std::string& text,
                                                        const std::string& displayName);
};
