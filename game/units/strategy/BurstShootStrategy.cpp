/*
 * Runs a turn of burst fire as a small state machine driven once per frame. Execute calls
 * StartTurn on the first frame, Shoot while bursts remain, and EndTurn once the burst count is
 * reached. Shoot moves through aiming, firing and pausing, and for each shot calls Attack for the
 * damage and then AttackAnimation for what is seen. Derived strategies replace some of these steps
 * but share the timers and counters, so what one turn leaves in them affects how the next begins.
 */
#include "game/units/strategy/BurstShootStrategy.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/math/Color.h"
#include "game/units/strategy/ShotEffects.h"

namespace {

const engine::Color kLaserGreen(0.0f, 1.0f, 0.0f, 1.0f);
const engine::Color kLaserRed(1.0f, 0.0f, 0.0f, 1.0f);

engine::Transform* AimTargetOf(const BaseUnitPm::Ctx& ctx) {
    return ctx.aimTarget ? ctx.aimTarget->Value().get() : nullptr;
}

}  // namespace

BurstShootStrategy::BurstShootStrategy(const UnitStrategy& row, std::string shootingKey, std::string aimKey,
                                       BaseUnitPm::Ctx ctx, engine::Ref<EnemyUnitView> view,
                                       engine::Ref<EnemyRigController> rigController, int shotMask)
    : StrategyBase(row.Duration()),
      _shootingKey(std::move(shootingKey)),
      _aimKey(std::move(aimKey)),
      _ctx(std::move(ctx)),
      _view(std::move(view)),
      _rigController(std::move(rigController)),
      _shotMask(shotMask),
      _coverLayerMask(engine::LayerMask::GetMask("Cover")),
      _damageContext(row.BulletDamage(), 1.0f, row.PercentBehindShelter(), row.DamageEffect()),
      _shotsPerBurst(row.BulletCount()),
      _timeBetweenShots(row.BulletInterval()),
      _burstInterval(row.BurstInterval()),
      _burstCount(row.BurstCount()),
      _bulletDamage(row.BulletDamage()),
      _chanceMiss(row.BulletMissChance()),
      _preAttackWaitTime(row.PreAttackWaitTime()),
      _damageBehindShelter(row.DamageBehindShelter()),
      _percentBehindShelter(row.PercentBehindShelter()),
      _laserPercent(row.LaserPercent()) {
    // Only a sniper view with a positive laser percentage gets a line renderer here; otherwise it
    // stays null and the laser helpers have nothing to draw.
    if (_laserPercent > 0.0f)
        if (auto* sniper = dynamic_cast<SniperUnitView*>(_view.get())) _lineRenderer = sniper->Laser();
}

bool BurstShootStrategy::Execute(BaseUnitPm& unit) {
    if (_isStart) {
        _isStart = false;
        StartTurn(unit);
    }
    if (_burstsFired < _burstCount) Shoot(unit);
    // Testing again after Shoot ends the turn in the same frame that completes the last burst. A
    // burst count of 0 ends it on the first call without a shot.
    if (_burstsFired < _burstCount) return false;
    EndTurn(unit);
    _isStart = true;
    _isEnd = false;
    return true;
}

void BurstShootStrategy::StartTurn(BaseUnitPm& unit) {
    _shotsFired = 0;
    _burstsFired = 0;
    _burstCooldownTimer = 0.0f;
    _preAttackTimer = 0.0f;
    _timeSinceLastAttack = 0.0f;
    _isBursting = true;
    unit.SetBoolAnimation(true, _aimKey);
    if (EnemyRigController* rig = _rigController.get()) rig->SetWeightRig(1.0f);
    if (_lineRenderer) {
        SetLaser(true);
        SetLaserColor(kLaserGreen);
        _laserColorSwitched = false;
    }
}

void BurstShootStrategy::EndTurn(BaseUnitPm& unit) {
    SetLaser(false);
    unit.SetBoolAnimation(false, _aimKey);
    if (EnemyRigController* rig = _rigController.get()) rig->SetWeightRig(0.0f);
}

