/*
 * Turns property writes and pointer positions into one stored number and moves the fill and handle
 * to match. Pointer input, bounds and rounding changes all pass through the Value setter, which
 * alone clamps, rounds and notifies. The fields are public, and writing them directly skips that
 * work.
 */
#include "game/ui/controls/CustomSlider.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

void CustomSlider::MinValue(float value) {
    minValue = value;
    Value(_value);
    UpdateVisuals();  // the fraction moves with the bounds even when the value stays
}

void CustomSlider::MaxValue(float value) {
    maxValue = value;
    Value(_value);
    UpdateVisuals();
}

void CustomSlider::WholeNumbers(bool value) {
    wholeNumbers = value;
    Value(_value);
}

void CustomSlider::Value(float value) {
    if (std::isnan(value)) return;
    float v = engine::Mathf::Clamp(value, minValue, maxValue);
    if (wholeNumbers) v = std::nearbyint(v);
    if (engine::Mathf::Approximately(v, _value)) return;
    // Stored and drawn before the listeners run, so one that reads Value() gets the new number.
    _value = v;
    UpdateVisuals();
    onValueChanged.InvokeGuarded("CustomSlider.onValueChanged", v);
}

void CustomSlider::Start() { UpdateVisuals(); }

void CustomSlider::UpdateVisuals() {
    const float range = maxValue - minValue;
    // Equal bounds would divide by zero, so they give 0; a value of 15 between 10 and 20 gives
    // 0.5.
    const float f = range != 0.0f ? engine::Mathf::Clamp01((_value - minValue) / range) : 0.0f;
    if (engine::RectTransform* fill = fillRect.get()) fill->SetAnchorMax({f, 1.0f});
    if (engine::RectTransform* handle = handleRect.get()) {
        const float w = sliderArea ? sliderArea->rect().width : 0.0f;
        const engine::Vector2 p = handle->anchoredPosition();
        handle->SetAnchoredPosition({f * w - w / 2.0f, p.y});
    }
}

void CustomSlider::SetFromPointer(engine::Vector2 screenPoint) {
    engine::RectTransform* area = sliderArea.get();
    if (!area) return;
    // The pointer in the area's own units, from its pivot; a rectangle scaled to nothing has none.
    const engine::Vector2 scale = area->lossyScale();
    if (scale.x == 0.0f || !std::isfinite(scale.x)) return;
    const float localX = (screenPoint.x - area->position().x) / scale.x;
    const float w = area->rect().width;
    // The range assumes a pivot at the area's centre: with width 200, a localX of 50 gives 150 /
    // 200 = 0.75.
    const float f = engine::Mathf::InverseLerp(-w / 2.0f, w / 2.0f, localX);
    Value(minValue + (maxValue - minValue) * f);
}

void CustomSlider::OnPointerDown(engine::PointerEventData& eventData) { SetFromPointer(eventData.position); }
void CustomSlider::OnDrag(engine::PointerEventData& eventData) { SetFromPointer(eventData.position); }
