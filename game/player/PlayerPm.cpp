/*
 * Runs the cover shooter's character from waypoint to waypoint, driven by physics-step callbacks
 * and the level's signals. While _isCorving is false, UpdateMove runs toward _waypoint; arrival
 * enters cover and advances the index, and from then on UpdateMove crouches or slides the
 * character according to _isAim, which the fire signal sets. A cleared step waits, then
 * GoToWaypoint leaves cover and lets the run resume. _firstInvoke and _secondInvoke keep the input
 * signals to one raise per transition instead of one per step. Hits arrive through the view's hit
 * box in TakeDamage, and death ends in a delayed disposal.
 */
#include "game/player/PlayerPm.h"

#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Shortcuts.h"
#include "game/core/ReactiveExtensions.h"
#include "game/gameplay/DamageObservable.h"
#include "game/gameplay/UnitView.h"
#include "game/player/AimTargetForAnimation.h"
#include "game/player/PlayerController.h"
#include "game/presets/CheckedAccess.h"
#include "game/shooter/BasicBehaviour.h"
#include "game/shooter/RigController.h"
#include "game/shooter/ShootBehaviour.h"
#include "game/shooter/WeaponRig.h"

namespace {

constexpr const char* kKillCommand = "Kill";
constexpr const char* kTakeDamageCommand = "PlayerTakeDmg";

engine::Engine& CurrentEngine() { return engine::Engine::Current(); }

// Direction to a point; none when it is (almost) there.
engine::Vector3 DirectionTo(const engine::Vector3& from, const engine::Vector3& to) {
    const engine::Vector3 delta = to - from;
    const float distance = delta.magnitude();
    return distance > 1e-5f ? delta / distance : engine::Vector3::zero;
}

// The weapon's poses for the player's four arm rigs, in rig order. No weapon, or a weapon component
// that carries no poses (the gun templates do not author them yet), gives none.
std::vector<WeaponRig::RigPreset> CollectRigPresets(const InteractiveWeapon* weapon) {
    std::vector<WeaponRig::RigPreset> presets;
    for (int id = WeaponRig::kShootRig; id <= WeaponRig::kReloadRig; ++id)
        if (auto preset = WeaponRig::GetRig(weapon, id)) presets.push_back(*preset);
    return presets;
}

// Waits on scaled game time, then runs on. The token is the model's own, canceled when the model is
// disposed or dropped, so a canceled wait never comes back to it.
engine::Task<> WaitAndGo(PlayerPm* model, double seconds, engine::CancellationToken token) {
    co_await engine::Delay(seconds, token);
    if (model->isDisposed()) co_return;
    model->GoToWaypoint();
}

}  // namespace

PlayerPm::PlayerPm(Ctx ctx) : BasePlayerPm(std::move(ctx)) {
    // Init, UpdateMove and UpdateLook read the preset without a null check, so a record lacking it
    // is refused here; a missing signal, view or controller is merely skipped.
    if (!_ctx.preset) throw std::invalid_argument("PlayerPm: the record has no preset");
    _isStandPosition = false;
    _isHidePosition = true;
    _isNewPoint = true;
    _noTakeDamage = true;
    Init();
}

