#pragma once

// The player's shooting: five weapon slots, automatic fire while the player is ready to shoot and
// aiming, one ray per pellet from the muzzle toward the point under the crosshair, hits handed to
// the hit boxes, tracers and sparks, reloads from the reserve, and the kill camera's slow bullet for
// a killing shot while that mode is on.
//
// Timers (the end of a reload, the 0.5 s before automatic fire resumes) live in _disposables and
// die with the component.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/camera/Impulse.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RaycastHit.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/core/ReactiveEvent.h"
#include "game/core/SceneTemplate.h"
#include "game/gameplay/DamageContext.h"
#include "game/gameplay/DamageObservable.h"
#include "game/shooter/GenericBehaviour.h"
#include "game/shooter/InteractiveWeapon.h"

class AimBehaviour;
class AimController;
class SniperBullet;
class WeaponPresetSO;

class ShotEffectPool;

class ShootBehaviour : public GenericBehaviour {
public:
    using WeaponType = InteractiveWeaponType;
    using BulletEvent = ReactiveEvent<engine::Ref<SniperBullet>>;
    using AnimationClip = std::shared_ptr<const engine::AnimationClipInfo>;

    static constexpr int kSlotCount = 5;
    static constexpr float kShotDistance = 500.0f;
    static constexpr float kCameraShotDistance = 100.0f;
    static constexpr float kFallbackReloadClipLength = 2.5f;
    static constexpr float kAutoFireAfterReload = 0.5f;  // game time after a reload ends
    static constexpr float kGroundSoundVolume = 0.01f;
    static constexpr float kKillShotDamage = 1000.0f;
    static constexpr int kTracerEvery = 5;  // pellets 0, 5, 10, ... draw tracers
    static constexpr float kMuzzleFlashLife = 0.5f;
    static constexpr float kTracerLife = 0.2f;
    static constexpr float kSparksLife = 3.0f;
    static constexpr int kDefaultShotMask = -3589;  // every layer but 2, 9, 10 and 11


    // Builds the reload clip table and the slot map, hashes the animator parameters and takes the
    // aim behaviour and the bones. Template fields must be set before it wakes.
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Init(std::shared_ptr<ReactiveEvent<bool>> onTouch, std::shared_ptr<ReactiveEvent<>> onReload,
              std::shared_ptr<ReactiveEvent<bool>> onReadyShoot, AimController* aimController,
              std::shared_ptr<ReactiveEvent<bool>> onReloading, std::shared_ptr<ReactiveEvent<>> onChangeWeapon,
              std::shared_ptr<ReactiveEvent<>> onShot, std::shared_ptr<engine::ReactiveProperty<bool>> effectParticle,
              float damageDealtCoef, engine::VirtualCamera* virtualCamera);
    // The head-shot counter is the sniper's; none keeps the behaviour's own.
    void InitSniperMod(std::shared_ptr<BulletEvent> onBulletFired, std::shared_ptr<BulletEvent> onBulletDestroyed,
                       engine::Transform* bulletHolder, std::shared_ptr<ReactiveEvent<bool>> onSniperMod,
                       std::shared_ptr<engine::ReactiveProperty<float>> headShotCounter = nullptr);
    void SniperModIsActive(bool value);
    void ToogleisShootReady(bool value) { isShooting = value; }

    // Fires slot `weapon` once when every gate is open; the sniper's shooting replaces it.
    virtual void ShootWeapon(int weapon, bool firstShot = true);
    void Reload();
    void EndReloadWeapon();
    void ChangeWeapon(int oldWeapon, int newWeapon);
    void AddWeapon(InteractiveWeapon* newWeapon);
    std::shared_ptr<const WeaponPresetSO> GetActiveWeaponPreset() const;
    engine::Vector3 CalculateShotgunSpreadDirection(engine::Vector3 baseDirection, float radius);
    void DrawShoot(engine::Vector3 destination, engine::Vector3 targetNormal, engine::Transform* parent,
                   bool placeSparks, bool placeBulletHole);
    void SniperShot(int weapon, const engine::RaycastHit& hit, DamageObservable* enemy, float damage);
    engine::Vector3 GetShootDirection();
    void ShotDecay();

