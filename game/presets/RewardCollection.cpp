/*
 * Fills a two-level list from JSON, patterns holding reward items, and hands out one pattern's
 * items by position.
 */
#include "game/presets/RewardCollection.h"

#include "engine/data/Json.h"
#include "game/core/PresetJson.h"
#include "game/presets/CheckedAccess.h"

// The result refers into patterns, so changing or reloading that list can leave it dangling.
const std::vector<ItemCount>& RewardCollection::GetItemRewards(int id) const {
    return preset_access::At(patterns, id, "RewardCollection").rewardItems;
}

void ReadPreset(const nlohmann::json& j, RewardCollection::Pattern& out) {
    preset_json::ReadRecords(j, "rewardItems", out.rewardItems);
}

void ReadPreset(const nlohmann::json& j, RewardCollection& out) { preset_json::ReadRecords(j, "patterns", out.patterns); }