void PlayerPm::Init() {
    _noTakeDamage = true;
    _health = AddDispose(std::make_shared<engine::ReactiveProperty<float>>(_ctx.preset->Health()));
    _maxHealth = _ctx.preset->Health();

    // The first run target is path entry 0, while _waypointIndex 0 means that no waypoint has been
    // reached yet.
    if (_ctx.pathToTarget && !_ctx.pathToTarget->empty()) _waypoint = _ctx.pathToTarget->front();
    _waypointIndex = 0;

    if (engine::Transform* instance = _ctx.prefabInstance.get()) _viewInstance = instance->GetComponent<PlayerUnitView>();
    PlayerUnitView* view = _viewInstance.get();
    if (view) {
        if (::PlayerDamageObservable* box = view->PlayerDamageObservable())
            AddDispose(box->OnDamageTaken().Subscribe([this](const DamageContext& c) { TakeDamage(c); }));
    }

    if (_ctx.onAllUnitsDeadInStep)
        AddDispose(_ctx.onAllUnitsDeadInStep->SubscribeWithSkip([this] { WaitAndGoToNextWaypoint(); }));
    if (_ctx.onTouch) {
        AddDispose(_ctx.onTouch->SubscribeWithSkip([this](const bool& value) { Aim(value); }));
        AddDispose(_ctx.onTouch->SubscribeWithSkip([this](const bool& value) { OnTouchAnimation(value); }));
    }
    if (_ctx.onGrenade) AddDispose(_ctx.onGrenade->SubscribeWithSkip([this](const bool& value) { GrenadeCamera(value); }));
    if (_ctx.onChangeWeapon) AddDispose(_ctx.onChangeWeapon->SubscribeWithSkip([this] { SetRigs(); }));

    if (view) {
        // Position and facing are split: running and sliding move the view, while UpdateLook and
        // the grenade turn rotate only this child, so aiming does not disturb the path. The
        // capsule sits on the child too.
        _viewTransform = view->transform().GetChild(0);
        if (engine::Transform* model = _viewTransform.get()) _collider = model->GetComponent<engine::CapsuleCollider>();
        _weaponRig = view->GetComponent<WeaponRig>();
    }
    if (PlayerController* controller = Controller()) {
        if (AimTargetForAnimation* target = controller->aimTarget.get()) aimTarget = &target->transform();
        _rigController = controller->rigController;
    }

    RegisterConsoleCommands();
}

PlayerController* PlayerPm::Controller() const {
    engine::Transform* instance = _ctx.prefabInstance.get();
    return instance ? instance->GetComponent<PlayerController>() : nullptr;
}

engine::Animator* PlayerPm::ViewAnimator() const {
    PlayerUnitView* view = _viewInstance.get();
    return view ? view->Animator() : nullptr;
}

void PlayerPm::SetBool(const char* key, bool value) {
    if (engine::Animator* animator = ViewAnimator()) animator->SetBool(key, value);
}

void PlayerPm::SetFloat(const char* key, float value) {
    if (engine::Animator* animator = ViewAnimator()) animator->SetFloat(key, value);
}

// Takes the centre height and the full height in the collider's local units. Standing uses 0.9 and
// 1.7, which spans 0.05 to 1.75; low cover uses 0.6 and 1.15, which spans 0.025 to 1.175. Change
// both values together, or the capsule's lower end leaves the floor.
void PlayerPm::SetCapsule(float centreY, float height) {
    if (engine::CapsuleCollider* capsule = _collider.get()) {
        capsule->SetCenter({0.0f, centreY, 0.0f});
        capsule->SetHeight(height);
    }
}

const BaseWaypoint* PlayerPm::CurrentWaypoint() const {
    if (!_ctx.waypoints) return nullptr;
    // The index has already moved on when the character stands at a waypoint: after the first
    // arrival it is 1 and the current record is 0. Before that this would ask for record -1, which
    // is why OnTouchAnimation and GrenadeCamera test the index first.
    return &preset_access::At(*_ctx.waypoints, _waypointIndex - 1, "PlayerPm.waypoints");
}

// Console commands ---------------------------------------------------------------------------------

void PlayerPm::RegisterConsoleCommands() {
    engine::DebugConsole& console = CurrentEngine().console();
    // This model owns the handles, so the commands never outlive it; each handle removes only its own
    // registration, never a later model's.
    AddDispose(console.Register(kKillCommand, "Kill player, lose level", [this] {
        if (!isDisposed()) HitPlayer(_ctx.preset->Health());
    }));
    // A negative number heals, because TakeDamage subtracts it and then caps the result.
    AddDispose(console.Register(kTakeDamageCommand, "Player take damage", [this](int v) {
        if (!isDisposed()) HitPlayer(static_cast<float>(v));
    }));
}

