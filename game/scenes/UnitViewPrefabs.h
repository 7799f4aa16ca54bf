#pragma once
// Templates of the unit views and of the pooled hit effects, registered under the names the presets
// use. Hit boxes are real size: a body box, a head sphere and a helmet capsule that encloses the head
// (authored hidden with its capsule off; units whose preset has a helmet switch it on).
#include <string_view>

#include "engine/core/PrefabRegistry.h"

namespace unit_view_prefabs {

inline constexpr float kHelmetStrength = 50.0f;
inline constexpr float kHeadHeight = 1.65f;
inline constexpr float kHeadRadius = 0.13f;

// The view template for one "UnitView_<model>" name; what kind of view it carries follows the model.
engine::Prefab MakeUnitViewPrefab(std::string_view name);
// The player's view on `root`: its hit box, animator, audio source and gun holder, on the Player layer.
// The player template builds on it.
void BuildPlayerView(engine::GameObject& root);

}  // namespace unit_view_prefabs

// Every unit view the presets name, the player's included.
void RegisterUnitViewPrefabs(engine::PrefabRegistry& registry);
// "Effect_Damage" and "Effect_HeadShot": short, non-looping particle effects.
void RegisterPooledEffectPrefabs(engine::PrefabRegistry& registry);
