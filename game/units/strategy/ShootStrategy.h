#pragma once
// Single shots at a steady interval for the row's duration. ShootStrategy fires real rays at the aim
// target; FakeShootStrategy only shows the flash and the tracer.
#include <string>

#include "engine/core/Ref.h"
#include "game/presets/StrategyPresetSO.h"
#include "game/units/BaseUnitPm.h"
#include "game/units/strategy/StrategyBase.h"

class ShootStrategy : public StrategyBase {
public:
    static constexpr float kFlashSeconds = 0.1f;
    static constexpr float kShotSeconds = 0.15f;

    ShootStrategy(const UnitStrategy& row, std::string shootingKey, std::string aimKey, BaseUnitPm::Ctx ctx,
                  engine::Ref<EnemyUnitView> view, engine::Ref<EnemyRigController> rigController, int shotMask);

    bool Execute(BaseUnitPm& unit) override;
    StrategyType GetTypeStrategy() override { return StrategyType::Shoot; }
    void Shoot(BaseUnitPm& unit);

    float shotTimer() const { return _shotTimer; }

protected:
    // One shot of the turn.
    virtual void Fire(BaseUnitPm& unit) { Shoot(unit); }
    // The flash and tracer of one shot; false when the gun holder is empty.
    bool PlayShot(BaseUnitPm& unit, bool withSpread);

    UnitStrategy _row;
    std::string _shootingKey;
    std::string _aimKey;
    BaseUnitPm::Ctx _ctx;
    engine::Ref<EnemyUnitView> _view;
    engine::Ref<EnemyRigController> _rigController;
    int _shotMask = 0;
    float _shotTimer = 0.0f;  // kept between turns
    DamageContext _damageContext;
};

class FakeShootStrategy : public ShootStrategy {
public:
    FakeShootStrategy(const UnitStrategy& row, std::string shootingKey, std::string aimKey, BaseUnitPm::Ctx ctx,
                      engine::Ref<EnemyUnitView> view, engine::Ref<EnemyRigController> rigController);

    StrategyType GetTypeStrategy() override { return StrategyType::FakeShoot; }
    void FakeShoot(BaseUnitPm& unit);

protected:
    void Fire(BaseUnitPm& unit) override { FakeShoot(unit); }
};