// Through the hit box, so the difficulty's coefficient and the model's own rules apply.
void PlayerPm::HitPlayer(float damage) {
    PlayerUnitView* view = _viewInstance.get();
    ::PlayerDamageObservable* box = view ? view->PlayerDamageObservable() : nullptr;
    if (box) box->Hit(DamageContext(damage, 1.0f, 100.0f, 0.0f));
}

// Run ----------------------------------------------------------------------------------------------

void PlayerPm::StartMoveUpdate() {
    // The constructor only wires the model up; the character does not run until this is called.
    if (isDisposed()) return;
    // A second start must not leave the first callbacks running.
    _moveDisposable->Set(nullptr);
    _lookDisposable->Set(nullptr);
    _moveDisposable->Set(ReactiveExtensions::StartFixedUpdate([this] { UpdateMove(); }));
    _lookDisposable->Set(ReactiveExtensions::StartFixedUpdate([this] { UpdateLook(); }));
    StartStopMove(true);
    StopMove(false);
}

// Changes the animation only. Whether the character really moves is decided by _isCorving, through
// StopMove.
void PlayerPm::StartStopMove(bool move) { SetFloat(SPEED_KEY, move ? 1.0f : 0.0f); }

void PlayerPm::UpdateMove() {
    engine::Transform* view = Transform();
    if (!_isCorving) {
        if (_endMove || !view) return;
        const engine::Vector3 d = DirectionTo(view->position(), _waypoint);
        // The step isn't cut to the remaining distance, so the arrival radius must be at least
        // half a step or the run could swing to and fro across the point. At speed 5 and 0.02 s a
        // step is 0.1, which calls for a radius of 0.05 or more.
        view->SetPosition(view->position() + d * (_ctx.preset->Speed() * CurrentEngine().time().smoothDeltaTime()));
        // At the target DirectionTo returns zero, which gives no heading to look along, so the
        // body keeps its last rotation.
        if (d.sqrMagnitude() >= 1e-10f) {
            BasicBehaviour* behaviour = _ctx.basicBehaviour.get();
            if (engine::Rigidbody* body = behaviour ? behaviour->GetRigidBody() : nullptr)
                body->MoveRotation(engine::Quaternion::LookRotation(d));
        }
        if (engine::Vector3::Distance(view->position(), _waypoint) <= _ctx.preset->DistanceToChangePoint()) {
            // EnterCover reads the record at _waypointIndex, so it must run before the index
            // advances. On the first arrival it uses record 0; then the index becomes 1 and
            // _waypoint already holds the next target while the character still stands at the
            // first.
            EnterCover();
            SetNewWaypointOrAndPath();
        }
        return;
    }

    const BaseWaypoint* w = CurrentWaypoint();
    if (!w) return;
    if (w->needSit) {
        // Crouch point: rise and duck in place, each taking the cover animation's time.
        const float animationTime = _ctx.preset->TimeCoverAnimation();
        // _isAiming stays set until the duck has finished, so a new rise can't start halfway down.
        // With an animation time of 0.3 s, a press at 10.0 is ready to shoot at 10.3; a release at
        // 11.0 allows the next rise from 11.3.
        if (_isAim && !_isAiming) {
            _isAiming = true;
            _firstInvoke = true;
            Raise(_ctx.onCanGrenadeInput, false);
            Raise(_ctx.onCanInput, false);
            AddDispose(ReactiveExtensions::DelayedCall(animationTime, [this] {
                // Fire may have been released during the rise; the release branch then decides the
                // signals, and this late call must not report readiness.
                if (!_isAim) return;
                Raise(_ctx.onReadyShoot, true);
                Raise(_ctx.onCanInput, true);
            }));
        } else if (!_isAim && _firstInvoke) {
            Raise(_ctx.onCanInput, false);
            AddDispose(ReactiveExtensions::DelayedCall(animationTime, [this] {
                _isAiming = false;
                Raise(_ctx.onCanInput, true);
            }));
            Raise(_ctx.onCanGrenadeInput, true);
            Raise(_ctx.onReadyShoot, false);
            _firstInvoke = false;
        }
        return;
    }

    // Slide point: between the hide and the stand position.
    if (_isAim) {
        // During a slide, _isHidePosition and _isStandPosition still name the end that was left;
        // MoveToTarget swaps them on arrival. That is how the branches below tell a slide out from
        // a slide back.
        _isMoveToPosition = true;
        // Held during a slide back: the character stays where it is until release.
        if (_isHidePosition) MoveToTarget(view, w->standPos, kSlideStopRadius);
    } else if (_isMoveToPosition && _isHidePosition) {
        MoveToTarget(view, w->standPos, kSlideStopRadius);  // a slide out finishes first
    } else {
        // If fire is released during the slide out, the character reaches the stand point with
        // _isMoveToPosition cleared. Without setting it again, the call below would take the
        // arrival branch at once and mark the character hidden while it still stands in the open.
        if (_isStandPosition) _isMoveToPosition = true;
        // At rest in the hide position this keeps running the arrival branch.
        MoveToTarget(view, w->hidePos, kSlideStopRadius);
    }
}

