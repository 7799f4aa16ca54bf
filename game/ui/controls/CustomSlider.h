#pragma once
// The game's own slider: a value between minValue and maxValue shown by a fill (its right anchor
// at the value's fraction) and a handle (placed along the slider area), set by pressing or
// dragging across the slider area. A change smaller than float noise raises nothing.
#include <functional>

#include "engine/core/Ref.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/SubscriberList.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "game/core/BaseMonobehaviour.h"

class CustomSlider : public BaseMonobehaviour, public engine::IPointerDownHandler, public engine::IDragHandler {
public:
    engine::Ref<engine::RectTransform> fillRect;
    engine::Ref<engine::RectTransform> handleRect;
    engine::Ref<engine::RectTransform> sliderArea;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float _value = 0.0f;
    bool wholeNumbers = false;
    engine::Delegate<float> onValueChanged;

    // Setting a bound or the rounding applies the stored value again.
    float MinValue() const { return minValue; }
    void MinValue(float value);
    float MaxValue() const { return maxValue; }
    void MaxValue(float value);
    bool WholeNumbers() const { return wholeNumbers; }
    void WholeNumbers(bool value);
    float Value() const { return _value; }
    // Clamped to the bounds, then with wholeNumbers the nearest whole number (halves to even).
    // Stored, shown and announced only when it differs from the stored value; not a number is
    // ignored.
    void Value(float value);

    engine::DisposablePtr AddListener(std::function<void(float)> listener) { return onValueChanged.Add(std::move(listener)); }
    void RemoveListener(const engine::DisposablePtr& listener) { onValueChanged.Remove(listener); }

    void Start() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;

private:
    void UpdateVisuals();
    void SetFromPointer(engine::Vector2 screenPoint);
};
