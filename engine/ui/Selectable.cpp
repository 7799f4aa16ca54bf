/*
 * Holds the state changes behind toggles and sliders. Pointer input must pass IsInteractable and
 * then uses the same setters as code, which do not check it. For a slider, a press or drag becomes
 * a fraction of its rectangle, then a value in the range, and Set stores it, moves the visuals and
 * tells the listeners.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

void Toggle::SetIsOn(bool on) {
    // Setting the present value again is silent, so a listener may write back the value it was
    // given without looping.
    if (on == isOn_) return;
    isOn_ = on;
    onValueChanged.InvokeGuarded("Toggle.onValueChanged", on);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Slider::SetRange(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max)) return;
    min_ = std::min(min, max);
    max_ = std::max(min, max);
    // A narrower range can move the value without running onValueChanged: 8 becomes 5 when the
    // range is cut to 0..5.
    value_ = Clamped(value_);
    UpdateVisuals();
}

void Slider::SetVisuals(RectTransform* fill, RectTransform* handle) {
    fillRect = Ref<RectTransform>(fill);
    handleRect = Ref<RectTransform>(handle);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    const float t = std::clamp(normalizedValue(), 0.0f, 1.0f);
    if (RectTransform* fill = fillRect.get()) {
        Vector2 min = fill->anchorMin(), max = fill->anchorMax();
        // Reversed directions fill from the far edge: t = 0.25 spans 0.75 to 1, with the handle at
        // 0.75. The other axis keeps its anchors.
        min[axis] = reversed ? 1.0f - t : 0.0f;
        max[axis] = reversed ? 1.0f : t;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 min = handle->anchorMin(), max = handle->anchorMax();
        min[axis] = max[axis] = reversed ? 1.0f - t : t;
        handle->SetAnchors(min, max);
    }
}

float Slider::Clamped(float value) const {
    float v = std::clamp(value, min_, max_);
    // A range with no whole number inside keeps the plain value.
    if (wholeNumbers && std::ceil(min_) <= std::floor(max_)) v = std::clamp(std::round(v), std::ceil(min_), std::floor(max_));
    return v;
}

void Slider::Set(float value, bool notify) {
    if (std::isnan(value)) return;
    const float v = Clamped(value);
    // Compared after clamping, so asking for 7 while already at a maximum of 5 changes nothing and
    // notifies nobody.
    if (v == value_) return;
    value_ = v;
    // Value and visuals are updated before the listeners run, so they see the finished state.
    UpdateVisuals();
    if (notify) onValueChanged.InvokeGuarded("Slider.onValueChanged", v);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f; }

void Slider::SetNormalizedValue(float t) {
    if (std::isnan(t)) return;
    SetValue(min_ + std::clamp(t, 0.0f, 1.0f) * (max_ - min_));
}

void Slider::SetFromPointer(Vector2 screenPoint) {
    if (!IsInteractable()) return;
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const Rect r = rt->screenRect();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const float length = horizontal ? r.width : r.height;
    // A rectangle with no length has no fraction to give, and dividing by it must be avoided.
    if (!(length > 0.0f)) return;
    float t = horizontal ? (screenPoint.x - r.xMin()) / length : (screenPoint.y - r.yMin()) / length;
    // A press 30 pixels along a right-to-left slider 100 wide turns 0.3 into 0.7, which is 7 in a
    // range of 0..10. Points beyond the ends are clamped by SetNormalizedValue.
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& eventData) { SetFromPointer(eventData.position); }
void Slider::OnDrag(PointerEventData& eventData) { SetFromPointer(eventData.position); }

}  // namespace engine
