/*
 * Drives one soldier through three restartable callbacks: turning and walking on the fixed update,
 * and the behaviour steps on the frame update. Init takes the view, subscribes to damage and fills
 * the queues. MoveToPoint stops the steps and walks the path; FinishWalk starts the steps again on
 * arrival, and a step whose Execute returns true hands over to the next in its queue. Damage
 * lowers _health, and once it is used up DeathAndDispose stops all three callbacks but keeps the
 * view, which OnDispose later returns to the pool.
 */
#include "game/units/BaseUnitPm.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "game/core/ReactiveExtensions.h"
#include "game/enums/EnumNames.h"
#include "game/pool/ShotEffectPool.h"
#include "game/shooter/InteractiveWeapon.h"
#include "game/shooter/WeaponRig.h"
#include "game/sound/EnemySoundController.h"
#include "game/sound/SoundManager.h"
#include "game/units/Helmet.h"
#include "game/units/PointBarController.h"
#include "game/units/strategy/ShotEffects.h"
#include "game/units/strategy/StrategyFactory.h"
#include "game/units/strategy/WaitStrategy.h"
#include "game/utils/LookMath.h"

namespace {

// Value for the animator's Speed parameter while walking; the distance covered comes from the
// preset's Speed(), so changing this alters the animation only.
constexpr float kWalkSpeedParameter = 5.0f;
// Compared with a squared length, so 1e-10 here means a length of 1e-5, the same limit as
// kZeroDistance.
constexpr float kZeroLengthSqr = 1e-10f;
constexpr float kZeroDistance = 1e-5f;
constexpr float kHitVolume = 0.1f;
constexpr float kEffectSeconds = 2.0f;
constexpr float kHeadShotEffectRise = 0.5f;
constexpr float kWeaponScale = 2.0f;
constexpr float kPistolYaw = 0.0f;
constexpr float kRifleYaw = 90.0f;

bool IsZero(const engine::Vector3& v) { return v.sqrMagnitude() < kZeroLengthSqr; }

// UpdateLook applies the rifle yaw only during these steps, so a new shooting StrategyType has to
// be added here for a unit with a long gun to turn the same way.
bool IsShootingStep(StrategyType type) {
    return type == StrategyType::Shoot || type == StrategyType::BurstShoot || type == StrategyType::FakeShoot ||
           type == StrategyType::ScaleBurstShoot;
}

}  // namespace

// Only builds state. Weak() relies on shared_from_this, which needs an owning shared_ptr, so
// subscribing waits for Init. The shot mask set here suits units that fire at the player;
// AllyUnitPm::CreateUnit replaces it.
BaseUnitPm::BaseUnitPm(Ctx ctx)
    : _health(std::make_shared<engine::ReactiveProperty<float>>(0.0f)),
      _nextCoverIndex(std::make_shared<engine::ReactiveProperty<int>>(0)),
      _highCover(std::make_shared<engine::ReactiveProperty<bool>>(false)),
      _leftStandPosition(std::make_shared<engine::ReactiveProperty<bool>>(false)),
      _standPosition(std::make_shared<engine::ReactiveProperty<engine::Vector3>>()),
      _hidePosition(std::make_shared<engine::ReactiveProperty<engine::Vector3>>()),
      _tupeCurrentZone(std::make_shared<engine::ReactiveProperty<int>>(0)),
      _pathToTarget(std::make_shared<std::vector<engine::Vector3>>()),
      _exitPoint(engine::Vector3::zero),
      _ctx(std::move(ctx)),
      _shotLayer(engine::LayerMask::GetMask("Player", "Default")) {
    // Clearing a vector keeps its capacity, so later walks of up to 30 points append without a new
    // allocation.
    _pathToTarget->reserve(kPathCapacity);
}

std::weak_ptr<BaseUnitPm> BaseUnitPm::Weak() { return Self(); }

BaseUnitPm::UnitPtr BaseUnitPm::Self() { return std::static_pointer_cast<BaseUnitPm>(shared_from_this()); }

