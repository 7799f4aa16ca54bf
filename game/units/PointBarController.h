#pragma once
// A health bar: the unit models' bar above a unit and the player's bar on the HUD. The controller
// follows a health value against a maximum; the view shows it as a filled image and a "37/100" label.
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/core/BaseMonobehaviour.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class PointBarView : public BaseMonobehaviour {
public:
    engine::Ref<engine::Image> _image;  // filled
    engine::Ref<engine::Text> _text;

    // Nothing for a maximum of 0; else the fill is value / max and the label the whole parts of
    // both, each truncated toward zero.
    void SetValue(float value, float maxValue);

    // The label's text for a value, as SetValue writes it.
    static std::string FormatPoints(float value, float maxValue);
};

class PointBarController : public BaseMonobehaviour {
public:
    engine::Ref<PointBarView> _pointBarView;

    // Follows `health` from now on (its current value at once) until the bar is destroyed; a
    // second Init replaces the first.
    void Init(std::shared_ptr<engine::ReactiveProperty<float>> health, float maxHealth);
    // Shows a value against the maximum.
    void UpdatePoint(float value);

    float MaxValue() const { return _maxHealth; }
    float CurrentValue() const { return _currentValue; }
    // Share of the bar that is filled, 0..1; full for a maximum of 0 or less.
    float Fill() const;

    void OnDestroy() override;

private:
    void Unsubscribe();

    std::shared_ptr<engine::ReactiveProperty<float>> _health;
    engine::DisposablePtr _subscription;
    float _maxHealth = 0.0f;
    float _currentValue = 0.0f;
};
