#pragma once
// What the shooting steps share: the muzzle and weapon of a unit's gun, short-lived effects, the shot
// sound, and the enemy shot ray.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/PrefabRegistry.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/gameplay/DamageContext.h"

class InteractiveWeapon;
class ShotEffectPool;
class UnitView;

namespace shot_effects {

inline constexpr float kRayLength = 500.0f;
inline constexpr float kAimHeightOffset = 0.4f;
inline constexpr float kAimJitterRadius = 0.1f;
inline constexpr float kMissJitterRadius = 0.5f;
inline constexpr float kVisualSpreadDegrees = 1.0f;
inline constexpr float kShotSoundVolume = 0.05f;

// A rotation drawn uniformly over all orientations.
engine::Quaternion RandomRotation();

// The weapon object under the view's gun holder (its first child), or null.
engine::Transform* WeaponObject(const UnitView* view);
// The weapon component under the gun holder, or null.
InteractiveWeapon* FindWeapon(const UnitView* view);
// Where shots leave the weapon: its muzzle, a "muzzle" child, else the weapon object itself.
engine::Transform* Muzzle(const UnitView* view);

// A copy of the named template from `pool`, placed in world space under `parent` and back in the pool
// `lifetime` seconds of game time later; null when the registry does not know the name.
engine::GameObject* SpawnEffect(ShotEffectPool& pool, const engine::PrefabRegistry* prefabs, const std::string& name,
                                const engine::Vector3& position, const engine::Quaternion& rotation,
                                engine::Transform* parent, float lifetime);

// The direction from `from` to `to`, turned by a random pitch and yaw of up to one degree each.
engine::Quaternion AddSmallVisualSpread(const engine::Vector3& from, const engine::Vector3& to);

// The weapon's shot sound at `position`, through the sound manager.
void PlayShotSound(const UnitView* view, const engine::Vector3& position);

// Where enemies aim at a target: raised by its local height scale plus 0.4.
engine::Vector3 AimPoint(const engine::Transform& target);

// The enemy shot: a ray from `origin` toward `target` within 500 units on `layerMask`; the hit box
// on the hit object or its nearest ancestor with one takes `damage`. True when a hit box was hit.
bool CastShot(const engine::Vector3& origin, const engine::Vector3& target, int layerMask, const DamageContext& damage);

}  // namespace shot_effects