void BurstShootStrategy::Shoot(BaseUnitPm& unit) {
    const float dt = DeltaTime();
    _timeSinceLastAttack += dt;
    // In the base strategy the time since the last attack keeps growing while the unit aims, so
    // with 1 second of aiming and 0.1 between shots the first shot goes off on the first frame
    // after aiming.
    if (_burstsFired == 0 && _preAttackTimer < _preAttackWaitTime) {
        _preAttackTimer += dt;
        UpdateLaser();
        return;
    }
    if (_isBursting) {
        if (_shotsFired < _shotsPerBurst) {
            if (_timeSinceLastAttack >= _timeBetweenShots) {
                _timeSinceLastAttack = 0.0f;
                Attack(unit);
                AttackAnimation(unit);
                ++_shotsFired;
            }
        } else {
            // A burst is closed on a later call than its last shot: with three shots per burst,
            // the call after the third counts it and starts the pause at zero.
            _isBursting = false;
            _burstCooldownTimer = 0.0f;
            ++_burstsFired;
        }
        return;
    }
    _burstCooldownTimer += dt;
    // The aiming time serves as the pause when no burst has been fired yet, a case reached by the
    // strategies that enter a turn with _isBursting false.
    const float pause = _burstsFired == 0 ? _preAttackWaitTime : _burstInterval;
    if (_burstCooldownTimer >= pause && _burstsFired < _burstCount) {
        _isBursting = true;
        _shotsFired = 0;
        // Clearing this makes the next burst wait one shot interval on top of the pause: a pause
        // of 0.3 and 0.1 between shots put its first shot about 0.4 seconds after the pause began.
        _timeSinceLastAttack = 0.0f;
    }
}

void BurstShootStrategy::UpdateLaser() {
    engine::LineRenderer* laser = _lineRenderer.get();
    if (!laser) return;
    engine::Transform* muzzle = shot_effects::Muzzle(_view.get());
    engine::Transform* target = AimTargetOf(_ctx);
    if (muzzle && target) {
        laser->SetPosition(0, muzzle->position());
        laser->SetPosition(1, target->position());
    }
    // The percentage is the last part of the aiming time, shown in red: with 2 seconds and 25
    // percent the switch comes at 2 * (1 - 0.25) = 1.5 seconds.
    if (!_laserColorSwitched && _preAttackTimer >= _preAttackWaitTime * (1.0f - _laserPercent / 100.0f)) {
        SetLaserColor(kLaserRed);
        _laserColorSwitched = true;
    }
}

void BurstShootStrategy::SetLaser(bool enabled) {
    _laserEnabled = enabled;
    if (engine::LineRenderer* laser = _lineRenderer.get()) laser->SetEnabled(enabled);
}

void BurstShootStrategy::SetLaserColor(const engine::Color& color) {
    if (engine::LineRenderer* laser = _lineRenderer.get()) {
        laser->SetStartColor(color);
        laser->SetEndColor(color);
    }
}

void BurstShootStrategy::Attack(BaseUnitPm&) { HitTargetDirectly(); }

// Deals the damage without casting a ray, so the shot mask plays no part and the miss chance
// decides whether a present target is hit.
void BurstShootStrategy::HitTargetDirectly() {
    DamageObservable* target = _ctx.targetDamageObservable ? _ctx.targetDamageObservable->Value().get() : nullptr;
    if (!target) return;
    // A chance of 1 always misses, even on the rare draw of exactly 1.
    if (_chanceMiss >= 1.0f || engine::Engine::Current().random().value() < _chanceMiss) return;
    target->Hit(_damageContext);
}

