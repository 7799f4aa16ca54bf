/*
 * Reads boss levels from JSON and answers questions about them by list position. The getters all
 * go through At, so they share one range check, and the list's ReadPreset relies on the one for a
 * single Level to fill each record.
 */
#include "game/presets/BossLevelCollection.h"

#include "engine/data/Json.h"
#include "game/core/PresetJson.h"
#include "game/presets/CheckedAccess.h"

// Positions start at 0: with three levels, 0 to 2 are accepted, while -1 and 3 throw.
const BossLevelCollection::Level& BossLevelCollection::At(int index) const {
    return preset_access::At(levels, index, "BossLevelCollection");
}

const std::string& BossLevelCollection::GetEnvironmentLevel(int index) const { return At(index).environment; }
DifficultyType BossLevelCollection::GetDifficultyType(int index) const { return At(index).difficultyType; }
int BossLevelCollection::GetRewardLevel(int index) const { return At(index).rewardValue; }
int BossLevelCollection::GetPowerLevel(int index) const { return At(index).power; }
const std::vector<ItemCount>& BossLevelCollection::GetItemNeedToStart(int index) const {
    return At(index).needItemsToStart;
}

void ReadPreset(const nlohmann::json& j, BossLevelCollection::Level& out) {
    engine::Read(j, "jsonName", out.jsonName);
    engine::Read(j, "rewardValue", out.rewardValue);
    engine::Read(j, "power", out.power);
    engine::Read(j, "environment", out.environment);
    // A list of records, so it goes through ReadRecords and not the plain Read used for single
    // values.
    preset_json::ReadRecords(j, "needItemsToStart", out.needItemsToStart);
    engine::Read(j, "difficultyType", out.difficultyType);
}

void ReadPreset(const nlohmann::json& j, BossLevelCollection& out) { preset_json::ReadRecords(j, "levels", out.levels); }
