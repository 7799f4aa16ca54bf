/*
 * Adapts the base unit to one that carries a bomb and runs at its target. CreateUnit arms the
 * view, and AddWeapon ties the bomb's barrel to the target's hit box and the unit's own.
 * MoveToPoint builds a path and bends its end to the target, then UpdateMove follows it frame by
 * frame until no waypoint is left. The first finished walk starts the strategy loop.
 */
#include "game/units/KamikazeUnitPm.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/math/Quaternion.h"
#include "game/core/ReactiveExtensions.h"
#include "game/units/ExplodingBarrel.h"
#include "game/units/strategy/CoverStrategies.h"
#include "game/utils/LookMath.h"

void KamikazeUnitPm::CreateUnit() {
    // A preset of another type makes the cast null, and the view is then taken without a bomb
    // prefab.
    _kamikazePreset = std::dynamic_pointer_cast<const KamikazeUnitPreset>(_ctx.preset);
    TakeAndArmView(_kamikazePreset ? FindPrefab(_kamikazePreset->BombPreset()) : nullptr, true);
}

void KamikazeUnitPm::AddWeapon(const engine::Prefab* weapon) {
    EnemyUnitView* view = _viewInstance.get();
    if (!weapon || !view || !view->GunHolder()) return;
    engine::GameObject& bomb = engine::Instantiate(*weapon, view->GunHolder());
    _viewGun = &bomb.transform();

    if (!_ctx.targetDamageObservable) _ctx.targetDamageObservable = std::make_shared<DamageObservableProperty>();
    // A hit box that is already set is kept; otherwise it is looked up from the aim target through
    // its parent UnitView.
    if (!_ctx.targetDamageObservable->Value()) {
        engine::Transform* target = _ctx.aimTarget ? _ctx.aimTarget->Value().get() : nullptr;
        if (auto* targetView = target ? target->gameObject().GetComponentInParent<UnitView>() : nullptr)
            _ctx.targetDamageObservable->SetValue(engine::Ref<DamageObservable>(targetView->BodyDamageObservable()));
    }
    if (auto* barrel = bomb.GetComponentInChildren<ExplodingBarrel>(true))
        barrel->Init(0.0f, _ctx.targetDamageObservable->Value().get(), view->BodyDamageObservable());
}

void KamikazeUnitPm::StartAniamtion() {
    SetBoolAnimation(true, KAMIKAZE_KEY);
    _distanceToChangePoint = 0.0f;
}

void KamikazeUnitPm::SetNextStrategy() {
    // Saved before the queue turns, because the check below asks about the step that has just
    // finished.
    _previousStrategy = _currentStrategy;
    if (!HasCurrentQueue()) return;
    RotateQueue(false);
    if (dynamic_cast<RiseStrategy*>(_previousStrategy.get())) NotifyChangeRangeType();
}

void KamikazeUnitPm::MoveToPoint(engine::Vector3 point, engine::Vector3 exitPoint, bool leftStandPosition,
                                 bool highCover, int rangeType, engine::Vector3 standPosition) {
    ++_countCover;
    BuildPath(point, &exitPoint, leftStandPosition, highCover, rangeType, standPosition);
    // The first walk already has a count of 1, above 0, so the last path point is replaced by the
    // target's current position.
    if (_countCover > _exitCountCover && _ctx.aimTarget && !_pathToTarget->empty())
        if (engine::Transform* target = _ctx.aimTarget->Value().get()) _pathToTarget->back() = target->position();
    // Read after the replacement: on a path of one point the run takes the target's height.
    _fixedYposition = _pathToTarget->at(static_cast<std::size_t>(_waypointIndex)).y;
    BeginWalk();
}

void KamikazeUnitPm::UpdateMove() {
    // Set again each frame, so a new waypoint at another height does not tilt the run.
    _waypoint.y = _fixedYposition;
    const engine::Vector3 toWaypoint = _waypoint - Position();
    const float distance = toWaypoint.magnitude();
    // A distance of almost zero gives no direction instead of a division by it.
    const engine::Vector3 direction = distance > 1e-5f ? toWaypoint / distance : engine::Vector3::zero;
    EnemyUnitView* view = _viewInstance.get();
    if (!view) return;
    engine::Transform& t = view->transform();
    const float dt = engine::Engine::Current().time().smoothDeltaTime();
    t.SetPosition(t.position() + direction * _ctx.preset->Speed() * dt);
    if (direction.sqrMagnitude() > 1e-10f)
        t.SetRotation(
            look_math::Slerp(t.rotation(), look_math::LookRotation(direction), dt * _ctx.preset->RotationSpeed()));
    // With a preset distance of 1 and an extra 0.5, the waypoint counts as reached within 1.5. The
    // extra is _origDistance once a further waypoint has been taken.
    if (engine::Vector3::Distance(_waypoint, t.position()) >
        _ctx.preset->DistanceToChangePoint() + _distanceToChangePoint)
        return;
    if (SetNewWaypointOrAndPath()) {
        _distanceToChangePoint = _origDistance;
        return;
    }
    FinishWalk(false);
    // The flag lets only the first finished walk start the loop, and a unit that died on the way
    // does not start it.
    if (!_hadStrategyLoop && _health->Value() > 0.0f && !_isDead) {
        _hadStrategyLoop = true;
        StartStrategyLoop();
    }
}

void KamikazeUnitPm::OnDispose() {
    BaseUnitPm::OnDispose();
    _previousStrategy = nullptr;
}