// Makes one step toward an end of the slide, or settles there when it is within stopRadius or no
// move is wanted. At the default speed of 3 a 0.02 s step covers 0.06 units, and MoveTowards
// doesn't overshoot the target.
void PlayerPm::MoveToTarget(engine::Transform* transform, engine::Vector3 targetPoint, float stopRadius) {
    if (!transform) return;
    if (engine::Vector3::Distance(transform->position(), targetPoint) > stopRadius && _isMoveToPosition) {
        SetBool(COVER_KEY, false);
        const float step = _speedMoveToTarget * CurrentEngine().time().deltaTime();
        transform->SetPosition(engine::Vector3::MoveTowards(transform->position(), targetPoint, step));
        // The first moving step closes fire, readiness and grenades and re-arms _secondInvoke; the
        // first settled step does the opposite. Both flags must change together, or one of the two
        // sets of signals would be lost or repeated.
        if (!_firstInvoke) {
            _firstInvoke = true;
            _secondInvoke = false;
            Raise(_ctx.onCanInput, false);
            Raise(_ctx.onReadyShoot, false);
            Raise(_ctx.onCanGrenadeInput, false);
        }
        return;
    }

    _isMoveToPosition = false;
    const BaseWaypoint* w = CurrentWaypoint();
    if (!w) return;
    // Callers pass the record's own standPos or hidePos unchanged, so plain equality tells which
    // end was reached.
    if (targetPoint == w->standPos) {
        _isStandPosition = true;
        _isHidePosition = false;
    } else {
        _isStandPosition = false;
        _isHidePosition = true;
        SetBool(COVER_KEY, true);
    }
    SetBool(_dir < 0 ? COME_OUT_COVER_L_KEY : COME_OUT_COVER_R_KEY, false);
    if (!_secondInvoke) {
        _firstInvoke = false;
        _secondInvoke = true;
        // The first settling at a new waypoint: the 0.5 s gate of the arrival opens input.
        if (_isNewPoint) _isNewPoint = false;
        else Raise(_ctx.onCanInput, true);
        // Grenades open only at the hide end. Readiness is reported only while fire is held, and
        // is true only at the stand end.
        if (targetPoint == w->hidePos) Raise(_ctx.onCanGrenadeInput, true);
        if (_isAim) Raise(_ctx.onReadyShoot, _isStandPosition);
    }
}

// Waypoints ----------------------------------------------------------------------------------------

