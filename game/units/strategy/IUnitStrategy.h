#pragma once
// One step of a unit's behaviour queue. The unit runs the current step once per frame while it stands
// at its shooting point; Execute answers true on the frame the step finishes, and by then the step has
// reset itself so that it can run again when its turn comes back round.
#include <memory>

#include "game/enums/StrategyType.h"

class BaseUnitPm;

class IUnitStrategy {
public:
    virtual ~IUnitStrategy() = default;

    virtual bool Execute(BaseUnitPm& unit) = 0;
    virtual float GetDuration() = 0;
    virtual StrategyType GetTypeStrategy() = 0;
    // Stops the step; most steps have nothing to stop.
    virtual void Dispose() = 0;
};

using UnitStrategyPtr = std::shared_ptr<IUnitStrategy>;
