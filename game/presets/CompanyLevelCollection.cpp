/*
 * Loads the campaign levels from JSON and looks them up by position. The getters are strict and
 * throw through At, while ClampedIndex is the lenient step: a caller that may run past the last
 * level passes its index through it first and gives the result to a getter.
 */
#include "game/presets/CompanyLevelCollection.h"

#include "engine/data/Json.h"
#include "game/core/PresetJson.h"
#include "game/presets/CheckedAccess.h"
#include "game/presets/LevelClamp.h"

const CompanyLevelCollection::Level& CompanyLevelCollection::At(int index) const {
    return preset_access::At(levels, index, "CompanyLevelCollection");
}

const std::string& CompanyLevelCollection::GetEnvironmentLevel(int index) const { return At(index).environment; }
DifficultyType CompanyLevelCollection::GetDifficultyType(int index) const { return At(index).difficultyType; }
int CompanyLevelCollection::GetPowerLevel(int index) const { return At(index).power; }
const std::vector<ItemCount>& CompanyLevelCollection::GetItemRewards(int index) const { return At(index).rewardItems; }
CompanyLevelCollection::LevelType CompanyLevelCollection::GetLevelType(int index) const { return At(index).levelType; }

// The flag is handed on so that the warning is given once per collection; it is mutable because
// this lookup is const.
int CompanyLevelCollection::ClampedIndex(int index) const {
    return preset_access::ClampIndexOnce(index, Count(), "CompanyLevelCollection", _clampWarned);
}

void ReadPreset(const nlohmann::json& j, CompanyLevelCollection::Level& out) {
    engine::Read(j, "jsonName", out.jsonName);
    engine::Read(j, "power", out.power);
    engine::Read(j, "environment", out.environment);
    engine::Read(j, "levelType", out.levelType);
    // Reward items are records of their own, hence ReadRecords instead of Read.
    preset_json::ReadRecords(j, "rewardItems", out.rewardItems);
    engine::Read(j, "difficultyType", out.difficultyType);
}

void ReadPreset(const nlohmann::json& j, CompanyLevelCollection& out) { preset_json::ReadRecords(j, "levels", out.levels); }
