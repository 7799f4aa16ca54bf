#pragma once
// The kamikaze's last act: it rolls into its pose and, on the next call, sets off the bomb it carries.
// Its duration counts calls, not seconds.
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "game/gameplay/DamageObservable.h"
#include "game/presets/UnitPreset.h"
#include "game/units/BaseUnitPm.h"
#include "game/units/strategy/StrategyBase.h"

class BarrelRollStrategy : public StrategyBase {
public:
    BarrelRollStrategy(float duration, std::string barrelKey, std::shared_ptr<const UnitPreset> preset,
                       std::shared_ptr<BaseUnitPm::TransformProperty> aimTarget, engine::Ref<EnemyUnitView> view);

    bool Execute(BaseUnitPm& unit) override;
    StrategyType GetTypeStrategy() override { return StrategyType::BarrelRoll; }
    void BarrelRoll();

    DamageObservable* playerDamageObservable() const { return _playerDamageObservable.get(); }

private:
    std::string _barrelKey;
    std::shared_ptr<const UnitPreset> _preset;
    std::shared_ptr<BaseUnitPm::TransformProperty> _aimTarget;
    engine::Ref<EnemyUnitView> _view;
    engine::Ref<DamageObservable> _playerDamageObservable;
};
