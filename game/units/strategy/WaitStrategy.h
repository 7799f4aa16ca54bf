#pragma once
// Stands still with the aiming rig off for a while; also the step that parks a unit while the
// intelligence switch is on.
#include "engine/core/Ref.h"
#include "game/units/EnemyRigController.h"
#include "game/units/strategy/StrategyBase.h"

class WaitStrategy : public StrategyBase {
public:
    WaitStrategy(float duration, engine::Ref<EnemyRigController> rigController);

    bool Execute(BaseUnitPm& unit) override;
    StrategyType GetTypeStrategy() override { return StrategyType::Wait; }
    void Wait();

private:
    engine::Ref<EnemyRigController> _rigController;
};
