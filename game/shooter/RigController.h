#pragma once

// Poses the player's arms and chest on top of the animations: four rig sets (shooting, cover,
// running, reloading) blended in answer to the level's signals, the reload animation layer, and the
// chest aim offsets the weapon in hand asks for.
//
// Blends run once per frame from the frame after they start, on scaled time; several may run at
// once (the one started last writes last). Stopping them leaves the weights where they are. The
// blends and the grenade timers die with the component.

#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Rig.h"
#include "engine/core/Ref.h"
#include "engine/rx/Disposable.h"
#include "game/core/BaseMonobehaviour.h"
#include "game/core/ReactiveEvent.h"
#include "game/shooter/RigComponent.h"
#include "game/shooter/WeaponRig.h"

class RigController : public BaseMonobehaviour {
public:
    // Also the index of a rig set: set i serves state i + 1.
    enum class RigState : int { None = -1, Shooting = 1, Cover = 2, Running = 3, Reloading = 4 };

    static constexpr float kGrenadeBlankSeconds = 4.0f;

    ~RigController() override = default;

    void OnDestroy() override;

    // onReadyShoot is accepted and not read. Every signal but the at-point one counts from its next
    // notice; the at-point signal applies its current value at once.
    virtual void Init(std::shared_ptr<ReactiveEvent<bool>> onReadyShoot,
                      std::shared_ptr<ReactiveEvent<bool>> onPlayerAtPoint,
                      std::shared_ptr<ReactiveEvent<bool>> onAimGrenade, std::shared_ptr<ReactiveEvent<bool>> onTouch,
                      std::shared_ptr<ReactiveEvent<bool>> onUseGrenade,
                      std::shared_ptr<ReactiveEvent<bool>> onReloading);
    virtual void ReloadRig(bool value);

    // Poses rig component i from preset i; throws when there are more presets than components.
    void SetRigs(const std::vector<WeaponRig::RigPreset>& presets);
    void SetChestRotation(float value);
    void SetLowChestRotation(float value);

    // Every set at once to 1 (the state's) or 0, and the state becomes the current one.
    void UpdateRigs(RigState state);
    // Blends every set toward 1 (the state's) or 0 over _duration x timeScale; nothing when the
    // state is already the current one, even if its blend was stopped half-way.
    void UpdateLerpRigs(RigState state, float timeScale);

    void FireRig(bool value);
    void CoverRig(bool value);
    void OffRigs(bool value);
    void ToggleIsReadyShoot(bool value) { _isReadyShoot = value; }
    void GrenadeRig(bool value);
    void MobileGrenadeRig(bool value);
    void TriggerTemporaryRigDisable(bool triggerCondition);

    void LerpRigWeight(engine::Rig* rig, float targetWeight, float duration);
    void LerpLayerWeight(engine::Animator* targetAnimator, int targetLayer, float targetWeight, float duration);
    // One step of the frame-driven blend of _isLerping and _elapsedTime; call it once per frame.
    void LerpWeightRig(engine::Rig& rig, float startWeight, float targetWeight);

    // Stops every running blend; the weights stay where they are.
    void StopAllBlends();
    std::size_t runningBlendCount() const { return _blends.size(); }

    RigState currentRig() const { return _currentRig; }
    bool isReadyShoot() const { return _isReadyShoot; }
    bool isRuning() const { return _isRuning; }
    bool isReloading() const { return _isReloading; }

    float _duration = 0.25f;
    std::vector<engine::Ref<engine::Rig>> _rigs;  // shooting, cover, running, reloading
    std::vector<engine::Ref<::RigComponent>> _rigsComponents;
    engine::Ref<engine::MultiAimConstraint> _chest;
    engine::Ref<engine::MultiAimConstraint> _lowChest;
    std::shared_ptr<ReactiveEvent<bool>> _onReadyShoot;
    std::shared_ptr<ReactiveEvent<bool>> _onReloading;
    std::shared_ptr<ReactiveEvent<bool>> _onTouch;
    std::shared_ptr<ReactiveEvent<bool>> _onPlayerAtPoint;
    std::shared_ptr<ReactiveEvent<bool>> _onAimGrenade;
    std::shared_ptr<ReactiveEvent<bool>> _onUseGrenade;
    std::shared_ptr<ReactiveEvent<>> _onReload;  // not used
    // Released by the engine with the component, awoken or not; cleared by a second Init.
    std::shared_ptr<engine::CompositeDisposable> _disposables =
        DisposeOnDestroy(std::make_shared<engine::CompositeDisposable>());
    bool _isReadyShoot = false;
    bool _isRuning = false;
    bool _isReloading = false;
    engine::Ref<engine::Animator> animator;
    int layerIndex = 5;  // the reload animation layer
    RigState _currentRig = RigState::None;
    bool _isLerping = false;
    float _elapsedTime = 0.0f;

protected:
    void DisposeSubscriptions();

private:
    void StartBlend(std::function<bool(float)> step);

    std::vector<engine::DisposablePtr> _blends;
};
