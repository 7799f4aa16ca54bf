/*
 * Runs a turn of single shots: the first frame raises the aim animation and the aiming rig, then
 * two timers advance, one for the turn and one for the gap between shots. Execute calls the
 * virtual Fire, which leads to Shoot (a damage ray, then the effects) or, in the fake variant,
 * straight to PlayShot. Both end in PlayShot, so the trigger, flash and tracer are the same apart
 * from the spread.
 */
#include "game/units/strategy/ShootStrategy.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "game/units/strategy/ShotEffects.h"

ShootStrategy::ShootStrategy(const UnitStrategy& row, std::string shootingKey, std::string aimKey, BaseUnitPm::Ctx ctx,
                             engine::Ref<EnemyUnitView> view, engine::Ref<EnemyRigController> rigController,
                             int shotMask)
    : StrategyBase(row.Duration()),
      _row(row),
      _shootingKey(std::move(shootingKey)),
      _aimKey(std::move(aimKey)),
      _ctx(std::move(ctx)),
      _view(std::move(view)),
      _rigController(std::move(rigController)),
      _shotMask(shotMask),
      _damageContext(row.BulletDamage(), 1.0f, 0.0f, 0.0f) {}

bool ShootStrategy::Execute(BaseUnitPm& unit) {
    if (_isStart) {
        _isStart = false;
        _elapsedTime = 0.0f;
        unit.SetBoolAnimation(true, _aimKey);
        if (EnemyRigController* rig = _rigController.get()) rig->SetWeightRig(1.0f);
    }
    const float dt = DeltaTime();
    // ResetTurn does not clear this timer, so time left over counts toward the next turn's first
    // shot: with a 0.5 s interval and 0.3 s left over, it comes after about 0.2 s.
    _shotTimer += dt;
    _elapsedTime += dt;
    // Checked before the shot, so the frame that ends the turn does not fire even when the
    // interval is up.
    if (_elapsedTime >= _duration) {
        if (EnemyRigController* rig = _rigController.get()) rig->SetWeightRig(0.0f);
        ResetTurn();
        return true;
    }
    if (_shotTimer >= _row.BulletInterval()) {
        // Set to zero rather than reduced by the interval: a long frame gives one shot, not
        // several.
        _shotTimer = 0.0f;
        Fire(unit);
    }
    return false;
}

void ShootStrategy::Shoot(BaseUnitPm& unit) {
    EnemyUnitView* view = _view.get();
    if (!view) return;
    engine::Transform* weapon = shot_effects::WeaponObject(view);
    if (!weapon) {
        engine::Log::Error("GunHolder has no children");
        return;
    }
    // Without a target no ray is cast, yet the flash and tracer still play.
    if (engine::Transform* target = _ctx.aimTarget ? _ctx.aimTarget->Value().get() : nullptr) {
        engine::Random& random = engine::Engine::Current().random();
        const engine::Vector3 aim =
            shot_effects::AimPoint(*target) + random.insideUnitSphere() * shot_effects::kAimJitterRadius;
        // The ray starts at the weapon object, while the effects start at the muzzle.
        shot_effects::CastShot(weapon->position(), aim, _shotMask, _damageContext);
    }
    PlayShot(unit, false);
}

bool ShootStrategy::PlayShot(BaseUnitPm& unit, bool withSpread) {
    EnemyUnitView* view = _view.get();
    if (!view) return false;
    engine::Transform* weapon = shot_effects::WeaponObject(view);
    if (!weapon) {
        engine::Log::Error("GunHolder has no children");
        return false;
    }
    unit.SetTriggerAnimation(_shootingKey);
    engine::Transform* muzzle = shot_effects::Muzzle(view);
    const engine::Vector3 from = muzzle ? muzzle->position() : weapon->position();
    const engine::Quaternion flashRotation = weapon->rotation() * engine::Quaternion::Euler(0.0f, 0.0f, -90.0f);
    const engine::PrefabRegistry* prefabs = _ctx.prefabs.get();
    shot_effects::SpawnEffect(unit.ShotEffects(), prefabs, _ctx.preset->muzzleFlash, from, flashRotation, weapon,
                              kFlashSeconds);

    engine::Transform* target = _ctx.aimTarget ? _ctx.aimTarget->Value().get() : nullptr;
    // With no target the tracer points along the weapon's forward.
    const engine::Vector3 to = target ? shot_effects::AimPoint(*target) : from + weapon->forward();
    // Points closer than 0.00001 units give no usable direction, so world forward stands in.
    const engine::Quaternion shotRotation =
        withSpread ? shot_effects::AddSmallVisualSpread(from, to)
                   : engine::Quaternion::LookRotation((to - from).sqrMagnitude() > 1e-10f ? (to - from).normalized()
                                                                                         : engine::Vector3::forward);
    // Every effect has a lifetime, the shot object too, so none piles up in the scene.
    shot_effects::SpawnEffect(unit.ShotEffects(), prefabs, _ctx.preset->shot, from, shotRotation, nullptr,
                              kShotSeconds);
    return true;
}

// The zero mask goes unused, since this class's Fire casts no ray.
FakeShootStrategy::FakeShootStrategy(const UnitStrategy& row, std::string shootingKey, std::string aimKey,
                                     BaseUnitPm::Ctx ctx, engine::Ref<EnemyUnitView> view,
                                     engine::Ref<EnemyRigController> rigController)
    : ShootStrategy(row, std::move(shootingKey), std::move(aimKey), std::move(ctx), std::move(view),
                    std::move(rigController), 0) {}

void FakeShootStrategy::FakeShoot(BaseUnitPm& unit) { PlayShot(unit, true); }
