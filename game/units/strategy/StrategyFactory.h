#pragma once
// The queue builder's table: which step a strategy row becomes for an ordinary unit. The boss adds its
// own rows (its CreateStrategy).
#include "game/presets/StrategyPresetSO.h"
#include "game/units/strategy/IUnitStrategy.h"

class BaseUnitPm;

class StrategyFactory {
public:
    StrategyFactory() = delete;

    // A new step for the row, or none for a row type ordinary units do not build. A BarrelRoll row
    // also sets the unit's extra arrival distance.
    static UnitStrategyPtr Create(const UnitStrategy& row, BaseUnitPm& unit);
};
