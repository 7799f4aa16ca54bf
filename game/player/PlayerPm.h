#pragma once

// The cover shooter's player model. It runs the character from waypoint to waypoint, puts it into
// cover at each one, slides it out to its stand position while fire is held and back when fire is
// released (at crouch points it rises and ducks in place), turns it for a grenade throw, applies
// incoming damage with the cover reduction, and plays the hit sound and the death.
//
// It drives the character only through the view's animator parameters, transforms and capsule, the
// behaviour manager's rigid body and the rig controller; everything else it learns and tells through
// the level's signals. The order in which it raises them on arrival, on leaving and during the cover
// cycle is what the level, the HUD and the input handlers rely on: keep it.
//
// Make it with std::make_shared: the step-change wait holds it by a weak handle.

#include <memory>
#include <string>

#include "engine/math/Vector3.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tween/Tween.h"
#include "game/gameplay/DamageContext.h"
#include "game/player/BasePlayerPm.h"
#include "game/weapon/WeaponPresetSO.h"

class PlayerController;
namespace engine {
class Animator;
}

class PlayerPm : public BasePlayerPm {
public:
    // Seconds of the model's own timings.
    static constexpr float kRotateSeconds = 0.5f;
    static constexpr float kInputGateSeconds = 0.5f;
    static constexpr double kStepChangeWaitSeconds = 1.5;
    static constexpr float kGrenadeTurnSeconds = 2.0f;
    static constexpr float kLoseDelaySeconds = 1.0f;
    static constexpr float kDisposeAfterLoseSeconds = 1.0f;
    static constexpr float kSlideStopRadius = 0.2f;
    static constexpr float kLookYawOffset = 15.0f;  // degrees; a pistol takes none

    // Needs the record's preset (throws std::invalid_argument without one) and a running engine.
    explicit PlayerPm(Ctx ctx);

    // The level managers hand it to the health bar and the damage indicator; only the model writes it.
    const std::shared_ptr<engine::ReactiveProperty<float>>& HealthReactive() const { return _health; }

    virtual void Init();
    // Starts the run: movement and look callbacks, "Speed" 1.
    void StartMoveUpdate();
    // Leaves the current waypoint and runs to the next.
    void GoToWaypoint();
    // 1.5 s of game time later, GoToWaypoint (nothing if the model is gone or disposed by then).
    void WaitAndGoToNextWaypoint();

    void Aim(bool value);
    void OnTouchAnimation(bool value);
    void GrenadeCamera(bool value);
    void SetRigs();
    void TakeDamage(DamageContext ctx);

    void UpdateMove();
    virtual void UpdateLook();
    void UpdateGrenade();

    void EnterCover();
    void ExitCover();
    bool SetNewWaypointOrAndPath();
    void MoveToTarget(engine::Transform* transform, engine::Vector3 targetPoint, float stopRadius);
    void StartStopMove(bool move);
    void SmoothRotateWithTween(engine::Transform* target, engine::Vector3 eulerAngles, float duration);
    void PlayHitSound();
    virtual void DeathAndDispose();

    bool IsBehindCover() const { return _behindCover; }
    void ToggleCover(bool v) { _isCorving = v; }
    void SetTriggerAnimation(const std::string& name);

    // Read by tests and debug views.
    float maxHealth() const { return _maxHealth; }
    bool noTakeDamage() const { return _noTakeDamage; }
    bool isStandPosition() const { return _isStandPosition; }
    bool isHidePosition() const { return _isHidePosition; }
    bool isMoveToPosition() const { return _isMoveToPosition; }
    bool isGrenade() const { return _isGrenade; }
    bool isAim() const { return _isAim; }
    bool isAiming() const { return _isAiming; }
    float dir() const { return _dir; }
    const std::shared_ptr<const WeaponPresetSO>& weaponPreset() const { return _weaponPreset; }

private:
    // The waypoint being stood at (index _waypointIndex - 1); null when the level gave none.
    const BaseWaypoint* CurrentWaypoint() const;
    PlayerController* Controller() const;
    engine::Animator* ViewAnimator() const;
    void SetBool(const char* key, bool value);
    void SetFloat(const char* key, float value);
    void SetCapsule(float centreY, float height);
    void RegisterConsoleCommands();
    void HitPlayer(float damage);

    float _dir = 1.0f;
    bool _isStandPosition = false;
    bool _isHidePosition = true;
    bool _isMoveToPosition = false;
    bool _firstInvoke = false;
    bool _secondInvoke = false;
    bool _isNewPoint = true;
    std::shared_ptr<engine::Tween> _rotationTween;
    std::shared_ptr<const WeaponPresetSO> _weaponPreset;
    bool _noTakeDamage = true;
    bool _behindCover = false;
    float _maxHealth = 0.0f;
    bool _isGrenade = false;
    // Canceled with the model: the step-change wait never outlives it.
    std::shared_ptr<engine::CancellationTokenSource> _waits =
        AddDispose(std::make_shared<engine::CancellationTokenSource>());
};
