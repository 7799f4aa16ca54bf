/*
 * Supplies the shared parts of a shot: finding the gun through the view, choosing the aim point,
 * casting the damage ray, and showing pooled effects and sound. The gun lookups pass a null view
 * on as a null result, and an effect with no prefab is skipped. CastShot and SpawnEffect do not
 * depend on each other, so a shot can be shown without doing damage.
 */
#include "game/units/strategy/ShotEffects.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/gameplay/DamageObservable.h"
#include "game/gameplay/UnitView.h"
#include "game/pool/ShotEffectPool.h"
#include "game/shooter/InteractiveWeapon.h"
#include "game/sound/SoundManager.h"

namespace shot_effects {

engine::Quaternion RandomRotation() {
    // Shoemake's uniform quaternion from three uniform draws.
    engine::Random& random = engine::Engine::Current().random();
    const float u1 = random.value();
    const float u2 = random.value() * 2.0f * engine::Mathf::PI;
    const float u3 = random.value() * 2.0f * engine::Mathf::PI;
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    // The squares of a and b add up to 1, so the length is already 1 apart from rounding, which
    // normalized() removes. With u1 = 0.36, a is 0.8 and b is 0.6.
    return engine::Quaternion(a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)).normalized();
}

engine::Transform* WeaponObject(const UnitView* view) {
    if (!view) return nullptr;
    engine::Transform* holder = view->GunHolder();
    return holder ? holder->GetChild(0) : nullptr;
}

InteractiveWeapon* FindWeapon(const UnitView* view) {
    if (!view || !view->GunHolder()) return nullptr;
    return view->GunHolder()->gameObject().GetComponentInChildren<InteractiveWeapon>(true);
}

engine::Transform* Muzzle(const UnitView* view) {
    if (InteractiveWeapon* weapon = FindWeapon(view)) {
        if (engine::Transform* muzzle = weapon->gunMuzzle.get()) return muzzle;
        if (engine::Transform* muzzle = weapon->transform().Find("muzzle")) return muzzle;
        return &weapon->transform();
    }
    // Reached when the holder has no weapon component, as with a bare model; its first child then
    // serves as the muzzle.
    return WeaponObject(view);
}

engine::GameObject* SpawnEffect(ShotEffectPool& pool, const engine::PrefabRegistry* prefabs, const std::string& name,
                                const engine::Vector3& position, const engine::Quaternion& rotation,
                                engine::Transform* parent, float lifetime) {
    const engine::Prefab* prefab = prefabs ? prefabs->Find(name) : nullptr;
    if (!prefab) return nullptr;
    return pool.Spawn(*prefab, position, rotation, parent, lifetime);
}

engine::Quaternion AddSmallVisualSpread(const engine::Vector3& from, const engine::Vector3& to) {
    engine::Vector3 direction = to - from;
    if (direction.sqrMagnitude() < 1e-10f) direction = engine::Vector3::forward;
    engine::Random& random = engine::Engine::Current().random();
    // Drawn in two statements because the order of evaluating function arguments is unspecified,
    // and pitch and yaw could then swap their draws.
    const float pitch = random.Range(-kVisualSpreadDegrees, kVisualSpreadDegrees);
    const float yaw = random.Range(-kVisualSpreadDegrees, kVisualSpreadDegrees);
    // Multiplied on the right, so the spread turns around the axes of the look direction, not
    // those of the world.
    return engine::Quaternion::LookRotation(direction.normalized()) * engine::Quaternion::Euler(pitch, yaw, 0.0f);
}

void PlayShotSound(const UnitView* view, const engine::Vector3& position) {
    InteractiveWeapon* weapon = FindWeapon(view);
    SoundManager* sound = SoundManager::Instance.get();
    if (!weapon || !weapon->shotSound || !sound) return;
    sound->PlayClipAtPoint(weapon->shotSound, position, kShotSoundVolume);
}

engine::Vector3 AimPoint(const engine::Transform& target) {
    // A target at height 1 with a height scale of 1.8 is aimed at 1 + 1.8 + 0.4 = 3.2.
    return target.position() + engine::Vector3::up * (target.localScale().y + kAimHeightOffset);
}

bool CastShot(const engine::Vector3& origin, const engine::Vector3& target, int layerMask, const DamageContext& damage) {
    const engine::Vector3 direction = (target - origin).normalized();
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(origin, direction, hit, kRayLength, layerMask)) return false;
    engine::Collider* collider = hit.collider.get();
    if (!collider) return false;
    DamageObservable* observable = collider->gameObject().GetComponentInParent<DamageObservable>();
    // A collider with no hit box on it or above it ends the shot as a miss; nothing behind it is
    // tried.
    if (!observable) return false;
    observable->Hit(damage);
    return true;
}

}  // namespace shot_effects
