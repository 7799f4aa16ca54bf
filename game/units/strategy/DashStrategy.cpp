/*
 * Raises a shared speed multiplier to 2.5 on the first frame of a turn, counts frame time, and
 * puts it back to 1 once the duration is reached.
 */
#include "game/units/strategy/DashStrategy.h"

DashStrategy::DashStrategy(float duration, std::shared_ptr<engine::ReactiveProperty<float>> speedDash)
    : StrategyBase(duration), _speedDash(std::move(speedDash)) {}

bool DashStrategy::Execute(BaseUnitPm&) {
    if (_isStart) {
        _isStart = false;
        _elapsedTime = 0.0f;
        if (_speedDash) _speedDash->SetValue(kDashFactor);
    }
    Dash();
    if (_elapsedTime < _duration) return false;
    if (_speedDash) _speedDash->SetValue(1.0f);
    ResetTurn();
    return true;
}

void DashStrategy::Dash() { _elapsedTime += DeltaTime(); }