void BaseUnitPm::Init() {
    // A second run would take another view from the pool and subscribe to the signals twice.
    if (_initialized) return;
    _initialized = true;

    // Comes first because the steps below read the view and gun it sets. A kind may already fill
    // the path and queues in here, as AllyUnitPm does, which is why both are cleared and the
    // queues rebuilt further down.
    CreateUnit();

    _executionCount = 0;
    if (EnemyUnitView* view = _viewInstance.get()) view->transform().SetPosition(_ctx.spawnPosition);
    _waypointIndex = 0;
    _isDead = false;
    ShowBillboard(true);

    std::weak_ptr<BaseUnitPm> weak = Weak();
    if (EnemyUnitView* view = _viewInstance.get()) {
        if (DamageObservable* body = view->BodyDamageObservable())
            AddDispose(body->OnDamageTaken().Subscribe([weak](const DamageContext& damage) {
                if (auto unit = weak.lock()) unit->TakeDamage(damage);
            }));
        if (HeadDamageObservable* head = view->HeadDamageObservable())
            AddDispose(head->OnDamageTaken().Subscribe([weak](const DamageContext& damage) {
                // The strong pointer keeps the unit alive until the flag is lowered again, even if
                // a death listener drops its own reference.
                auto unit = weak.lock();
                if (!unit) return;
                // Raised only around this call: DeathAndDispose runs inside TakeDamage and reads
                // the flag to choose the head-shot effect, and a later body hit must not inherit
                // it.
                unit->_headShot = true;
                unit->TakeDamage(damage);
                unit->_headShot = false;
            }));
    }
    if (_ctx.toggleAI)
        AddDispose(_ctx.toggleAI->SubscribeWithSkip([weak](const bool& value) {
            if (auto unit = weak.lock()) unit->ToggleAI(value);
        }));

    _lookDisposable->Set(ReactiveExtensions::StartFixedUpdate([weak] {
        if (auto unit = weak.lock()) unit->UpdateLook();
    }));

    // A preset health of 100 with a healthCoef of 1.5 gives 150, used both as the starting health
    // and as the bar's maximum. Until it is stored _health is 0, and TakeDamage ignores hits at 0.
    const float maxHealth = _ctx.preset->Health() * _ctx.healthCoef;
    _health->SetValue(maxHealth);
    // Replaces the property object itself, so a copy of the pointer taken earlier no longer
    // follows this unit. It has to stay ahead of InitializeStrategies, whose steps may keep the
    // pointer.
    _nextCoverIndex = std::make_shared<engine::ReactiveProperty<int>>(0);
    if (EnemyUnitView* view = _viewInstance.get()) {
        _pointBarController = view->gameObject().GetComponentInChildren<PointBarController>(true);
        if (PointBarController* bar = _pointBarController.get()) bar->Init(_health, maxHealth);
        if (::HealthInfo* info = view->HealthInfo()) info->Init(_health);
    }

    StartAniamtion();
    if (_ctx.startSit) SetBoolAnimation(true, CROUCH_KEY);

    // Drops the path but not _waypoint, which a kind may have set in CreateUnit for a walk that
    // starts later.
    _pathToTarget->clear();
    _exitPoint = engine::Vector3::zero;
    _strategies.clear();
    _originalStrategies.clear();
    // Disposes a step left by an earlier InitializeStrategies call without resetting the pointer;
    // the SetNextStrategy call below replaces it when the new queue has a step.
    DisposeCurrentStrategy();
    InitializeStrategies();

    _currentWeaponType = WeaponClassOfPreset();

    // A unit that arrives while the switch is on starts parked, like everyone else.
    if (_ctx.toggleAI && _ctx.toggleAI->Value()) ToggleAI(true);
}

// Without a view this returns the world origin, which looks like a real position; Transform()
// returns null in that case and tells the two apart.
engine::Vector3 BaseUnitPm::Position() const {
    EnemyUnitView* view = _viewInstance.get();
    return view ? view->transform().position() : engine::Vector3::zero;
}

engine::Transform* BaseUnitPm::Transform() const {
    EnemyUnitView* view = _viewInstance.get();
    return view ? &view->transform() : nullptr;
}

bool BaseUnitPm::isStrategyRunning() const { return _strategyDisposable->HasValue(); }

ShotEffectPool& BaseUnitPm::ShotEffects() {
    // Registered with the unit, so a dead unit's effects are destroyed with it; one asked for after
    // that is disposed at once and spawns nothing.
    if (!_shotEffects) _shotEffects = AddDispose(std::make_shared<ShotEffectPool>(engine::Engine::Current()));
    return *_shotEffects;
}

