#pragma once

// The rewards of the sniper levels, by position (the callers pass the campaign level, or the
// campaign level - 1 for the menu's preview).

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/items/ItemCount.h"

class FarmLevelCollection {
public:
    class Level {
    public:
        int id = 0;  // carried; lookups go by position
        int rewardValue = 0;
        float rewardForHeadshots = 0;        // soft currency per head shot
        std::vector<ItemCount> rewardItems;  // its SoftCurrency entry is the level's soft reward
        float extraReward = 0;               // percent of the level reward added when every kill was a head shot
    };

    std::vector<Level> levels;

    int Count() const { return static_cast<int>(levels.size()); }

    // Position lookups; an index outside the list throws.
    int GetRewardLevel(int id) const;
    float GetRewardForHeadshotsLevel(int id) const;
    float GetExtraRewardLevel(int id) const;
    const std::vector<ItemCount>& GetItemRewards(int id) const;

    // For lookups by campaign level: see CompanyLevelCollection::ClampedIndex.
    int ClampedIndex(int index) const;

private:
    const Level& At(int index) const;
    mutable bool _clampWarned = false;
};

void ReadPreset(const nlohmann::json& j, FarmLevelCollection::Level& out);
void ReadPreset(const nlohmann::json& j, FarmLevelCollection& out);
