#pragma once
// The burst family: after an aiming time, a number of bursts of quick shots with a pause between
// bursts. BurstShootStrategy (with the sniper's laser) and the boss's Attack1Strategy hit the target
// hit box directly with a miss chance; ScaleBurstShootStrategy fires rays whose damage falls with the
// distance class of the unit's point. SniperShootStrategy only aims.
//
// ScaleBurstShootStrategy and Attack1Strategy reset only their burst count at the start of a turn,
// so their first turn waits the aiming time twice and every later turn waits it once.
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/particles/LineRenderer.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/presets/StrategyPresetSO.h"
#include "game/units/BaseUnitPm.h"
#include "game/units/strategy/StrategyBase.h"

class BurstShootStrategy : public StrategyBase {
public:
    static constexpr float kFlashSeconds = 0.2f;
    static constexpr float kTracerSeconds = 0.15f;

    BurstShootStrategy(const UnitStrategy& row, std::string shootingKey, std::string aimKey, BaseUnitPm::Ctx ctx,
                       engine::Ref<EnemyUnitView> view, engine::Ref<EnemyRigController> rigController, int shotMask);

    bool Execute(BaseUnitPm& unit) override;
    StrategyType GetTypeStrategy() override { return StrategyType::BurstShoot; }
    void Dispose() override;
    // One frame of the bursts.
    virtual void Shoot(BaseUnitPm& unit);

    int shotsFired() const { return _shotsFired; }
    int burstsFired() const { return _burstsFired; }
    float preAttackTimer() const { return _preAttackTimer; }
    bool isBursting() const { return _isBursting; }
    const DamageContext& damageContext() const { return _damageContext; }
    engine::LineRenderer* laser() const { return _lineRenderer.get(); }

protected:
    virtual void StartTurn(BaseUnitPm& unit);
    virtual void EndTurn(BaseUnitPm& unit);
    virtual void Attack(BaseUnitPm& unit);
    virtual void AttackAnimation(BaseUnitPm& unit);
    virtual void UpdateLaser();
    void HitTargetDirectly();
    void SetLaser(bool enabled);
    void SetLaserColor(const engine::Color& color);

    std::string _shootingKey;
    std::string _aimKey;
    BaseUnitPm::Ctx _ctx;
    engine::Ref<EnemyUnitView> _view;
    engine::Ref<EnemyRigController> _rigController;
    int _shotMask = 0;
    int _coverLayerMask = 0;
    DamageContext _damageContext;

    int _shotsPerBurst = 3;
    float _timeBetweenShots = 0.1f;
    float _burstInterval = 0.3f;
    int _burstCount = 0;
    float _bulletDamage = 0.0f;
    float _chanceMiss = 0.0f;
    float _preAttackWaitTime = 0.0f;
    int _shotsFired = 0;
    int _burstsFired = 0;
    float _timeSinceLastAttack = 0.0f;
    float _burstCooldownTimer = 0.0f;
    float _preAttackTimer = 0.0f;
    bool _isBursting = false;
    bool _damageBehindShelter = true;
    float _percentBehindShelter = 10.0f;

    engine::Ref<engine::LineRenderer> _lineRenderer;
    float _laserPercent = 0.0f;
    bool _laserEnabled = false;
    bool _laserColorSwitched = false;
};

class ScaleBurstShootStrategy : public BurstShootStrategy {
public:
    static constexpr float kFlashSeconds = 0.1f;

    ScaleBurstShootStrategy(const UnitStrategy& row, std::string shootingKey, std::string aimKey, BaseUnitPm::Ctx ctx,
                            engine::Ref<EnemyUnitView> view, engine::Ref<EnemyRigController> rigController,
                            int shotMask, std::shared_ptr<engine::ReactiveProperty<int>> rangeType);

    StrategyType GetTypeStrategy() override { return StrategyType::ScaleBurstShoot; }

protected:
    void StartTurn(BaseUnitPm& unit) override;
    void Attack(BaseUnitPm& unit) override;
    void AttackAnimation(BaseUnitPm& unit) override;

private:
    std::shared_ptr<engine::ReactiveProperty<int>> _rangeType;
};

class Attack1Strategy : public BurstShootStrategy {
public:
    Attack1Strategy(const UnitStrategy& row, std::string shootingKey, std::string aimKey, BaseUnitPm::Ctx ctx,
                    engine::Ref<EnemyUnitView> view, engine::Ref<EnemyRigController> rigController, int shotMask);

    StrategyType GetTypeStrategy() override { return StrategyType::Attack1; }

protected:
    void StartTurn(BaseUnitPm& unit) override;
    void EndTurn(BaseUnitPm& unit) override;
};

// Built by no queue: it aims with its laser and then neither fires nor ends.
class SniperShootStrategy : public BurstShootStrategy {
public:
    static constexpr float kLaserSwitchPercent = 50.0f;

    SniperShootStrategy(const UnitStrategy& row, std::string shootingKey, std::string aimKey, BaseUnitPm::Ctx ctx,
                        engine::Ref<EnemyUnitView> view, engine::Ref<EnemyRigController> rigController, int shotMask);

    StrategyType GetTypeStrategy() override { return StrategyType::SniperBurstShoot; }
    void Shoot(BaseUnitPm& unit) override;

protected:
    void UpdateLaser() override;
};
