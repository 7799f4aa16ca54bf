#pragma once

// The weapon component on a weapon's template object: stats, magazine and reserve, sounds, the
// pick-up area, and the level's reload and ammunition signals.
//
// Lifetimes: the pending reload timers are cancelled when the weapon is destroyed, so no stale
// reload notice reaches the next run. A weapon the level arms the player with (Init) ignores trigger
// contact until it is dropped: the level hands it over itself, and a pick-up by contact would fill
// the slot the level is about to fill with the same weapon.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/rx/Disposable.h"
#include "game/core/ReactiveEvent.h"
#include "game/enums/InteractiveWeaponType.h"
#include "game/shooter/WeaponRig.h"
#include "game/weapon/WeaponPresetSO.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

class ShootBehaviour;

class InteractiveWeapon : public engine::Component {
public:
    using WeaponType = InteractiveWeaponType;
    // Chooses only the shooting pose.
    enum class WeaponMode : int32_t { SEMI = 0, BURST = 1, AUTO = 2 };

    void InitPreset(std::shared_ptr<const WeaponPresetSO> weaponPreset, const WeaponStats& stats);
    void Init(std::shared_ptr<ReactiveEvent<>> onReload, std::shared_ptr<ReactiveEvent<int>> onAmmoChanged,
              engine::GameObject* playerObject);
    void PickUp(bool addWeaponToInventory);
    bool Shoot();
    bool StartReload();
    void EndReload() { UpdateHud(); }
    void ResetBullets();
    void Toggle(bool active);
    void UpdateHud();
    void Drop();
    void TogglePickupHUD(bool toggle);
    void CreateInteractiveRadius(const engine::Vector3& center);

    void Update() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Whether trigger contact may pick the weapon up (false from Init until Drop).
    bool pickableByContact() const { return !_armedByLevel; }

    engine::AudioClipPtr shotSound;
    engine::AudioClipPtr reloadSound;
    engine::AudioClipPtr pickSound;
    engine::AudioClipPtr dropSound;
    engine::AudioClipPtr noBulletSound;
    std::string sprite;  // icon name; the player stack does not read it
    engine::Vector3 rightHandPosition{};
    engine::Vector3 relativeRotation{};  // degrees
    float bulletDamage = 10;
    float critDamage = 2;
    float reloadTime = 2;
    float fireRate = 0;
    engine::Ref<engine::Transform> gunMuzzle;
    float bulletCount = 1;
    std::shared_ptr<const WeaponPresetSO> preset;
    float recoilAngle = 0;
    WeaponType type = WeaponType::NONE;
    WeaponMode mode = WeaponMode::SEMI;
    int burstSize = 0;
    int mag = 0;
    int totalBullets = 0;
    int fullMag = 0;
    int maxBullets = 0;
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::GameObject> gameController;
    engine::Ref<ShootBehaviour> playerInventory;  // the player's shooting behaviour
    engine::Ref<engine::SphereCollider> interactiveRadius;
    engine::Ref<engine::BoxCollider> col;
    engine::Ref<engine::Rigidbody> rbody;
    bool pickable = false;
    engine::Ref<engine::Transform> pickupHUD;
    float _lengthReloadAnimation = 0;
    std::shared_ptr<ReactiveEvent<>> _onReload;
    std::shared_ptr<ReactiveEvent<int>> _onAmmoChanged;
    // The pending reload notices die with the weapon, whether or not it was ever awoken.
    std::shared_ptr<engine::CompositeDisposable> _disposables =
        DisposeOnDestroy(std::make_shared<engine::CompositeDisposable>());
    bool isShootingToogle = false;
    bool _firstShot = true;
    // Hand and elbow poses of the rigs holding this weapon.
    WeaponRig::RigPreset shootRig, coverRig, runRig, reloadRig, enemyRig;

private:
    void PlayAt(const engine::AudioClipPtr& clip, const engine::Vector3& position);

    bool _armedByLevel = false;
};
