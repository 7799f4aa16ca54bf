#pragma once
// Rocket launches: the boss's Attack2Strategy fires from its rocket launcher, a rocket unit's
// RocketShot from its gun holder. One rocket per turn, on the first of its two frames.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/units/BaseUnitPm.h"
#include "game/units/strategy/StrategyBase.h"

class Attack2Strategy : public StrategyBase {
public:
    Attack2Strategy(std::shared_ptr<BaseUnitPm::DamageObservableProperty> targetDamageObservable, BaseUnitPm::Ctx ctx,
                    engine::Ref<EnemyUnitView> view, engine::Ref<EnemyRigController> rigController);

    bool Execute(BaseUnitPm& unit) override;
    StrategyType GetTypeStrategy() override { return StrategyType::Attack2; }
    // Rockets launched in the current turn.
    float GetDuration() override { return static_cast<float>(_shotCount); }
    virtual void LaunchGrenade(BaseUnitPm& unit);

protected:
    // A rocket from the named template at `from`, flying to the aim target.
    void Launch(const std::string& rocketPrefab, const engine::Vector3& from);

    std::shared_ptr<BaseUnitPm::DamageObservableProperty> _targetDamageObservable;
    BaseUnitPm::Ctx _ctx;
    engine::Ref<EnemyUnitView> _view;
    engine::Ref<EnemyRigController> _rigController;
    int _shotCount = 0;
    int _frame = 0;
};

class RocketShot : public Attack2Strategy {
public:
    using Attack2Strategy::Attack2Strategy;

    void LaunchGrenade(BaseUnitPm& unit) override;
};