const engine::Prefab* BaseUnitPm::FindPrefab(const std::string& name) const {
    return _ctx.prefabs ? _ctx.prefabs->Find(name) : nullptr;
}

InteractiveWeaponType BaseUnitPm::WeaponClassOfPreset() const {
    const auto& weaponPreset = _ctx.preset->WeaponPreset();
    // No weapon preset means NONE. Otherwise an InteractiveWeapon on the armed gun decides, and
    // the preset's own weaponType is the fallback when there is no gun or no such component on it.
    if (!weaponPreset) return InteractiveWeaponType::NONE;
    // The template's own class counts; the armed copy carries it.
    if (engine::Transform* gun = _viewGun.get())
        if (auto* weapon = gun->gameObject().GetComponentInChildren<InteractiveWeapon>(true)) return weapon->type;
    return weaponPreset->weaponType;
}

// --- creation ---------------------------------------------------------------------------------------

void BaseUnitPm::CreateUnit() {
    const auto& weaponPreset = _ctx.preset->WeaponPreset();
    TakeAndArmView(weaponPreset ? FindPrefab(weaponPreset->gunPrefab) : nullptr, true);
}

void BaseUnitPm::TakeAndArmView(const engine::Prefab* weapon, bool enableHead) {
    // Remembered because ReleaseView must name the same pool when it hands the view back.
    _viewType = _ctx.preset->UniqueTypeUnit();
    if (_ctx.objectPoolSystem) _viewInstance = _ctx.objectPoolSystem->GetUnitView<EnemyUnitView>(_viewType);
    EnemyUnitView* view = _viewInstance.get();
    // The unit can go on without a view: the gun, rig and head references stay empty, and the
    // methods that use them test for that.
    if (!view) return;
    if (HeadDamageObservable* head = view->HeadDamageObservable())
        _headCollider = head->gameObject().GetComponent<engine::Collider>();
    // DeathAndDispose switches the body collider off, so a view used before has to get it back to
    // be hit again.
    if (engine::Collider* body = view->Collider()) body->SetEnabled(true);
    if (enableHead)
        if (engine::Collider* head = _headCollider.get()) head->SetEnabled(true);
    view->gameObject().SetName(fmt::format("{0} id: {1}", EnumName(_ctx.preset->TypeUnit()), _ctx.id));
    _enemyRigController = view->gameObject().GetComponentInChildren<EnemyRigController>(true);
    if (_ctx.preset->HasHelmet())
        if (Helmet* helmet = view->gameObject().GetComponentInChildren<Helmet>(true)) helmet->ActiveHelmet();
    AddWeapon(weapon);
}

// Without a template, a view or a gun holder the unit stays unarmed and _viewGun stays empty. The
// hand position and rotation are applied only when InteractiveWeapon sits on the gun's root
// object, while the scale of 2 is set either way.
void BaseUnitPm::AddWeapon(const engine::Prefab* weapon) {
    EnemyUnitView* view = _viewInstance.get();
    if (!weapon || !view || !view->GunHolder()) return;
    engine::GameObject& gun = engine::Instantiate(*weapon, view->GunHolder());
    _viewGun = &gun.transform();
    if (auto* component = gun.GetComponent<InteractiveWeapon>()) {
        gun.transform().SetLocalPosition(component->rightHandPosition);
        gun.transform().SetLocalEulerAngles(component->relativeRotation);
    }
    gun.transform().SetLocalScale(engine::Vector3::one * kWeaponScale);
}

// PISTOL selects animator value 1 and every other class, NONE included, selects 2. It needs
// _viewGun from CreateUnit, both for the class and for the rig pose, which is skipped when the
// weapon has no enemy rig.
void BaseUnitPm::StartAniamtion() {
    if (!_viewInstance) return;
    // The class is read from the preset here: _currentWeaponType is only set after the animation starts.
    SetIntegerAnimation(WeaponClassOfPreset() == InteractiveWeaponType::PISTOL ? 1 : 2, WEAPON);
    const InteractiveWeapon* weapon =
        _viewGun ? _viewGun->gameObject().GetComponentInChildren<InteractiveWeapon>(true) : nullptr;
    if (auto pose = WeaponRig::GetRig(weapon, WeaponRig::kEnemyRig))
        if (EnemyRigController* rig = _enemyRigController.get())
            if (RigComponent* component = rig->RigComponent()) component->SetTransform(*pose);
    SetTriggerAnimation("ChangeWeapon");
}

