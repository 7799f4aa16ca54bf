#pragma once
// A copy of a unit's health kept on its view, so that a shot can tell from the hit object whether it
// will kill.
#include <memory>

#include "engine/core/Component.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"

class HealthInfo : public engine::Component {
public:
    float Health = 0.0f;

    // Follows `health` from now on, starting with its current value. A second Init replaces the first.
    void Init(std::shared_ptr<engine::ReactiveProperty<float>> health);

    void OnDisable() override;
    void OnDestroy() override;

private:
    void Unsubscribe();

    engine::DisposablePtr _unsubscriber;
    std::shared_ptr<engine::ReactiveProperty<float>> _healthProperty;
};
