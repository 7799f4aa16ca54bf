/*
 * Keeps the bar's single subscription in one serial disposable, so setting a new one or null ends
 * the old; the maximum is set before the subscription delivers its first value.
 */
#include "game/units/BossHealthBar.h"

#include "engine/ui/Selectable.h"

void BossHealthBar::SetHealthReactive(std::shared_ptr<engine::ReactiveProperty<float>> health, float maxHealth) {
    engine::Slider* slider = _slider.get();
    if (!slider) return;
    slider->SetRange(slider->minValue(), maxHealth);
    if (!_binding) _binding = DisposeOnDestroy(std::make_shared<engine::SerialDisposable>());
    if (!health) {
        _binding->Set(nullptr);
        return;
    }
    engine::Ref<engine::Slider> target(slider);
    _binding->Set(health->Subscribe([target](const float& value) {
        if (engine::Slider* s = target.get()) s->SetValue(value);
    }));
}