void BaseUnitPm::SetIntegerAnimation(int value, std::string_view name) {
    if (EnemyUnitView* view = _viewInstance.get())
        if (engine::Animator* animator = view->Animator()) animator->SetInteger(name, value);
}

// --- walking ----------------------------------------------------------------------------------------

void BaseUnitPm::BuildPath(engine::Vector3 point, const engine::Vector3* exitPoint, bool leftStandPosition,
                           bool highCover, int rangeType, engine::Vector3 standPosition) {
    _tupeCurrentZone->SetValue(rangeType);
    // The first leg leaves the last stand position if there is one, and only otherwise uses the
    // caller's exit point. With exit E, a first move gives [E, P1] and stores S1; the next, after
    // arrival, gives [S1, P2]. A zero vector counts as no point. Legs are appended, so a move
    // ordered mid-walk extends the path and the unit finishes the earlier legs first.
    if (!IsZero(_exitPoint)) _pathToTarget->push_back(_exitPoint);
    else if (exitPoint && !IsZero(*exitPoint)) _pathToTarget->push_back(*exitPoint);
    _pathToTarget->push_back(point);
    // Stored only after the legs are added: this stand position is where the next move will start
    // from, not part of the current one.
    _exitPoint = standPosition;
    _hidePosition->SetValue(point);
    _highCover->SetValue(highCover);
    _standPosition->SetValue(standPosition);
    _leftStandPosition->SetValue(leftStandPosition);
}

void BaseUnitPm::BeginWalk() {
    // Stops the step loop so that no behaviour step runs while the unit walks; FinishWalk starts
    // it again.
    _strategyDisposable->Set(nullptr);
    // at() throws when the index is past the end, so BuildPath has to add its points before this
    // call. Mid-walk the index is kept, and the unit carries on toward the waypoint it was already
    // heading for.
    _waypoint = _pathToTarget->at(static_cast<std::size_t>(_waypointIndex));
    StartMove(true);
}

void BaseUnitPm::MoveToPoint(engine::Vector3 point, bool leftStandPosition, bool highCover, int rangeType,
                             engine::Vector3 standPosition) {
    BuildPath(point, nullptr, leftStandPosition, highCover, rangeType, standPosition);
    BeginWalk();
}

void BaseUnitPm::MoveToPoint(engine::Vector3 point, engine::Vector3 exitPoint, bool leftStandPosition, bool highCover,
                             int rangeType, engine::Vector3 standPosition) {
    BuildPath(point, &exitPoint, leftStandPosition, highCover, rangeType, standPosition);
    BeginWalk();
}

void BaseUnitPm::StartMove(bool value) {
    if (!value) {
        _moveDisposable->Set(nullptr);
        return;
    }
    // A unit that started crouched has to stand up before the walking animation.
    if (_ctx.startSit) SetBoolAnimation(false, CROUCH_KEY);
    SetFloatAnimation(kWalkSpeedParameter, SPEED_KEY);
    // While this is set UpdateLook leaves the rotation alone; otherwise it would pull the unit
    // toward its target while UpdateMove turns it along the path.
    _isMove = true;
    // The old callback is dropped before a new one is registered, so two walks never move the unit
    // at once.
    _moveDisposable->Set(nullptr);
    std::weak_ptr<BaseUnitPm> weak = Weak();
    _moveDisposable->Set(ReactiveExtensions::StartFixedUpdate([weak] {
        if (auto unit = weak.lock()) unit->UpdateMove();
    }));
    TryPlayIntroPhrase();
}

// Called at each start of a walk, not just the first, so a unit sent to several points offers its
// clip to the sound queue each time.
void BaseUnitPm::TryPlayIntroPhrase() {
    EnemyUnitView* view = _viewInstance.get();
    if (view && view->IntroClip()) EnemySoundController::TryQueueSound(view->IntroClip(), view->transform().position());
}