void PlayerPm::EnterCover() {
    // The character can be hurt from its arrival until ExitCover sets the flag again.
    _noTakeDamage = false;
    if (!_ctx.waypoints) return;
    const BaseWaypoint& w = preset_access::At(*_ctx.waypoints, _waypointIndex, "PlayerPm.waypoints");

    // The view takes the cover's facing while the model child returns to zero, which undoes any
    // yaw that aiming left on it.
    SmoothRotateWithTween(Transform(), w.hideRot, kRotateSeconds);
    SmoothRotateWithTween(_viewTransform.get(), engine::Vector3::zero, kRotateSeconds);
    _dir = w.leftStand ? -1.0f : 1.0f;
    StopMove(true);
    Raise(_ctx.onPlayerAtPoint, true);
    if (w.noEnemy) {
        // The point is only passed through: listeners get the at-point signal as true and then,
        // from ExitCover, as false, and damage is switched off again. The caller still advances
        // the index afterwards.
        GoToWaypoint();  // runs straight on
        return;
    }

    AddDispose(ReactiveExtensions::DelayedCall(kInputGateSeconds, [this] {
        Raise(_ctx.onCanInput, true);
        Raise(_ctx.onCanGrenadeInput, true);
    }));
    if (w.needSit) {
        SetFloat(CROUNCH_KEY, 1.0f);
        SetFloat(H_KEY, 0.0f);
    } else {
        SetFloat(CROUNCH_KEY, 0.0f);
    }
    if (w.lowCover) SetCapsule(0.6f, 1.15f);
    else SetFloat(H_KEY, _dir);
    SetFloat(SPEED_KEY, 0.0f);
    SetBool(COVER_KEY, true);
    SetBool(EXIT_COVER_KEY, false);
}

bool PlayerPm::SetNewWaypointOrAndPath() {
    if (!_ctx.pathToTarget) return false;
    const auto& path = *_ctx.pathToTarget;
    // With three path entries, arrivals at index 0 and 1 advance to 1 and 2; the arrival at index
    // 2 fails this test and ends the run. The index still becomes 3, so CurrentWaypoint keeps
    // returning the last record and cover goes on working there.
    if (path.size() > static_cast<std::size_t>(_waypointIndex + 1)) {
        ++_waypointIndex;
        _waypoint = path[static_cast<std::size_t>(_waypointIndex)];
        return true;
    }
    // The last position: the level answers with its win check.
    _endMove = true;
    StopMove(true);
    SetFloat(SPEED_KEY, 0.0f);
    Raise(_ctx.onLastPoint);
    ++_waypointIndex;
    return false;
}

void PlayerPm::WaitAndGoToNextWaypoint() {
    // Fire and forget; the model's token keeps a finished level's model from being touched.
    WaitAndGo(this, kStepChangeWaitSeconds, _waits->token());
}

void PlayerPm::GoToWaypoint() {
    const std::size_t count = _ctx.waypoints ? _ctx.waypoints->size() : 0;
    // After the last of three waypoints the index is 3, so the character stays where it is.
    if (_waypointIndex >= static_cast<int>(count)) {
        SetFloat(SPEED_KEY, 0.0f);
        return;
    }
    // ExitCover must come before the hold is lifted: its fire-off signal reaches OnTouchAnimation,
    // which ignores calls once _isCorving is false.
    ExitCover();
    StopMove(false);
}

