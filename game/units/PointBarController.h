#pragma once
// The health bar above a unit. For now only what the unit models need: it follows a health value
// against a maximum, and tests read what it shows.
#include <memory>

#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/core/BaseMonobehaviour.h"

class PointBarController : public BaseMonobehaviour {
public:
    // Follows `health` from now on; a second Init replaces the first.
    void Init(std::shared_ptr<engine::ReactiveProperty<float>> health, float maxHealth);

    float MaxValue() const { return _maxValue; }
    float CurrentValue() const { return _currentValue; }
    // Share of the bar that is filled, 0..1; full for a maximum of 0 or less.
    float Fill() const;

    void OnDestroy() override;

private:
    void Unsubscribe();

    std::shared_ptr<engine::ReactiveProperty<float>> _health;
    engine::DisposablePtr _subscription;
    float _maxValue = 0.0f;
    float _currentValue = 0.0f;
};