void BaseUnitPm::UpdateMove() {
    const engine::Vector3 toWaypoint = _waypoint - Position();
    const float distance = toWaypoint.magnitude();
    // Very close to the waypoint the direction becomes zero instead of a division by a tiny
    // length; the unit then neither moves nor turns, and the distance test below ends the leg.
    const engine::Vector3 direction = distance > kZeroDistance ? toWaypoint / distance : engine::Vector3::zero;
    EnemyUnitView* view = _viewInstance.get();
    if (!view) return;
    engine::Transform& t = view->transform();
    const float dt = engine::Engine::Current().time().smoothDeltaTime();
    // At a speed of 3 and a time step of 0.02 the unit moves 0.06. The move is not shortened near
    // the waypoint, so DistanceToChangePoint has to suit the speed.
    t.SetPosition(t.position() + direction * _ctx.preset->Speed() * dt);
    if (!IsZero(direction))
        t.SetRotation(
            look_math::Slerp(t.rotation(), look_math::LookRotation(direction), dt * _ctx.preset->RotationSpeed()));
    if (engine::Vector3::Distance(_waypoint, t.position()) > _ctx.preset->DistanceToChangePoint()) return;
    // Reaching a waypoint ends the walk only when no further one is left.
    if (SetNewWaypointOrAndPath()) return;
    FinishWalk(true);
}

void BaseUnitPm::FinishWalk(bool startLoop) {
    SetFloatAnimation(0.0f, SPEED_KEY);
    _isMove = false;
    _pathToTarget->clear();
    _waypointIndex = 0;
    if (startLoop) {
        // Clears the slot first, so that when StartStrategyLoop declines to start, no earlier loop
        // stays behind.
        _strategyDisposable->Set(nullptr);
        StartStrategyLoop();
    }
    // Left until last because, when reached from UpdateMove, this code runs inside the very
    // callback it stops.
    _moveDisposable->Set(nullptr);
}

void BaseUnitPm::StartStrategyLoop() {
    // A unit with no health left must not take up its behaviour steps again at the end of a walk.
    if (_health->Value() <= 0.0f || _isDead) return;
    std::weak_ptr<BaseUnitPm> weak = Weak();
    _strategyDisposable->Set(ReactiveExtensions::StartUpdate([weak] {
        if (auto unit = weak.lock()) unit->UpdateStrategy();
    }));
}

// With two points the index goes from 0 to 1 and the second becomes the waypoint; at the next
// arrival it reaches 2, the result is false and FinishWalk resets it to 0. An empty path gives
// false at once.
bool BaseUnitPm::SetNewWaypointOrAndPath() {
    ++_waypointIndex;
    if (_waypointIndex < static_cast<int>(_pathToTarget->size())) {
        _waypoint = _pathToTarget->at(static_cast<std::size_t>(_waypointIndex));
        return true;
    }
    return false;
}

void BaseUnitPm::UpdateLook() {
    if (!_ctx.aimTarget || _isMove) return;
    engine::Transform* target = _ctx.aimTarget->Value().get();
    EnemyUnitView* view = _viewInstance.get();
    if (!target || !view) return;
    engine::Transform& t = view->transform();
    engine::Vector3 flat = target->position() - t.position();
    // Dropping the height difference makes the unit turn about the vertical axis only, so it does
    // not tilt toward a higher or lower target.
    flat.y = 0.0f;
    if (IsZero(flat)) return;
    // Every weapon class except PISTOL gets the 90 yaw, NONE included, and only during a shooting
    // step; in other steps the unit faces its target with no added yaw.
    const float yaw = IsShootingStep(_currentStrategyType) && _currentWeaponType != InteractiveWeaponType::PISTOL
                          ? kRifleYaw
                          : kPistolYaw;
    const engine::Quaternion goal = look_math::YawFacing(flat, yaw);
    // The share of the remaining turn made per fixed step: 0.02 seconds at a rotation speed of 5
    // gives 0.1, so the turn slows as it nears the goal.
    const float factor = engine::Engine::Current().time().fixedDeltaTime() * _ctx.preset->RotationSpeed();
    t.SetRotation(look_math::Slerp(t.rotation(), goal, factor));
}

// --- behaviour queues -------------------------------------------------------------------------------

UnitStrategyPtr BaseUnitPm::CreateStrategy(const UnitStrategy& row) { return StrategyFactory::Create(row, *this); }