void PlayerPm::ExitCover() {
    _noTakeDamage = true;
    SetCapsule(0.9f, 1.7f);
    _isStandPosition = false;
    _isHidePosition = true;
    _firstInvoke = false;
    _secondInvoke = false;
    // The model's own fire handlers run inside the first raise, while it still stands at the
    // waypoint: the back-to-cover step of the point being left plays (low capsule included).
    Raise(_ctx.onTouch, false);
    Raise(_ctx.onCanInput, false);
    Raise(_ctx.onCanGrenadeInput, false);
    Raise(_ctx.onReadyShoot, false);
    Raise(_ctx.onPlayerAtPoint, false);
    _isMoveToPosition = false;
    _isNewPoint = true;
    _isAiming = false;
    SetFloat(SPEED_KEY, 1.0f);
    SetBool(EXIT_COVER_KEY, true);
    // Cleared after the fire-off signal above, because the release handler has just set some of
    // these bools; in the other order they would stay on during the run.
    for (const char* key : {COVER_KEY, COVER_NEED_SIT_KEY, COME_OUT_COVER_L_KEY, COME_OUT_COVER_KEY,
                            COME_OUT_COVER_R_KEY, BACK_TO_COVER_L_KEY, BACK_TO_COVER_KEY, BACK_TO_COVER_R_KEY})
        SetBool(key, false);
}

// Fire ---------------------------------------------------------------------------------------------

void PlayerPm::Aim(bool value) {
    _isAim = value;
    // Cover lowers damage only while fire is off, as TakeDamage reads this flag.
    _behindCover = !value;
}

void PlayerPm::OnTouchAnimation(bool value) {
    // During a run, or before the first arrival, there is no cover pose to change. The release
    // part can be called repeatedly, since the fire signal may repeat false every frame, so it
    // sets fixed values and toggles nothing.
    if (!_isCorving || _waypointIndex <= 0) return;
    const BaseWaypoint* w = CurrentWaypoint();
    if (!w) return;
    auto rotate = [this] { SmoothRotateWithTween(_viewTransform.get(), engine::Vector3::zero, kRotateSeconds); };

    if (w->needSit) {
        if (value) {
            for (const char* key : {COVER_KEY, BACK_TO_COVER_R_KEY, BACK_TO_COVER_L_KEY, BACK_TO_COVER_KEY})
                SetBool(key, false);
            SetBool(COME_OUT_COVER_KEY, true);
            if (w->lowCover) {
                rotate();
                SetCapsule(0.9f, 1.7f);
            }
        } else {
            SetFloat(CROUNCH_KEY, 0.0f);
            SetBool(COVER_KEY, true);
            SetBool(BACK_TO_COVER_KEY, true);
            SetBool(COME_OUT_COVER_KEY, false);
            SetFloat(CROUNCH_KEY, w->lowCover ? 1.0f : 0.0f);
            if (w->lowCover) {
                rotate();
                SetCapsule(0.6f, 1.15f);
            }
        }
        return;
    }

    if (value) {
        SetBool(BACK_TO_COVER_R_KEY, false);
        SetBool(BACK_TO_COVER_L_KEY, false);
        // The side comes from _dir, -1 for a left stand and 1 otherwise. MoveToTarget clears this
        // bool when the slide settles.
        SetBool(_dir < 0 ? COME_OUT_COVER_L_KEY : COME_OUT_COVER_R_KEY, true);
        if (w->lowCover) {
            rotate();
            SetCapsule(0.9f, 1.7f);
        }
    } else {
        SetBool(_dir < 0 ? BACK_TO_COVER_L_KEY : BACK_TO_COVER_R_KEY, true);
        SetFloat(H_KEY, _dir);
        SetFloat(CROUNCH_KEY, 1.0f);
        SetFloat(CROUNCH_KEY, w->lowCover ? 1.0f : 0.0f);
        if (w->lowCover) {
            rotate();
            SetCapsule(0.6f, 1.15f);
        }
    }
}

