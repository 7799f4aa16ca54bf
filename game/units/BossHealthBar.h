#pragma once
// The boss's health bar on the HUD: a slider whose maximum is the boss's health and whose value
// follows it. It lives beside the unit models because the boss model binds it.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/core/BaseMonobehaviour.h"

namespace engine {
class Slider;
}

class BossHealthBar : public BaseMonobehaviour {
public:
    engine::Ref<engine::Slider> _slider;

    // Sets the slider's maximum and binds its value to the health, its current value at once,
    // until the bar is destroyed. A later call (the second phase) replaces the earlier binding.
    void SetHealthReactive(std::shared_ptr<engine::ReactiveProperty<float>> health, float maxHealth);

private:
    std::shared_ptr<engine::SerialDisposable> _binding;
};
