#pragma once

// The item reward patterns paid on wins past campaign level 6, by the shared reward index (0..8).

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/items/ItemCount.h"

class RewardCollection {
public:
    class Pattern {
    public:
        std::vector<ItemCount> rewardItems;
    };

    std::vector<Pattern> patterns;

    // Position lookup; an index outside the list throws.
    const std::vector<ItemCount>& GetItemRewards(int id) const;
};

void ReadPreset(const nlohmann::json& j, RewardCollection::Pattern& out);
void ReadPreset(const nlohmann::json& j, RewardCollection& out);