void BaseUnitPm::InitializeStrategies() {
    // A preset without strategy presets is an authoring fault, logged like an empty one.
    InitializeStrategiesFromPreset(_ctx.preset->StrategyPreset());
    // Makes the first step current straight away, although it is not executed until
    // StartStrategyLoop runs after a walk.
    SetNextStrategy();
}

void BaseUnitPm::InitializeStrategiesFromPreset(const std::vector<std::shared_ptr<StrategyPresetSO>>& presets) {
    // Only the first preset is tested. On failure the queues are left as they were, and
    // SetNextStrategy does nothing if they are empty.
    if (presets.empty() || !presets.front() || presets.front()->Strategies.empty()) {
        engine::Log::Error("StrategyPresetSO is null or empty!");
        return;
    }
    _strategies.clear();
    _originalStrategies.clear();
    for (const auto& preset : presets) {
        // Both lists grow before the null test, so a missing later preset leaves an empty queue
        // and one index still fits presets, queues and originals alike.
        StrategyQueue& queue = _strategies.emplace_back();
        StrategyQueue& original = _originalStrategies.emplace_back();
        if (!preset) continue;
        for (const UnitStrategy& row : preset->Strategies) {
            // Each row is built twice, giving the two queues separate step objects. A row that
            // yields no step is left out of both, so the original's size equals the number of
            // steps in a cycle.
            if (UnitStrategyPtr step = CreateStrategy(row)) queue.push_back(std::move(step));
            if (UnitStrategyPtr step = CreateStrategy(row)) original.push_back(std::move(step));
        }
    }
}

void BaseUnitPm::SetStrategy(UnitStrategyPtr strategy) {
    _currentStrategy = std::move(strategy);
    // A null strategy leaves the last type in place, and UpdateLook and SetDeathPose keep using
    // it.
    if (_currentStrategy) _currentStrategyType = _currentStrategy->GetTypeStrategy();
}

// Also guards RotateQueue, where begin() + 1 and back() need at least one element.
bool BaseUnitPm::HasCurrentQueue() const {
    if (_indexCurrentStrategy < 0 || _indexCurrentStrategy >= static_cast<int>(_strategies.size())) return false;
    return !_strategies[static_cast<std::size_t>(_indexCurrentStrategy)].empty();
}

// The step to run ends up at the back: [A, B, C] becomes [B, C, A] and A is current, then [C, A,
// B] with B. With recordType false the step changes but _currentStrategyType keeps its earlier
// value.
void BaseUnitPm::RotateQueue(bool recordType) {
    if (!HasCurrentQueue()) return;
    StrategyQueue& queue = _strategies[static_cast<std::size_t>(_indexCurrentStrategy)];
    // Rotated in place: a deque's pop_front and push_back free and take blocks as the queue cycles.
    std::rotate(queue.begin(), queue.begin() + 1, queue.end());
    const UnitStrategyPtr& next = queue.back();
    if (recordType) SetStrategy(next);
    else _currentStrategy = next;
}

void BaseUnitPm::NotifyChangeRangeType() {
    if (_ctx.onChangeRangeType) _ctx.onChangeRangeType->Notify(Self());
}

void BaseUnitPm::SetNextStrategy() {
    if (!HasCurrentQueue()) return;
    RotateQueue(true);
    // The count includes the step just made current, and the first one is counted during Init.
    // With three steps A, B and C it reads 1, 2, 3, so the notice goes out as C becomes current,
    // not after it ends, and the count restarts at 0.
    ++_executionCount;
    const auto& original = _originalStrategies.at(static_cast<std::size_t>(_indexCurrentStrategy));
    if (_executionCount >= static_cast<int>(original.size())) {
        _executionCount = 0;
        NotifyChangeRangeType();
    }
}

void BaseUnitPm::UpdateStrategy() {
    // Keep the step alive through Execute: a notice from inside it may replace the current step.
    UnitStrategyPtr step = _currentStrategy;
    // True means the step is finished. Its successor becomes current now but is first executed on
    // the next update.
    if (step && step->Execute(*this)) SetNextStrategy();
}

