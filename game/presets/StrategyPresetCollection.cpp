/*
 * Looks up strategy presets by id with linear searches over one shared vector, and fills that
 * vector from JSON. Reading nests three levels deep: the collection reads its presets, and each
 * preset reads its rows into Strategies. The lookups hand out shared pointers to the stored
 * presets, not copies, so a change made through one is seen by every holder.
 */
#include "game/presets/StrategyPresetCollection.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/data/Json.h"
#include "game/core/PresetJson.h"

// Null entries are tested before their id is read, so a gap in the vector is passed over. With
// duplicate ids the earliest entry wins.
std::shared_ptr<StrategyPresetSO> StrategyPresetCollection::FindPreset(int id) const {
    const auto it = std::find_if(_strategyPreset.begin(), _strategyPreset.end(),
                                 [id](const auto& p) { return p && p->id == id; });
    return it == _strategyPreset.end() ? nullptr : *it;
}

// For callers that cannot go on without the preset; ResolveReferences uses FindPreset instead, to
// raise its own error with the position of the bad id.
std::shared_ptr<StrategyPresetSO> StrategyPresetCollection::GetPreset(int id) const {
    auto preset = FindPreset(id);
    if (!preset) throw std::runtime_error("Can't find unit preset by type: " + std::to_string(id));
    return preset;
}

std::vector<std::shared_ptr<StrategyPresetSO>> StrategyPresetCollection::GetPresetList(
    const std::vector<int>& idList) const {
    std::vector<std::shared_ptr<StrategyPresetSO>> result;
    // The outer loop runs over the requested ids, so the result follows the request and not the
    // storage order: ids {7, 2} give the presets of 7 first, even when 2 is stored earlier.
    for (int id : idList)
        for (const auto& preset : _strategyPreset)
            if (preset && preset->id == id) result.push_back(preset);
    return result;
}

void ReadPreset(const nlohmann::json& j, UnitStrategy& out) {
    engine::Read(j, "type", out.type);
    engine::Read(j, "duration", out.duration);
    engine::Read(j, "dashSpeedMultiplier", out.dashSpeedMultiplier);
    engine::Read(j, "preAttackWaitTime", out.preAttackWaitTime);
    engine::Read(j, "bulletCount", out.bulletCount);
    engine::Read(j, "bulletDamage", out.bulletDamage);
    engine::Read(j, "bulletMissChance", out.bulletMissChance);
    engine::Read(j, "bulletInterval", out.bulletInterval);
    engine::Read(j, "burstInterval", out.burstInterval);
    engine::Read(j, "burstCount", out.burstCount);
    engine::Read(j, "percentBehindShelter", out.percentBehindShelter);
    engine::Read(j, "damageBehindShelter", out.damageBehindShelter);
    engine::Read(j, "distanceToAttack", out.distanceToAttack);
    engine::Read(j, "laserPercent", out.laserPercent);
    engine::Read(j, "damageEffect", out.damageEffect);
}

void ReadPreset(const nlohmann::json& j, StrategyPresetSO& out) {
    engine::Read(j, "id", out.id);
    preset_json::ReadRecords(j, "Strategies", out.Strategies);
}

void ReadPreset(const nlohmann::json& j, StrategyPresetCollection& out) {
    preset_json::ReadSharedRecords(j, "_strategyPreset", out._strategyPreset);
}