// The shot is shown whether or not it hit, since Attack reports nothing back.
void BurstShootStrategy::AttackAnimation(BaseUnitPm& unit) {
    EnemyUnitView* view = _view.get();
    if (!view) return;
    unit.SetTriggerAnimation(_shootingKey);
    if (!shot_effects::WeaponObject(view)) {
        engine::Log::Error("GunHolder has no children");
        return;
    }
    engine::Transform* muzzle = shot_effects::Muzzle(view);
    const engine::PrefabRegistry* prefabs = _ctx.prefabs.get();
    shot_effects::SpawnEffect(unit.ShotEffects(), prefabs, _ctx.preset->muzzleFlash, muzzle->position(),
                              muzzle->rotation(), muzzle, kFlashSeconds);
    shot_effects::PlayShotSound(view, muzzle->position());
    engine::Transform* target = AimTargetOf(_ctx);
    const engine::Vector3 to = target ? target->position() : muzzle->position() + muzzle->forward();
    shot_effects::SpawnEffect(unit.ShotEffects(), prefabs, _ctx.preset->shot, muzzle->position(),
                              shot_effects::AddSmallVisualSpread(muzzle->position(), to), nullptr, kTracerSeconds);
}

// Clears the turn's progress so that the next Execute begins with StartTurn. With the aiming timer
// at zero, the strategies that do not reset it themselves again wait the aiming time twice.
void BurstShootStrategy::Dispose() {
    _shotsFired = 0;
    _burstsFired = 0;
    _timeSinceLastAttack = 0.0f;
    _burstCooldownTimer = 0.0f;
    _preAttackTimer = 0.0f;
    _elapsedTime = 0.0f;
    _isStart = true;
    _isEnd = false;
    _isBursting = false;
    SetLaser(false);
    _laserColorSwitched = false;
}

// --- scale burst ------------------------------------------------------------------------------------

ScaleBurstShootStrategy::ScaleBurstShootStrategy(const UnitStrategy& row, std::string shootingKey, std::string aimKey,
                                                 BaseUnitPm::Ctx ctx, engine::Ref<EnemyUnitView> view,
                                                 engine::Ref<EnemyRigController> rigController, int shotMask,
                                                 std::shared_ptr<engine::ReactiveProperty<int>> rangeType)
    : BurstShootStrategy(row, std::move(shootingKey), std::move(aimKey), std::move(ctx), std::move(view),
                         std::move(rigController), shotMask),
      _rangeType(std::move(rangeType)) {
    _lineRenderer = nullptr;
    _isBursting = false;
}

// Leaves _shotsFired and _isBursting to Shoot: the last burst of a turn sets _isBursting false,
// and the pause that opens the next turn zeroes the shot count before firing.
void ScaleBurstShootStrategy::StartTurn(BaseUnitPm& unit) {
    _burstsFired = 0;
    unit.SetBoolAnimation(true, _aimKey);
    if (EnemyRigController* rig = _rigController.get()) rig->SetWeightRig(1.0f);
    // Levels give every point a class from 1 (close) to 3 (far); a point without one deals full damage.
    const int range = _rangeType ? _rangeType->Value() : 0;
    // The class is read once per turn, so a change of it alters the damage only from the next turn
    // on. A bullet damage of 30 gives 30 at class 1, 15 at 2 and 10 at 3.
    _damageContext = DamageContext(_bulletDamage / static_cast<float>(range > 0 ? range : 1), 1.0f, 0.0f, 0.0f);
}

// Casts a ray from the weapon, with the aim point always jittered. A miss does not cancel the
// shot: it adds a second, separate offset to the aim, and the ray is still cast.
void ScaleBurstShootStrategy::Attack(BaseUnitPm&) {
    engine::Transform* weapon = shot_effects::WeaponObject(_view.get());
    if (!weapon) {
        engine::Log::Error("GunHolder has no children");
        return;
    }
    engine::Transform* target = AimTargetOf(_ctx);
    if (!target) return;
    engine::Random& random = engine::Engine::Current().random();
    engine::Vector3 aim = shot_effects::AimPoint(*target) + random.insideUnitSphere() * shot_effects::kAimJitterRadius;
    if (random.value() < _chanceMiss) aim += random.insideUnitSphere() * shot_effects::kMissJitterRadius;
    shot_effects::CastShot(weapon->position(), aim, _shotMask, _damageContext);
}

