/*
 * Fires one rocket per run of the strategy, spread over two Execute calls: the first launches, the
 * second resets the turn and reports completion. LaunchGrenade picks the template and muzzle
 * position, and the shared Launch creates the rocket and aims it.
 */
#include "game/units/strategy/Attack2Strategy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "game/units/GrenadeFlyBoss.h"

Attack2Strategy::Attack2Strategy(std::shared_ptr<BaseUnitPm::DamageObservableProperty> targetDamageObservable,
                                 BaseUnitPm::Ctx ctx, engine::Ref<EnemyUnitView> view,
                                 engine::Ref<EnemyRigController> rigController)
    : StrategyBase(0.0f),
      _targetDamageObservable(std::move(targetDamageObservable)),
      _ctx(std::move(ctx)),
      _view(std::move(view)),
      _rigController(std::move(rigController)) {}

bool Attack2Strategy::Execute(BaseUnitPm& unit) {
    if (_isStart) {
        _isStart = false;
        _shotCount = 0;
        _frame = 0;
    }
    // Call 1 launches and returns false; call 2 skips the launch and returns true. A launch that
    // found nothing to fire still finishes this way.
    if (++_frame == 1) {
        LaunchGrenade(unit);
        return false;
    }
    ResetTurn();
    return true;
}

void Attack2Strategy::LaunchGrenade(BaseUnitPm&) {
    auto* view = dynamic_cast<FlyBossUnitView*>(_view.get());
    auto* preset = dynamic_cast<const BossUnitPreset*>(_ctx.preset.get());
    if (!view || !preset || !view->RocketLauncher()) return;
    Launch(preset->RocketPrefab(), view->RocketLauncher()->position());
}

void Attack2Strategy::Launch(const std::string& rocketPrefab, const engine::Vector3& from) {
    const engine::Prefab* prefab = _ctx.prefabs ? _ctx.prefabs->Find(rocketPrefab) : nullptr;
    if (!prefab) return;
    engine::GameObject& rocketObject = engine::Instantiate(*prefab, from, engine::Quaternion::identity);
    // Counts the created object, even if it turns out to carry no GrenadeFlyBoss and so gets no
    // trajectory.
    ++_shotCount;
    auto* rocket = rocketObject.GetComponentInChildren<GrenadeFlyBoss>(true);
    if (!rocket) return;
    engine::Transform* target = _ctx.aimTarget ? _ctx.aimTarget->Value().get() : nullptr;
    // Aims one unit above the target: (3, 0, 8) becomes (3, 1, 8). Without a target the end point
    // is one unit above the muzzle.
    const engine::Vector3 to = (target ? target->position() : from) + engine::Vector3::up;
    DamageObservable* hitBox = _targetDamageObservable ? _targetDamageObservable->Value().get() : nullptr;
    rocket->InitializeTrajectory(from, to, hitBox);
}

// Takes the template from a RocketUnitPreset and starts at the gun holder, so no boss view is
// needed.
void RocketShot::LaunchGrenade(BaseUnitPm&) {
    auto* preset = dynamic_cast<const RocketUnitPreset*>(_ctx.preset.get());
    EnemyUnitView* view = _view.get();
    if (!preset || !view || !view->GunHolder()) return;
    Launch(preset->RocketPrefab(), view->GunHolder()->position());
}