// Parking swaps only the current step; the queue order and the cycle count stay as they are, and
// walking and turning go on.
void BaseUnitPm::ToggleAI(bool value) {
    if (value) {
        if (_parked) return;  // a second "on" would park the parking step itself
        _parked = true;
        _previousStrategy = _currentStrategy;
        // The wait of 9999999 seconds is about 115 days, so in play only switching back ends it.
        SetStrategy(std::make_shared<WaitStrategy>(kParkedWaitSeconds, _enemyRigController));
        return;
    }
    _parked = false;
    if (_previousStrategy) {
        // The interrupted step comes back without a queue rotation, so the cycle goes on from
        // where it stopped.
        SetStrategy(std::move(_previousStrategy));
        _previousStrategy = nullptr;
    } else {
        SetNextStrategy();
    }
}

// Keeps the pointer, so currentStrategy() still returns the disposed step until it is replaced or
// ReleaseSignals clears it.
void BaseUnitPm::DisposeCurrentStrategy() {
    if (_currentStrategy) _currentStrategy->Dispose();
}

// --- damage and death -------------------------------------------------------------------------------

void BaseUnitPm::TakeDamage(DamageContext ctx) {
    // Lets death happen once: further hits on a unit without health are ignored, though its hit
    // boxes stay subscribed.
    if (_health->Value() <= 0.0f) return;
    AnimationTakeDamage();
    PlayHitSound();
    // The result is not clamped: 30 health minus 50 damage stores -20, which listeners of _health
    // receive, and the test below treats it as death like 0.
    _health->SetValue(_health->Value() - ctx.Damage);
    SetTriggerAnimation(TAKE_DAMAGE_KEY);
    if (_health->Value() <= 0.0f) DeathAndDispose();
}

// Takes the ordinary damage path with the whole remaining health, so 40 minus 40 leaves 0 and the
// hit sound and death follow as for a shot.
void BaseUnitPm::Kill() { TakeDamage(DamageContext(_health->Value(), 1.0f, 0.0f, 0.0f)); }

// Shown only for units with an EnemyUnitPreset and while particleEffect is on. It appears at the
// head collider, even for a hit on the body.
void BaseUnitPm::AnimationTakeDamage() {
    if (!dynamic_cast<const EnemyUnitPreset*>(_ctx.preset.get())) return;
    if (!_ctx.particleEffect || !_ctx.particleEffect->Value() || !_ctx.particlePoolSystem) return;
    engine::Collider* head = _headCollider.get();
    if (!head) return;
    _ctx.particlePoolSystem->Spawn(ParticlePoolSystem::ParticleType::DamageEffect, head->transform().position(),
                                   shot_effects::RandomRotation(), kEffectSeconds);
}

void BaseUnitPm::PlayHitSound() {
    const float now = engine::Engine::Current().time().time();
    // The -1 start value means no sound yet. Without the first test, a hit 0.2 seconds into the
    // game would compute 1.2, less than 1.5, and stay silent.
    if (_lastHitSoundTime >= 0.0f && now - _lastHitSoundTime < HIT_SOUND_COOLDOWN) return;
    EnemyUnitView* view = _viewInstance.get();
    if (!view || view->HitClips().empty()) return;
    SoundManager* sound = SoundManager::Instance.get();
    if (!sound) return;
    const auto& clips = view->HitClips();
    const int index = engine::Engine::Current().random().Range(0, static_cast<int>(clips.size()));
    sound->PlayClipAtPoint(clips[static_cast<std::size_t>(index)], view->transform().position(), kHitVolume);
    // Recorded only once a clip has been played, so a hit that finds no clips or no sound manager
    // does not start the cooldown.
    _lastHitSoundTime = now;
}

void BaseUnitPm::DeathAndDispose() {
    ShowBillboard(false);
    // Set before OnDead is raised, so a listener that asks isDead() already gets true.
    _isDead = true;
    if (_ctx.OnDead) _ctx.OnDead->Notify(Self());

    if (_headShot && _ctx.particlePoolSystem)
        if (engine::Collider* head = _headCollider.get())
            _ctx.particlePoolSystem->Spawn(ParticlePoolSystem::ParticleType::HeadShotEffect,
                                           head->transform().position() + engine::Vector3::up * kHeadShotEffectRise,
                                           shot_effects::RandomRotation(), kEffectSeconds);

    // The callbacks and the step stop before the death pose is set, so that a later step or turn
    // cannot disturb it.
    DisposeSubscriptions();
    DisposeCurrentStrategy();
    SetDeathPose();
    SetCollidersEnabled(false, false);
}

