#pragma once
// Plays the reload, sped up or slowed down so that the weapon class's clip fits the row's duration.
#include <memory>
#include <string>

#include "game/enums/InteractiveWeaponType.h"
#include "game/presets/UnitPreset.h"
#include "game/units/strategy/StrategyBase.h"

class ReloadStrategy : public StrategyBase {
public:
    static constexpr const char* kReloadSpeed = "ReloadSpeed";

    ReloadStrategy(float duration, std::string reloadKey, std::shared_ptr<const UnitPreset> preset);

    bool Execute(BaseUnitPm& unit) override;
    StrategyType GetTypeStrategy() override { return StrategyType::Reload; }
    void Reload();

    // Seconds of the reload clip of a weapon class; 0 for a class without one.
    static float ClipLength(InteractiveWeaponType type);

private:
    std::string _reloadKey;
    std::shared_ptr<const UnitPreset> _preset;
};
