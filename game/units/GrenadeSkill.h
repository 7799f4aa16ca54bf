#pragma once

// The grenade in the player's right hand. Pressing the grenade aim takes a grenade into the hand
// (input and fire refused meanwhile) and shows its flight line to the aim target; releasing it, or
// pressing again while one is held, spends the grenade and ends the line; the throw animation's
// "ThrowGrenade" event then launches it. With no grenade left the aim is ignored.
//
// It lives beside the projectile it drives; the player controller only names it.

#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/core/BaseMonobehaviour.h"
#include "game/core/ReactiveEvent.h"

class GrenadeProjectile;

class GrenadeSkill : public BaseMonobehaviour, public engine::AnimationEventReceiver {
public:
    static constexpr const char* GRENADE_KEY = "Grenade";
    static constexpr const char* kThrowEvent = "ThrowGrenade";

    GrenadeSkill();

    // Later values of onGrenade drive the skill while a grenade is left. The input signals go to
    // each grenade, which raises them again when it explodes.
    void Init(std::shared_ptr<ReactiveEvent<bool>> onGrenade, std::shared_ptr<ReactiveEvent<bool>> onCanGrenadeInput,
              std::shared_ptr<ReactiveEvent<bool>> onCanFire, std::shared_ptr<engine::IntReactiveProperty> grenadeCount);
    // Handed to every grenade: whether the level is still played when it explodes.
    void SetLevelPlaying(std::function<bool()> isLevelPlaying) { _isLevelPlaying = std::move(isLevelPlaying); }

    void PreThrowGrenade(bool value);
    // The throw animation's event. Launches the grenade only if one is there, alive and not yet
    // thrown, and released: a repeated event, one after the grenade is gone or one while a grenade
    // is still aimed does nothing.
    void ThrowGrenade();

    void OnDestroy() override;

    bool isActive() const { return _isActive; }

    // Template data.
    engine::Prefab _grenadePrefab;  // carries a GrenadeProjectile
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Transform> _rightHand;
    engine::Ref<GrenadeProjectile> grenadeProjectile;  // the grenade last taken into the hand
    engine::Ref<engine::Transform> target;             // the aim target

private:
    std::shared_ptr<ReactiveEvent<bool>> _onGrenade;
    std::shared_ptr<ReactiveEvent<bool>> _onCanGrenadeInput;
    std::shared_ptr<ReactiveEvent<bool>> _onCanFire;
    bool _isActive = false;
    std::vector<engine::DisposablePtr> _disposables;
    std::shared_ptr<engine::IntReactiveProperty> _grenadeCount;
    std::function<bool()> _isLevelPlaying;
};
