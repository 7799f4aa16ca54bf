#pragma once

// What the two player models share: the constructor record the level manager hands over, the
// animator parameter names, and the character's parts they drive (the view, its model child and
// capsule, the rigs). The cover shooter's model is PlayerPm; the sniper's builds on this too.
//
// A model lives in a std::shared_ptr (the level registers it for disposal): routines that may
// outlive it hold a weak handle to it.

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Impulse.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/core/BaseDisposable.h"
#include "game/core/ReactiveEvent.h"
#include "game/presets/LevelRecords.h"
#include "game/presets/UnitPreset.h"

namespace engine::di {
class Container;
}

class BasicBehaviour;
class PlayerUnitView;
class RigController;
class WeaponRig;

class BasePlayerPm : public BaseDisposable {
public:
    template <class... Ts>
    using Signal = std::shared_ptr<ReactiveEvent<Ts...>>;

    // Every reference is shared with the level manager; a missing signal is skipped silently.
    struct Ctx {
        Signal<> onGoToNextStep;        // not used by the player models
        Signal<> onAllUnitsDeadInStep;  // the step is cleared: wait, then run on
        std::shared_ptr<const PlayerUnitPreset> preset;
        std::shared_ptr<const std::vector<BaseWaypoint>> waypoints;
        std::shared_ptr<const std::vector<engine::Vector3>> pathToTarget;  // one run target per waypoint
        engine::Ref<engine::VirtualCamera> camera;                        // the sniper's
        Signal<bool> onAim;
        Signal<bool> onScope;  // the sniper's scope
        Signal<bool> onCorve;
        Signal<bool> onTouch;  // the level's fire signal
        Signal<bool> onReadyShoot;
        Signal<bool> onCanInput;
        Signal<bool> onCanGrenadeInput;
        Signal<bool> onGrenade;  // the grenade aim
        Signal<bool> onUseGrenade;
        Signal<bool> onPlayerAtPoint;
        std::shared_ptr<engine::ReactiveProperty<float>> zoomLevel;  // the sniper's
        std::shared_ptr<engine::di::Container> container;            // the level's injection container; unread
        engine::Ref<engine::Transform> prefabInstance;                // the instantiated player template
        Signal<> onLastPoint;
        engine::Ref<BasicBehaviour> basicBehaviour;
        Signal<> loseLevel;  // the shared showLose
        Signal<> onChangeWeapon;
        engine::Ref<engine::ImpulseSource> impulseSource;
        std::shared_ptr<engine::ReactiveProperty<int>> grenadeCount;
        Signal<float> onPowerDamage;
    };

    // Animator parameters.
    static constexpr const char* WEAPON_KEY = "Weapon";
    static constexpr const char* SPEED_KEY = "Speed";
    static constexpr const char* DEATH_KEY = "Death";
    static constexpr const char* GRENADE_KEY = "Grenade";
    static constexpr const char* COVER_KEY = "Cover";
    static constexpr const char* COVER_NEED_SIT_KEY = "CoverNeedSit";
    static constexpr const char* COME_OUT_COVER_L_KEY = "ComeOutCoverL";
    static constexpr const char* COME_OUT_COVER_KEY = "ComeOutCover";
    static constexpr const char* COME_OUT_COVER_R_KEY = "ComeOutCoverR";
    static constexpr const char* BACK_TO_COVER_L_KEY = "BackToCoverL";
    static constexpr const char* BACK_TO_COVER_KEY = "BackToCover";
    static constexpr const char* BACK_TO_COVER_R_KEY = "BackToCoverR";
    static constexpr const char* EXIT_COVER_KEY = "ExitCover";
    static constexpr const char* CROUNCH_KEY = "Crouch";
    static constexpr const char* H_KEY = "H";
    static constexpr const char* AIM_KEY = "Aim";
    // Game seconds between two hit sounds.
    static constexpr float HIT_SOUND_COOLDOWN = 3.0f;

    explicit BasePlayerPm(Ctx ctx);
    ~BasePlayerPm() override = default;

    // The view's transform; null without a view.
    engine::Transform* Transform() const;
    // The view's position; zero without a view.
    engine::Vector3 Position() const;

    // Stops the movement callback and holds the character where it is.
    virtual void StopMoveUpdate();
    virtual void StopMove(bool value);

    const Ctx& ctx() const { return _ctx; }
    bool isCorving() const { return _isCorving; }
    int waypointIndex() const { return _waypointIndex; }
    const engine::Vector3& waypoint() const { return _waypoint; }
    bool endMove() const { return _endMove; }

protected:
    static void Raise(const Signal<>& signal) {
        if (signal) signal->Notify();
    }
    template <class T>
    static void Raise(const Signal<T>& signal, const T& value) {
        if (signal) signal->Notify(value);
    }

    std::shared_ptr<engine::ReactiveProperty<float>> _health;
    // Restarted callbacks; each slot is a child of ours, so a dropped model stops them too.
    std::shared_ptr<engine::SerialDisposable> _moveDisposable = AddDispose(std::make_shared<engine::SerialDisposable>());
    std::shared_ptr<engine::SerialDisposable> _lookDisposable = AddDispose(std::make_shared<engine::SerialDisposable>());
    std::shared_ptr<engine::SerialDisposable> _grenadeDisposable =
        AddDispose(std::make_shared<engine::SerialDisposable>());
    engine::Ref<engine::VirtualCamera> _thirdPersonFollow;  // the camera whose body the sniper moves
    Ctx _ctx;
    engine::Ref<PlayerUnitView> _viewInstance;
    engine::Vector3 _waypoint;
    // While standing at a waypoint: that waypoint's index + 1.
    int _waypointIndex = 0;
    engine::Ref<engine::Transform> _viewTransform;  // the visible model, the view's first child
    engine::Vector3 _shoulderOffsetDefault;
    float _speedMoveToTarget = 3.0f;
    engine::Ref<engine::CapsuleCollider> _collider;
    engine::Ref<WeaponRig> _weaponRig;
    engine::Ref<RigController> _rigController;
    bool _isReadyShot = false;
    bool _isCorving = false;
    bool _isAim = false;
    bool _isAiming = false;
    bool _endMove = false;
    float _lastHitSoundTime = -1.0f;
    engine::Ref<engine::Transform> aimTarget;
};
