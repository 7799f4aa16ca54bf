#pragma once

// Every weapon. `_weaponPreset` is the player's arsenal: listed in id order from 1 (position = id - 1),
// and its order is the weapon order of a new save and of the shop. Guns that only enemies carry sit in
// `_enemyWeaponPreset`, so the shop and the save never see them; unit presets may name either list.

#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/weapon/WeaponPresetSO.h"

class WeaponPresetCollection {
public:
    std::vector<std::shared_ptr<WeaponPresetSO>> _weaponPreset;
    std::vector<std::shared_ptr<WeaponPresetSO>> _enemyWeaponPreset;

    const std::vector<std::shared_ptr<WeaponPresetSO>>& WeaponPresets() const { return _weaponPreset; }
    const std::vector<std::shared_ptr<WeaponPresetSO>>& EnemyWeaponPresets() const { return _enemyWeaponPreset; }

    // The first arsenal weapon with that id; throws
    // "[WeaponPresetCollection] Can't find weapon preset by id: <id>" when there is none.
    std::shared_ptr<WeaponPresetSO> GetPresetWithId(int id) const;
    // The first weapon with that id in the arsenal, then among the enemy guns; none when neither has it.
    std::shared_ptr<WeaponPresetSO> FindAnyPresetWithId(int id) const;
};

void ReadPreset(const nlohmann::json& j, WeaponPresetCollection& out);