// The shooting layer and the rig are faded to zero so that neither overrides the dying animation.
// The step type picks it: Hide gives CrouchDie, anything else StandDie. Hide is also the initial
// type, so a unit that never had a step dies crouched.
void BaseUnitPm::SetDeathPose() {
    if (EnemyUnitView* view = _viewInstance.get())
        if (engine::Animator* animator = view->Animator()) {
            const int layer = animator->GetLayerIndex(SHOOTING_KEY);
            if (layer >= 0) animator->SetLayerWeight(layer, 0.0f);
        }
    if (EnemyRigController* rig = _enemyRigController.get()) rig->SetWeightRig(0.0f);
    SetBoolAnimation(false, AIM_KEY);
    SetTriggerAnimation(_currentStrategyType == StrategyType::Hide ? "CrouchDie" : "StandDie");
}

void BaseUnitPm::SetCollidersEnabled(bool body, bool head) {
    if (EnemyUnitView* view = _viewInstance.get())
        if (engine::Collider* collider = view->Collider()) collider->SetEnabled(body);
    if (engine::Collider* collider = _headCollider.get()) collider->SetEnabled(head);
}

void BaseUnitPm::ShowBillboard(bool value) {
    if (EnemyUnitView* view = _viewInstance.get())
        if (BillboardSpriteRenderer* billboard = view->Billboard()) billboard->gameObject().SetActive(value);
}

// Empties the three slots but keeps them usable, so a callback can be set again. Damage and switch
// subscriptions are not among them and last until the unit is disposed.
void BaseUnitPm::DisposeSubscriptions() {
    _strategyDisposable->Set(nullptr);
    _moveDisposable->Set(nullptr);
    _lookDisposable->Set(nullptr);
}

// --- disposal ---------------------------------------------------------------------------------------

void BaseUnitPm::OnDispose() {
    DisposeSubscriptions();
    // The gun hangs under the view's gun holder, so it has to go before ReleaseView gives the view
    // back.
    DestroyViewGun();
    ReleaseView();
    ReleaseSignals();
}

void BaseUnitPm::ReleaseSignals() {
    // The unit signals hold the last unit they carried; a disposed unit lets go of them, and of the
    // steps that keep copies of them, so that no unit keeps itself alive through its own record.
    _ctx.OnDead = nullptr;
    _ctx.onChangeRangeType = nullptr;
    _currentStrategy = nullptr;
    _previousStrategy = nullptr;
    _strategies.clear();
    _originalStrategies.clear();
}

void BaseUnitPm::DestroyViewGun() {
    // Detached first, so that the next unit on this view does not find it under the gun holder
    // before the end-of-frame destruction; its bomb countdown ends with it.
    if (engine::Transform* gun = _viewGun.get()) {
        gun->SetParent(nullptr);
        gun->gameObject().SetActive(false);
        engine::Destroy(gun->gameObject());
    }
    _viewGun = nullptr;
}

void BaseUnitPm::ReleaseView() {
    EnemyUnitView* view = _viewInstance.get();
    // Cleared before the hand-over, so code reached during the release finds no view on this unit,
    // and a second call has nothing to return.
    _viewInstance = nullptr;
    if (view && _ctx.objectPoolSystem) _ctx.objectPoolSystem->ReleaseUnitView(_viewType, view);
}

// --- animator ---------------------------------------------------------------------------------------

void BaseUnitPm::SetBoolAnimation(bool value, std::string_view name) {
    if (EnemyUnitView* view = _viewInstance.get())
        if (engine::Animator* animator = view->Animator()) animator->SetBool(name, value);
}

void BaseUnitPm::SetTriggerAnimation(std::string_view name) {
    if (EnemyUnitView* view = _viewInstance.get())
        if (engine::Animator* animator = view->Animator()) animator->SetTrigger(name);
}

void BaseUnitPm::SetFloatAnimation(float value, std::string_view name) {
    if (EnemyUnitView* view = _viewInstance.get())
        if (engine::Animator* animator = view->Animator()) animator->SetFloat(name, value);
}
