#pragma once
// The player template and the shooting effects it copies per shot. The template is the player's view
// (Player layer, so the player's own shots and the aim ray pass through it) carrying the behaviour
// manager first, after the animator, body and hit box it reads, then the move, aim and shooting
// behaviours, the arm rigs, the grenade skill and the player controller indexing them. Children: the
// model first (with its capsule), the gun holder, the camera's follow point, the aim target, the
// point enemies shoot at and the rigs.
#include <memory>

#include "engine/anim/AnimatorController.h"
#include "engine/core/PrefabRegistry.h"

namespace player_prefabs {

inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kMuzzleFlash = "Effect_MuzzleFlash";
inline constexpr const char* kShotTrace = "Effect_ShotTrace";
inline constexpr const char* kSparks = "Effect_Sparks";
inline constexpr const char* kBulletHole = "Effect_BulletHole";
inline constexpr const char* kSniperBullet = "SniperBullet";

// Reload clips, by weapon class.
inline constexpr float kReloadRifleLength = 2.0f;
inline constexpr float kReloadShotgunLength = 2.5f;
inline constexpr float kReloadPistolLength = 1.5f;
// The grenade throw: the grenade leaves the hand part way through.
inline constexpr float kThrowLength = 1.0f;
inline constexpr float kThrowReleaseTime = 0.4f;

// The player's animator: every parameter the player's components read or write; layer 5 is the
// reload layer.
std::shared_ptr<const engine::AnimatorController> PlayerAnimatorController();

engine::Prefab MakePlayerPrefab();

}  // namespace player_prefabs

// The player template and its effect and bullet templates.
void RegisterPlayerPrefabs(engine::PrefabRegistry& registry);
