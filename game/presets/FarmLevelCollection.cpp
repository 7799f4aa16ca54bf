/*
 * Looks up sniper level rewards by position and fills them from JSON. The four getters share At,
 * which throws outside the list, so a caller holding a campaign level that may run past the end
 * passes it through ClampedIndex first.
 */
#include "game/presets/FarmLevelCollection.h"

#include "engine/data/Json.h"
#include "game/core/PresetJson.h"
#include "game/presets/CheckedAccess.h"
#include "game/presets/LevelClamp.h"

const FarmLevelCollection::Level& FarmLevelCollection::At(int index) const {
    return preset_access::At(levels, index, "FarmLevelCollection");
}

int FarmLevelCollection::GetRewardLevel(int id) const { return At(id).rewardValue; }
float FarmLevelCollection::GetRewardForHeadshotsLevel(int id) const { return At(id).rewardForHeadshots; }
float FarmLevelCollection::GetExtraRewardLevel(int id) const { return At(id).extraReward; }
const std::vector<ItemCount>& FarmLevelCollection::GetItemRewards(int id) const { return At(id).rewardItems; }

int FarmLevelCollection::ClampedIndex(int index) const {
    // With 31 entries, index 40 becomes 30 and sets _clampWarned, so later clamps are silent. An
    // empty list gives 0, which At then rejects.
    return preset_access::ClampIndexOnce(index, Count(), "FarmLevelCollection", _clampWarned);
}

void ReadPreset(const nlohmann::json& j, FarmLevelCollection::Level& out) {
    engine::Read(j, "id", out.id);
    engine::Read(j, "rewardValue", out.rewardValue);
    engine::Read(j, "rewardForHeadshots", out.rewardForHeadshots);
    preset_json::ReadRecords(j, "rewardItems", out.rewardItems);
    engine::Read(j, "extraReward", out.extraReward);
}

void ReadPreset(const nlohmann::json& j, FarmLevelCollection& out) { preset_json::ReadRecords(j, "levels", out.levels); }