// Unlike the base, this turns the flash by -90 degrees about the muzzle's own z axis, plays no
// shot sound, and uses this class's kFlashSeconds of 0.1, which hides the base constant. The
// tracer aims at the target's position, not at the jittered point drawn in Attack, so it need not
// follow the ray.
void ScaleBurstShootStrategy::AttackAnimation(BaseUnitPm& unit) {
    EnemyUnitView* view = _view.get();
    if (!view) return;
    unit.SetTriggerAnimation(_shootingKey);
    engine::Transform* weapon = shot_effects::WeaponObject(view);
    if (!weapon) {
        engine::Log::Error("GunHolder has no children");
        return;
    }
    engine::Transform* muzzle = shot_effects::Muzzle(view);
    const engine::PrefabRegistry* prefabs = _ctx.prefabs.get();
    shot_effects::SpawnEffect(unit.ShotEffects(), prefabs, _ctx.preset->muzzleFlash, muzzle->position(),
                              muzzle->rotation() * engine::Quaternion::Euler(0.0f, 0.0f, -90.0f), muzzle,
                              kFlashSeconds);
    engine::Transform* target = AimTargetOf(_ctx);
    const engine::Vector3 to = target ? target->position() : muzzle->position() + muzzle->forward();
    shot_effects::SpawnEffect(unit.ShotEffects(), prefabs, _ctx.preset->shot, muzzle->position(),
                              shot_effects::AddSmallVisualSpread(muzzle->position(), to), nullptr, kTracerSeconds);
}

// --- boss attack ------------------------------------------------------------------------------------

Attack1Strategy::Attack1Strategy(const UnitStrategy& row, std::string shootingKey, std::string aimKey,
                                 BaseUnitPm::Ctx ctx, engine::Ref<EnemyUnitView> view,
                                 engine::Ref<EnemyRigController> rigController, int shotMask)
    : BurstShootStrategy(row, std::move(shootingKey), std::move(aimKey), std::move(ctx), std::move(view),
                         std::move(rigController), shotMask) {
    // Rebuilt with 0 as the last argument, so the row's damage effect is left out of these hits.
    _damageContext = DamageContext(row.BulletDamage(), 1.0f, row.PercentBehindShelter(), 0.0f);
    _lineRenderer = nullptr;
    _isBursting = false;
}

void Attack1Strategy::StartTurn(BaseUnitPm& unit) {
    _burstsFired = 0;
    unit.SetBoolAnimation(true, _aimKey);
}

void Attack1Strategy::EndTurn(BaseUnitPm& unit) { unit.SetBoolAnimation(false, _aimKey); }

// --- sniper -----------------------------------------------------------------------------------------

SniperShootStrategy::SniperShootStrategy(const UnitStrategy& row, std::string shootingKey, std::string aimKey,
                                         BaseUnitPm::Ctx ctx, engine::Ref<EnemyUnitView> view,
                                         engine::Ref<EnemyRigController> rigController, int shotMask)
    : BurstShootStrategy(row, std::move(shootingKey), std::move(aimKey), std::move(ctx), std::move(view),
                         std::move(rigController), shotMask) {
    // The laser is fetched again below because the base takes it only when the row's percentage is
    // positive, while this strategy uses its own 50 percent: with 2 seconds of aiming the colour
    // turns at 1 second.
    _laserPercent = kLaserSwitchPercent;
    if (auto* sniper = dynamic_cast<SniperUnitView*>(_view.get())) _lineRenderer = sniper->Laser();
}

void SniperShootStrategy::Shoot(BaseUnitPm&) {
    if (_preAttackTimer < _preAttackWaitTime) {
        _preAttackTimer += DeltaTime();
        engine::Log::Info("{0}", _preAttackTimer);
        UpdateLaser();
        return;
    }
    SetLaser(false);
}

void SniperShootStrategy::UpdateLaser() {
    engine::Log::Info("Laser Update");
    BurstShootStrategy::UpdateLaser();
}
