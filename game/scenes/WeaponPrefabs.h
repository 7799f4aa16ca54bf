#pragma once
// Gun templates, one per "Gun_<weapon>" name the weapon presets use: the weapon component with its
// class, mode, reserve, hand placement and sounds; the model as the first child (its bounds size the
// pick-up collider); and the "muzzle" child, where shots start, at the end of the barrel.
#include <string_view>

#include "engine/core/PrefabRegistry.h"
#include "game/enums/InteractiveWeaponType.h"

namespace weapon_prefabs {

// The class a gun template gives its weapon; NONE for a name that is not a gun.
InteractiveWeaponType ClassOf(std::string_view gunName);
engine::Prefab MakeGunPrefab(std::string_view gunName);

}  // namespace weapon_prefabs

void RegisterWeaponPrefabs(engine::PrefabRegistry& registry);