void PlayerPm::UpdateLook() {
    if (!_isAim) return;
    engine::Transform* target = aimTarget.get();
    engine::Transform* model = _viewTransform.get();
    if (!target || !model) return;
    engine::Vector3 toTarget = target->position() - model->position();
    // Dropping the height difference makes the model turn about the vertical axis only and never
    // lean. The test below skips targets closer than 0.1 units on the ground, since 0.01 is a
    // squared length, where the direction would jump about.
    toTarget.y = 0.0f;
    if (toTarget.sqrMagnitude() < 0.01f) return;
    const bool pistol = _weaponPreset && _weaponPreset->weaponType == InteractiveWeaponType::PISTOL;
    // The yaw offset is applied about world up after the look rotation. Until SetRigs has stored a
    // preset, the weapon counts as no pistol and the offset applies.
    const engine::Quaternion goal = engine::Quaternion::AngleAxis(pistol ? 0.0f : kLookYawOffset, engine::Vector3::up) *
                                    engine::Quaternion::LookRotation(toTarget);
    // Each step closes a share of the remaining angle: 0.02 s at rotation speed 10 gives 0.2, a
    // fifth, so the turn slows as it nears the target.
    const float t = CurrentEngine().time().deltaTime() * _ctx.preset->RotationSpeed();
    model->SetRotation(engine::Quaternion::Slerp(model->rotation(), goal, t));
}

void PlayerPm::SetRigs() {
    PlayerController* controller = Controller();
    ShootBehaviour* shoot = controller ? controller->shotBehaviour.get() : nullptr;
    if (!shoot) return;
    // Stored before the rig controller is checked, because UpdateLook needs the weapon type even
    // when there are no rigs.
    _weaponPreset = shoot->GetActiveWeaponPreset();
    RigController* rigs = _rigController.get();
    if (!rigs) return;
    rigs->SetRigs(CollectRigPresets(shoot->ActiveWeapon()));
    if (_weaponPreset && _weaponPreset->weaponType == InteractiveWeaponType::PISTOL) {
        rigs->SetLowChestRotation(0.0f);
        rigs->SetChestRotation(0.0f);
    } else {
        rigs->SetLowChestRotation(120.0f);
    }
}

// Grenade ------------------------------------------------------------------------------------------

void PlayerPm::GrenadeCamera(bool value) {
    // The throw starts when the aim is released, so true is ignored. The count is only tested
    // here, not spent.
    if (value) return;
    if (!_ctx.grenadeCount || _ctx.grenadeCount->Value() < 1 || _waypointIndex <= 0) return;
    // One turn per throw: a second release during the turn would turn the character twice.
    if (_isGrenade) return;

    SetBool(GRENADE_KEY, true);
    _isGrenade = true;
    _grenadeDisposable->Set(nullptr);
    _grenadeDisposable->Set(ReactiveExtensions::StartFixedUpdate([this] { UpdateGrenade(); }));
    OnTouchAnimation(true);

    engine::Transform* model = _viewTransform.get();
    // Copied before the tween starts, since the model's own angle changes during the turn. A yaw
    // of 30 goes to -60 and the delayed call brings it back to 30.
    const engine::Vector3 remembered = model ? model->localEulerAngles() : engine::Vector3::zero;
    SmoothRotateWithTween(model, {0.0f, remembered.y - 90.0f, 0.0f}, kRotateSeconds);
    AddDispose(ReactiveExtensions::DelayedCall(kGrenadeTurnSeconds, [this, remembered] {
        SmoothRotateWithTween(_viewTransform.get(), remembered, kRotateSeconds);
        _isGrenade = false;
        _grenadeDisposable->Set(nullptr);
        OnTouchAnimation(false);
    }));
}

void PlayerPm::UpdateGrenade() {
    // Set on every step because MoveToTarget clears it on arrival and otherwise would not move
    // without fire being held.
    _isMoveToPosition = true;
    const BaseWaypoint* w = CurrentWaypoint();
    if (!w) return;
    MoveToTarget(Transform(), _isGrenade ? w->standPos : w->hidePos, kSlideStopRadius);
}

void PlayerPm::SmoothRotateWithTween(engine::Transform* target, engine::Vector3 eulerAngles, float duration) {
    if (!target) return;
    // Ends earlier tweens on this transform first, so that two rotations never pull it in
    // different directions.
    engine::DOKill(*target);
    _rotationTween = engine::DOLocalRotate(*target, eulerAngles, duration, engine::RotateMode::Fast);
    _rotationTween->SetEase(engine::Ease::OutQuad)->OnComplete([] {});
}

