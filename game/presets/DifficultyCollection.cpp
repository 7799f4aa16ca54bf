/*
 * Loads the difficulty presets and finds one by grade. GetDifficultyChecked builds on
 * GetDifficulty and turns its empty result into an exception.
 */
#include "game/presets/DifficultyCollection.h"

#include <algorithm>
#include <stdexcept>

#include "engine/data/Json.h"
#include "game/core/PresetJson.h"

std::shared_ptr<DifficultyPresetSO> DifficultyCollection::GetDifficulty(DifficultyType type) const {
    // Empty pointers in the list are skipped before the grade is compared. With two presets of one
    // grade, the earlier wins.
    const auto it = std::find_if(difficultyPresets.begin(), difficultyPresets.end(),
                                 [type](const auto& p) { return p && p->difficultyType == type; });
    return it == difficultyPresets.end() ? nullptr : *it;
}

std::shared_ptr<DifficultyPresetSO> DifficultyCollection::GetDifficultyChecked(DifficultyType type) const {
    auto preset = GetDifficulty(type);
    if (!preset) throw std::runtime_error("[DifficultyCollection] No difficulty preset for type: " + EnumName(type));
    return preset;
}

void ReadPreset(const nlohmann::json& j, DifficultyPresetSO& out) {
    engine::Read(j, "difficultyType", out.difficultyType);
    engine::Read(j, "incomingDamageCoef", out.incomingDamageCoef);
    engine::Read(j, "damageDealtCoef", out.damageDealtCoef);
    engine::Read(j, "timeToKill", out.timeToKill);
}

void ReadPreset(const nlohmann::json& j, DifficultyCollection& out) {
    // The presets are held by shared pointers, so one returned by a lookup stays valid even if
    // this list is later replaced.
    preset_json::ReadSharedRecords(j, "difficultyPresets", out.difficultyPresets);
}
