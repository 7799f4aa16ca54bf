/*
 * Advances the queue and notifies when the outgoing step is a RiseStrategy, leaving the base
 * class's _executionCount untouched.
 */
#include "game/units/AssaultUnitPm.h"

#include "game/units/strategy/CoverStrategies.h"

void AssaultUnitPm::SetNextStrategy() {
    _previousStrategy = _currentStrategy;
    if (!HasCurrentQueue()) return;
    RotateQueue(true);
    if (dynamic_cast<RiseStrategy*>(_previousStrategy.get())) NotifyChangeRangeType();
}

void AssaultUnitPm::OnDispose() {
    BaseUnitPm::OnDispose();
    _previousStrategy = nullptr;
}
