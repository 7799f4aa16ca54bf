#include "game/units/PointBarController.h"

#include <algorithm>

#include "engine/core/Ref.h"

void PointBarController::Init(std::shared_ptr<engine::ReactiveProperty<float>> health, float maxHealth) {
    Unsubscribe();
    _maxValue = maxHealth;
    _health = std::move(health);
    if (!_health) return;
    // The property belongs to the unit model, which may outlive this bar.
    engine::Ref<PointBarController> self(this);
    _subscription = DisposeOnDestroy(_health->Subscribe([self](const float& value) {
        if (PointBarController* bar = self.get()) bar->_currentValue = value;
    }));
}

float PointBarController::Fill() const {
    if (_maxValue <= 0.0f) return 1.0f;
    return std::clamp(_currentValue / _maxValue, 0.0f, 1.0f);
}

void PointBarController::OnDestroy() {
    Unsubscribe();
    BaseMonobehaviour::OnDestroy();
}

void PointBarController::Unsubscribe() {
    if (auto d = std::move(_subscription)) d->Dispose();
    _subscription = nullptr;
}
