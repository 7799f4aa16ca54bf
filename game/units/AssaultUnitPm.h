#pragma once
// An assault soldier asks for a closer point each time it has stood up from cover, not once a cycle.
#include "game/units/BaseUnitPm.h"

class AssaultUnitPm : public BaseUnitPm {
public:
    using BaseUnitPm::BaseUnitPm;

    void SetNextStrategy() override;

protected:
    void OnDispose() override;

    UnitStrategyPtr _previousStrategy;  // the step that has just finished
};
