/*
 * Sets the roll pose on the turn's first call and looks up the body-damage observable of the unit
 * being aimed at, then counts calls until it tells the barrel under the view's gun holder to
 * explode and ends the turn.
 */
#include "game/units/strategy/BarrelRollStrategy.h"

#include "engine/core/GameObject.h"
#include "game/units/ExplodingBarrel.h"

BarrelRollStrategy::BarrelRollStrategy(float duration, std::string barrelKey, std::shared_ptr<const UnitPreset> preset,
                                       std::shared_ptr<BaseUnitPm::TransformProperty> aimTarget,
                                       engine::Ref<EnemyUnitView> view)
    : StrategyBase(duration),
      _barrelKey(std::move(barrelKey)),
      _preset(std::move(preset)),
      _aimTarget(std::move(aimTarget)),
      _view(std::move(view)) {}

bool BarrelRollStrategy::Execute(BaseUnitPm& unit) {
    if (_isStart) {
        _isStart = false;
        _elapsedTime = 0.0f;
        unit.SetBoolAnimation(true, _barrelKey);
        _playerDamageObservable = nullptr;
        if (engine::Transform* target = _aimTarget ? _aimTarget->Value().get() : nullptr)
            if (auto* targetView = target->gameObject().GetComponentInParent<UnitView>())
                _playerDamageObservable = targetView->BodyDamageObservable();
    }
    _elapsedTime += 1.0f;
    // The count must exceed the duration: with a duration of 1 the first call gives 1 and waits,
    // and the second gives 2 and detonates.
    if (_elapsedTime <= _duration) return false;
    BarrelRoll();
    ResetTurn();
    return true;
}

void BarrelRollStrategy::BarrelRoll() {
    EnemyUnitView* view = _view.get();
    if (!view || !view->GunHolder()) return;
    if (auto* barrel = view->GunHolder()->gameObject().GetComponentInChildren<ExplodingBarrel>(true))
        barrel->StartExplode();
}
