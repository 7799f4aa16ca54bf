#pragma once
// Templates of the objects a level file places: the explosive barrel, under the name the interactive
// object collection gives it.
#include "engine/core/Prefab.h"
#include "engine/core/PrefabRegistry.h"

namespace interactive_object_prefabs {

inline constexpr const char* kExplosiveBarrel = "InteractiveObject_ExplosiveBarrel";
inline constexpr float kBarrelHealth = 10.0f;
inline constexpr float kBarrelPower = 100.0f;
inline constexpr float kBarrelRange = 4.0f;
inline constexpr float kBarrelRadius = 0.35f;
inline constexpr float kBarrelHeight = 1.0f;

// A short burst of flame and smoke that is not pooled; the explosives remove it themselves.
engine::Prefab MakeExplosionEffectPrefab(float size);
engine::Prefab MakeExplosiveBarrelPrefab();

}  // namespace interactive_object_prefabs

void RegisterInteractiveObjectPrefabs(engine::PrefabRegistry& registry);
