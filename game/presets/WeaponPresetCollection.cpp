/*
 * Searches two weapon lists by id and reads both from JSON. One lookup sees the arsenal alone and
 * throws on a miss; the other covers both lists and returns null.
 */
#include "game/presets/WeaponPresetCollection.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/data/Json.h"
#include "game/core/PresetJson.h"

namespace {

std::shared_ptr<WeaponPresetSO> FindIn(const std::vector<std::shared_ptr<WeaponPresetSO>>& list, int id) {
    const auto it = std::find_if(list.begin(), list.end(), [id](const auto& p) { return p && p->id() == id; });
    return it == list.end() ? nullptr : *it;
}

}  // namespace

// An id that exists only among the enemy guns counts as missing here and throws.
std::shared_ptr<WeaponPresetSO> WeaponPresetCollection::GetPresetWithId(int id) const {
    auto preset = FindIn(_weaponPreset, id);
    if (!preset) throw std::runtime_error("[WeaponPresetCollection] Can't find weapon preset by id: " + std::to_string(id));
    return preset;
}

// When both lists hold the same id, the arsenal's weapon hides the enemy one. ResolveReferences
// uses this for units.
std::shared_ptr<WeaponPresetSO> WeaponPresetCollection::FindAnyPresetWithId(int id) const {
    if (auto preset = FindIn(_weaponPreset, id)) return preset;
    return FindIn(_enemyWeaponPreset, id);
}

void ReadPreset(const nlohmann::json& j, WeaponPresetCollection& out) {
    preset_json::ReadSharedRecords(j, "_weaponPreset", out._weaponPreset);
    preset_json::ReadSharedRecords(j, "_enemyWeaponPreset", out._enemyWeaponPreset);
}
