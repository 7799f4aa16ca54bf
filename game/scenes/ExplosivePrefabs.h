#pragma once
// Templates of the things that explode and are not level objects, under the names the presets use:
// the kamikaze's bomb, the two rockets and the player's grenade.
#include "engine/core/Prefab.h"
#include "engine/core/PrefabRegistry.h"

namespace explosive_prefabs {

inline constexpr const char* kBomb = "Bomb_Kamikaze";
inline constexpr const char* kTerroristRocket = "Rocket_Terrorist";
inline constexpr const char* kBossRocket = "Rocket_FlyBoss";
inline constexpr const char* kGrenade = "Projectile_Molotov";

inline constexpr float kBombHealth = 10.0f;
inline constexpr float kBombDirectDamage = 30.0f;
inline constexpr float kBombDelay = 1.0f;
inline constexpr float kBombPower = 100.0f;
inline constexpr float kBombRange = 3.0f;
inline constexpr float kRocketBend = 3.0f;
inline constexpr float kBossRocketBend = 5.0f;
inline constexpr float kGrenadePower = 50.0f;
inline constexpr float kGrenadeRange = 4.0f;
inline constexpr float kGrenadeDuration = 1.2f;
inline constexpr float kGrenadeArc = 3.0f;

engine::Prefab MakeBombPrefab();
engine::Prefab MakeRocketPrefab(const char* name, float bend);
engine::Prefab MakeGrenadePrefab();

}  // namespace explosive_prefabs

void RegisterExplosivePrefabs(engine::PrefabRegistry& registry);
