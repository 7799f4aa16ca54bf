/*
 * Drops the aiming rig's weight to 0 on the first frame of a turn, then counts frame time until
 * the duration is reached and resets for the next turn.
 */
#include "game/units/strategy/WaitStrategy.h"

WaitStrategy::WaitStrategy(float duration, engine::Ref<EnemyRigController> rigController)
    : StrategyBase(duration), _rigController(std::move(rigController)) {}

bool WaitStrategy::Execute(BaseUnitPm&) {
    if (_isStart) {
        _isStart = false;
        _elapsedTime = 0.0f;
        if (EnemyRigController* rig = _rigController.get()) rig->SetWeightRig(0.0f);
    }
    Wait();
    if (_elapsedTime < _duration) return false;
    ResetTurn();
    return true;
}

void WaitStrategy::Wait() { _elapsedTime += DeltaTime(); }