void PlayerPm::SetTriggerAnimation(const std::string& name) {
    if (engine::Animator* animator = ViewAnimator()) animator->SetTrigger(name);
}

// Damage and death ---------------------------------------------------------------------------------

void PlayerPm::TakeDamage(DamageContext ctx) {
    float damage = ctx.Damage;
    // Only positive damage is dropped during a run, so a medkit still works there. The next test
    // keeps a heal from reviving a dead player and a late hit from starting the death twice.
    if (damage > 0.0f && _noTakeDamage) return;  // running
    if (_health->Value() <= 0.0f) return;        // dead already
    // A hit of 40 with a cover percent of 25 costs 10. The power signal below is tested after this
    // scaling, so a hit reduced to nothing does not raise it.
    if (_behindCover) damage = damage * ctx.CoverPercent / 100.0f;
    if (ctx.PowerDamage > 0.0f && damage > 0.0f) Raise(_ctx.onPowerDamage, ctx.PowerDamage);
    float health = _health->Value() - damage;
    // With 80 of 100 health, a heal of 100 gives 180 and is cut to 100.
    if (health > _maxHealth) health = _maxHealth;  // a heal never passes the maximum
    _health->SetValue(health);
    if (damage > 0.0f) PlayHitSound();
    if (_health->Value() <= 0.0f) DeathAndDispose();
}

void PlayerPm::PlayHitSound() {
    const float now = CurrentEngine().time().time();
    // A sound at 10.0 s silences hits until 13.0 s; the damage itself is not affected.
    if (now - _lastHitSoundTime < HIT_SOUND_COOLDOWN) return;
    PlayerUnitView* view = _viewInstance.get();
    if (!view || view->HitClips().empty()) return;
    const auto& clips = view->HitClips();
    const int index = CurrentEngine().random().Range(0, static_cast<int>(clips.size()));
    if (engine::AudioSource* source = view->AudioSource()) source->PlayOneShot(clips[static_cast<std::size_t>(index)]);
    _lastHitSoundTime = now;
}

void PlayerPm::DeathAndDispose() {
    // Releasing fire also clears _isAim through Aim, so UpdateLook stops turning the body although
    // only the movement slot is emptied below.
    Raise(_ctx.onTouch, false);
    Raise(_ctx.onCanInput, false);
    if (_rotationTween) _rotationTween->Kill();
    _moveDisposable->Set(nullptr);

    if (engine::Animator* animator = ViewAnimator()) {
        animator->SetFloat(SPEED_KEY, 0.0f);
        const int shooting = animator->GetLayerIndex("Shooting");
        // Takes the shooting layer out of the blend so it can't show over the death animation.
        if (shooting >= 0) animator->SetLayerWeight(shooting, 0.0f);
        animator->SetBool(EXIT_COVER_KEY, true);
        // Dying before the first waypoint (or past the level's records) falls standing.
        const auto* waypoints = _ctx.waypoints.get();
        const int index = _waypointIndex - 1;
        const bool lowCover = waypoints && index >= 0 && static_cast<std::size_t>(index) < waypoints->size() &&
                              (*waypoints)[static_cast<std::size_t>(index)].lowCover;
        animator->SetTrigger(lowCover ? "CrouchDie" : "StandDie");
    }

    // Same delay, created in this order: the lose signal comes before the disposal.
    AddDispose(ReactiveExtensions::DelayedCall(kLoseDelaySeconds, [this] { Raise(_ctx.loseLevel); }));
    // Until this runs the model still receives signals, but its health is zero, so TakeDamage
    // ignores further hits and heals.
    AddDispose(ReactiveExtensions::DelayedCall(kDisposeAfterLoseSeconds, [this] { Dispose(); }));
}