    // The weapon in a slot; null for an empty or out-of-range slot.
    InteractiveWeapon* WeaponInSlot(int slot) const;
    InteractiveWeapon* ActiveWeapon() const { return WeaponInSlot(activeWeapon); }
    // The slot of a weapon class; -1 for a class without one (a rocket launcher).
    int SlotOf(WeaponType type) const;
    const DamageContext& damageContext() const { return _damageCtx; }

    std::string shootButton = "Fire1", pickButton = "Interact", changeButton = "Change", reloadButton = "Reload",
                dropButton = "Drop";
    SceneTemplate muzzleFlash;
    SceneTemplate shot;
    SceneTemplate sparks;
    int maxBulletHoles = 50;
    float shotErrorRate = 0.01f;
    engine::Ref<engine::ImpulseSource> _impulseSource;
    float _shotgunSpreadRadius = 0.05f;
    float _currentSpread = 0.0f;
    float _minSpread = 0.01f;
    float _spreadRecoveryRate = 2.0f;
    float _nextShotTime = 0.0f;
    std::map<WeaponType, AnimationClip> reloadAnimations;
    AnimationClip reloadRifleAnimation;
    AnimationClip reloadShotGunAnimation;
    AnimationClip reloadPistolAnimation;
    engine::AudioClipPtr groundSound;
    float soundVolume = 0.0f;
    engine::LayerMask shotMask{kDefaultShotMask};
    engine::LayerMask organicMask;
    int activeWeapon = 0;
    int weaponTypeInt = 0, changeWeaponTrigger = 0, shootingTrigger = 0, coveringBool = 0, aimBool = 0,
        blockedAimBool = 0, reloadBool = 0;
    std::vector<engine::Ref<InteractiveWeapon>> weapons;
    bool isAiming = false;
    bool isAimBlocked = false;  // nothing sets it
    engine::Ref<engine::Transform> gunMuzzle;
    std::map<WeaponType, int> slotMap;
    engine::Ref<engine::Transform> hips, spine, chest, rightHand, leftArm;
    float shotDecay = 0.0f;
    float originalShotDecay = 0.5f;
    int burstShotCount = 0;
    engine::Ref<AimBehaviour> aimBehaviour;
    bool isShooting = false;
    bool isChangingWeapon = false;
    bool isShotAlive = false;
    std::shared_ptr<ReactiveEvent<bool>> _onTouch;
    std::shared_ptr<ReactiveEvent<bool>> _onReloading;
    std::shared_ptr<ReactiveEvent<>> _onShot;
    std::shared_ptr<ReactiveEvent<>> _onReload;
    std::shared_ptr<ReactiveEvent<>> _onChangeWeapon;
    std::shared_ptr<ReactiveEvent<bool>> _onReadyShoot;
    std::shared_ptr<engine::ReactiveProperty<bool>> _effectParticle;
    // Released by the engine with the component, awoken or not.
    std::shared_ptr<engine::CompositeDisposable> _disposables =
        DisposeOnDestroy(std::make_shared<engine::CompositeDisposable>());
    engine::Ref<AimController> _aimController;
    bool _endReload = true;
    float _damageDealtCoef = 1.0f;
    engine::Ref<engine::VirtualCamera> _vcam;
    float _recoilUpAmount = 45.0f;
    float _recoilReturnSpeed = 10.0f;
    engine::Vector3 _targetRotation{};
    engine::Vector3 _currentRotation{};
    engine::Prefab _bullet;  // the kill camera's bullet template; an empty builder means none
    bool _sniperBulletMod = false;
    engine::Ref<engine::Transform> _bulletHolder;
    std::shared_ptr<BulletEvent> _onBulletFired;
    std::shared_ptr<BulletEvent> _onBulletDestroyed;
    std::shared_ptr<ReactiveEvent<bool>> _onSniperMod;
    std::shared_ptr<engine::ReactiveProperty<float>> _headShotCounter =
        std::make_shared<engine::ReactiveProperty<float>>(0.0f);
    int _shotCounter = 0;
    engine::Ref<engine::GameObject> _headShotParticle;
    DamageContext _damageCtx;

private:
    void PlayAt(const engine::AudioClipPtr& clip, engine::Vector3 position, float volume) const;
    ShotEffectPool& Effects();

    // Flashes, tracers and sparks, reused from shot to shot; made at the first shot.
    std::shared_ptr<ShotEffectPool> _effects;
    void Keep(engine::DisposablePtr timer);
};
