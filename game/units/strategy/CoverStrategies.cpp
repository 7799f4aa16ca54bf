/*
 * Runs the two cover turns, hiding and rising, each for a fixed time. The first call of a turn
 * sets the pose flags, and each call then takes one step toward the goal if the cover is high and
 * advances the clock. The turn ends by time alone, whether or not the goal has been reached.
 */
#include "game/units/strategy/CoverStrategies.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "game/units/BaseUnitPm.h"

namespace {

bool IsHigh(const std::shared_ptr<engine::ReactiveProperty<bool>>& flag) { return flag && flag->Value(); }

// At 60 frames per second a step is about 2 / 60 = 0.033 units, so a turn of 0.75 seconds covers
// up to about 1.5; MoveTowards stops at the goal instead of passing it.
void StepToward(BaseUnitPm& unit, const std::shared_ptr<engine::ReactiveProperty<engine::Vector3>>& goal) {
    engine::Transform* t = unit.Transform();
    if (!t || !goal) return;
    const float step = cover_strategies::kStepSpeed * engine::Engine::Current().time().smoothDeltaTime();
    t->SetPosition(engine::Vector3::MoveTowards(t->position(), goal->Value(), step));
}

}  // namespace

HideStrategy::HideStrategy(float, std::string crouchKey, std::string aimKey,
                           std::shared_ptr<engine::ReactiveProperty<bool>> highCover,
                           std::shared_ptr<engine::ReactiveProperty<engine::Vector3>> hidePosition)
    : StrategyBase(cover_strategies::kDuration),
      _crouchKey(std::move(crouchKey)),
      _aimKey(std::move(aimKey)),
      _highCover(std::move(highCover)),
      _hidePosition(std::move(hidePosition)) {}

bool HideStrategy::Execute(BaseUnitPm& unit) {
    if (_isStart) {
        _isStart = false;
        _elapsedTime = 0.0f;
        unit.SetBoolAnimation(false, _aimKey);
        // RiseStrategy picks the pose flag to lower by the same cover flag, so that flag must keep
        // its value between the two turns for the right pose to be cleared.
        if (IsHigh(_highCover)) unit.SetBoolAnimation(true, cover_strategies::kStandCrouch);
        else unit.SetBoolAnimation(true, _crouchKey);
    }
    Hide(unit);
    _elapsedTime += DeltaTime();
    if (_elapsedTime < _duration) return false;
    ResetTurn();
    return true;
}

void HideStrategy::Hide(BaseUnitPm& unit) {
    if (IsHigh(_highCover)) StepToward(unit, _hidePosition);
}

RiseStrategy::RiseStrategy(float, std::string crouchKey, std::shared_ptr<engine::ReactiveProperty<bool>> highCover,
                           std::shared_ptr<engine::ReactiveProperty<bool>> leftStandPosition,
                           std::shared_ptr<engine::ReactiveProperty<engine::Vector3>> standPosition)
    : StrategyBase(cover_strategies::kDuration),
      _crouchKey(std::move(crouchKey)),
      _highCover(std::move(highCover)),
      _leftStandPosition(std::move(leftStandPosition)),
      _standPosition(std::move(standPosition)) {}

bool RiseStrategy::Execute(BaseUnitPm& unit) {
    if (_isStart) {
        _isStart = false;
        _elapsedTime = 0.0f;
        if (IsHigh(_highCover)) {
            // Written whichever side it is, so a left pose set by an earlier rise is cleared when
            // the unit now stands on the other side.
            unit.SetBoolAnimation(IsHigh(_leftStandPosition), cover_strategies::kStandLeftCrouch);
            unit.SetBoolAnimation(false, cover_strategies::kStandCrouch);
        } else {
            unit.SetBoolAnimation(false, _crouchKey);
        }
    }
    Rise(unit);
    _elapsedTime += DeltaTime();
    if (_elapsedTime < _duration) return false;
    ResetTurn();
    return true;
}

void RiseStrategy::Rise(BaseUnitPm& unit) {
    if (IsHigh(_highCover)) StepToward(unit, _standPosition);
}
